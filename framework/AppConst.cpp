/*
 * Holds the interface language and builds the application's folder paths and asset addresses. The
 * language lives in one static: CurLanguage fills it from the locale while it is Unknown, and
 * SetLanguage or an accepted override replaces it. Paths are put together again on each call from
 * AppFolders, so they follow a folder that is set later.
 */
#include "framework/AppConst.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/FileDigest.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace
{
// The locale variable that decides message language, in POSIX order of precedence.
std::string MessagesLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, so LC_ALL="" still lets LC_MESSAGES or LANG decide.
        if (value != nullptr && value[0] != '\0')
        {
            return value;
        }
    }
    return "";
}

std::string Lower(std::string text)
{
    for (char& c : text)
    {
        // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Combine(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / name).string();
}

const std::string& DataFolder()
{
    // Static so that the returned reference stays valid. The configured folder is checked first on
    // every call and wins even after the default was computed.
    static std::string fallback;
    if (!engine::AppFolders::Data().empty())
    {
        return engine::AppFolders::Data();
    }
    if (fallback.empty())
    {
        fallback = engine::AppFolders::DefaultData();
    }
    return fallback;
}
} // namespace

DeviceLanguage AppConst::CurLanguage()
{
    // Unknown doubles as "not read yet", so setting it makes the next call read the locale again.
    if (language == DeviceLanguage::Unknown)
    {
        language = DeviceLanguageFromLocale();
    }
    return language;
}

void AppConst::SetLanguage(DeviceLanguage value)
{
    language = value;
}

bool AppConst::SetLanguageOverride(const std::string& code)
{
    // Case is ignored but the whole code must match: "ZH" is accepted, "zh-CN" is not.
    std::string lowered = Lower(code);
    if (lowered == "en")
    {
        SetLanguage(DeviceLanguage::English);
        return true;
    }
    if (lowered == "zh")
    {
        SetLanguage(DeviceLanguage::Chinese);
        return true;
    }
    engine::Log::Warning(engine::Format("Unknown interface language \"{0}\"; use en or zh", code));
    return false;
}

void AppConst::ResetLanguage()
{
    language = DeviceLanguage::Unknown;
}

DeviceLanguage AppConst::DeviceLanguageFromLocale()
{
    // rfind with position 0 tests only the prefix: "zh_CN.UTF-8" gives Chinese, while "C" or an
    // empty locale gives English.
    return Lower(MessagesLocale()).rfind("zh", 0) == 0 ? DeviceLanguage::Chinese : DeviceLanguage::English;
}

std::string AppConst::LanguageName(DeviceLanguage value)
{
    switch (value)
    {
    case DeviceLanguage::English:
        return "English";
    case DeviceLanguage::Chinese:
        return "Chinese";
    case DeviceLanguage::ChineseSimplified:
        return "ChineseSimplified";
    case DeviceLanguage::ChineseTraditional:
        return "ChineseTraditional";
    case DeviceLanguage::Unknown:
        break;
    }
    return "Unknown";
}

bool AppConst::IsChinese(DeviceLanguage value)
{
    // Depends on the spelling in LanguageName, so renaming a Chinese variant there can change this
    // answer.
    return LanguageName(value).find("Chinese") != std::string::npos;
}

std::string AppConst::DataPath()
{
    return DataFolder() + "/" + gamename + "/";
}

std::string AppConst::StreamAssetsWWWPath()
{
    return "jar:file:///" + engine::AppFolders::Assets() + "!/assets/";
}

std::string AppConst::AppContentPath()
{
    return engine::AppFolders::Assets() + "/";
}

std::string AppConst::GetRelativePath()
{
    // The desktop build reads its assets from the assets folder.
    return "file://" + engine::AppFolders::Assets() + "/";
}

std::string AppConst::Url()
{
    // WebUrl already ends in a slash, so none is added before "android".
    return engine::Format("{0}android/{1}/", WebUrl, "StreamingAssets");
}

std::string AppConst::PhotoPath()
{
    return Combine(DataFolder(), "photo.png");
}

std::string AppConst::AppPhotoPath()
{
    return Combine(DataFolder(), "app.png");
}

std::string AppConst::md5file(const std::string& file)
{
    std::string error;
    auto digest = engine::FileDigest::Md5File(file, error);
    if (!digest)
    {
        engine::Log::Error("md5file() fail, error:" + file + ": " + error);
        // A real digest has 32 digits even for an empty file, so "" can only mean failure.
        return "";
    }
    return *digest;
}
