/*
 * Does the file access, JSON parsing and logging that all table types share, leaving the typed
 * work to the template. A load finds the writable folder, reads the override there through
 * ReadFile, turns to ReadResource for the shipped table and hands the text to ParseDocument.
 * Readers signal failure with nullopt and the writer with false, which lets the loader fall back
 * from one source to the next.
 */
#include "framework/BaseArchive.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"

namespace Config
{

void BaseArchive<void>::OnParse(const std::map<std::string, std::string>& map)
{
    // A key absent from the map leaves its field as it was.
    if (auto it = map.find("id"); it != map.end())
    {
        id = it->second;
    }
    if (auto it = map.find("name"); it != map.end())
    {
        name = it->second;
    }
    // Asks the virtual Key(), so a table with its own key is judged by that one. The error is only
    // logged and parsing goes on.
    if (Key().empty())
    {
        engine::Log::Error(engine::Format("[{0}]类配置id不能为null", TypeName()));
    }
}

void BaseArchive<void>::Parse(const std::map<std::string, std::string>& map)
{
    OnParse(map);
    // Runs after the fields are filled, and also when the key turned out empty.
    OnParseAfter();
}

const std::string& BaseArchive<void>::DataFolder()
{
    const std::string& data = engine::AppFolders::Data();
    if (!data.empty())
    {
        return data;
    }
    // Computed on first need and kept, since callers receive a reference.
    static const std::string fallback = engine::AppFolders::DefaultData();
    return fallback;
}

std::string BaseArchive<void>::WritableFolder(const std::string& base)
{
    std::string folder = base + "/Config/Json";
    if (!engine::Files::Exists(folder) && !engine::Files::CreateFolder(folder))
    {
        engine::Log::Error(engine::Format("Could not create the table folder {0}", folder));
    }
    // The path is returned even when creation failed; a write that then fails logs its own error.
    return folder;
}

std::optional<std::string> BaseArchive<void>::ReadResource(const std::string& resourcePath)
{
    auto path = engine::AppFolders::ResolveAsset(resourcePath + ".json");
    if (!path)
    {
        return std::nullopt;
    }
    return ReadFile(*path);
}

std::optional<std::string> BaseArchive<void>::ReadFile(const std::string& path)
{
    // Having no override is an ordinary case, so a missing file is not logged, unlike one that
    // exists but cannot be read.
    if (!engine::Files::Exists(path))
    {
        return std::nullopt;
    }
    auto text = engine::Files::ReadAllText(path);
    if (!text)
    {
        engine::Log::Error(engine::Format("Could not read the table file {0}", path));
        return std::nullopt;
    }
    // Drops a UTF-8 byte order mark. A file holding nothing else becomes empty text, which
    // LoadArchiveJson treats as having no rows.
    if (text->rfind("\xEF\xBB\xBF", 0) == 0)
    {
        text->erase(0, 3);
    }
    return text;
}

bool BaseArchive<void>::WriteFile(const std::string& path, const std::string& text)
{
    if (!engine::Files::WriteAllText(path, text))
    {
        engine::Log::Error(engine::Format("Could not write the table file {0}", path));
        return false;
    }
    return true;
}

std::optional<nlohmann::json> BaseArchive<void>::ParseDocument(const std::string& text, std::string& error)
{
    // The final false turns exceptions off, so a syntax error arrives as a discarded value. A bare
    // number or null passes here and is refused by FromText, which requires an object.
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded())
    {
        error = "not valid JSON";
        return std::nullopt;
    }
    return document;
}

void BaseArchive<void>::LogMissing(const std::string& resourcePath)
{
    engine::Log::Info(engine::Format("在{0} 中没有找到配置表", resourcePath));
}

void BaseArchive<void>::LogBadOverride(const std::string& path, const std::string& error)
{
    engine::Log::Error(engine::Format("Table file {0} cannot be used ({1}); it is kept as it is and the shipped table is used",
                                      path, error));
}

void BaseArchive<void>::LogRowlessOverride(const std::string& path)
{
    engine::Log::Info(engine::Format("Table file {0} has no rows; it is ignored and the shipped table is used", path));
}

void BaseArchive<void>::LogBadResource(const std::string& resourcePath, const std::string& error)
{
    engine::Log::Error(engine::Format("Shipped table {0} cannot be used ({1}); the table is empty", resourcePath, error));
}

} // namespace Config
