/*
 * Tests how the game picks its language, names it, builds its folder paths and digests files. The
 * language is remembered after the first read, so the fixture resets it before and after each
 * test. LocaleEnv changes the process environment for a scope, which lets a test play several
 * devices in turn. The path test swaps the global data and assets folders and has to put them back
 * by hand.
 */
#include "framework/AppConst.h"

#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"
#include "support/TempFolder.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace
{
// Sets the three locale variables for one test and puts them back afterwards.
class LocaleEnv
{
public:
    // A null argument unsets the variable, while "" sets it to an empty value; the two are
    // different cases for the locale lookup.
    LocaleEnv(const char* all, const char* messages, const char* lang)
    {
        const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        const char* values[] = {all, messages, lang};
        for (int i = 0; i < 3; ++i)
        {
            const char* old = std::getenv(names[i]);
            // The old value is copied into a string because a later setenv may invalidate the
            // pointer from getenv. The flag keeps an unset variable apart from an empty one, so
            // the destructor can restore either state.
            saved_[i] = {names[i], old != nullptr, old != nullptr ? old : ""};
            values[i] != nullptr ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
        }
    }
    ~LocaleEnv()
    {
        for (const Saved& s : saved_)
        {
            s.had ? ::setenv(s.name, s.value.c_str(), 1) : ::unsetenv(s.name);
        }
    }

private:
    struct Saved
    {
        const char* name = nullptr;
        bool had = false;
        std::string value;
    };
    Saved saved_[3];
};

class AppConstTest : public ::testing::Test
{
protected:
    // Without this reset, a language or override left by an earlier test would answer CurLanguage
    // here.
    void SetUp() override { AppConst::ResetLanguage(); }
    void TearDown() override { AppConst::ResetLanguage(); }
};

struct LocaleCase
{
    const char* all;
    const char* messages;
    const char* lang;
    DeviceLanguage expected;
};

TEST_F(AppConstTest, TheDeviceLanguageComesFromTheLocale)
{
    // LC_ALL goes before LC_MESSAGES, and LC_MESSAGES before LANG; an empty value is passed over
    // like an unset one. So {"", "", "zh_CN"} gives Chinese, but {"en_GB", null, "zh_CN"} gives
    // English. The language part matches in either letter case, and whatever is not Chinese counts
    // as English.
    const LocaleCase cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", DeviceLanguage::Chinese},
        {nullptr, nullptr, "zh_TW", DeviceLanguage::Chinese},
        {nullptr, nullptr, "ZH", DeviceLanguage::Chinese},
        {nullptr, nullptr, "en_US.UTF-8", DeviceLanguage::English},
        {nullptr, nullptr, "fr_FR", DeviceLanguage::English},
        {nullptr, nullptr, "C", DeviceLanguage::English},
        {nullptr, nullptr, nullptr, DeviceLanguage::English},
        {"", "", "zh_CN", DeviceLanguage::Chinese},
        {"en_GB", nullptr, "zh_CN", DeviceLanguage::English},
        {"zh_HK", nullptr, "en_US", DeviceLanguage::Chinese},
        {nullptr, "zh_CN", "en_US", DeviceLanguage::Chinese},
    };
    for (const LocaleCase& c : cases)
    {
        // The environment changes on each pass with no ResetLanguage between, so
        // DeviceLanguageFromLocale has to read the variables afresh instead of using the
        // remembered language.
        LocaleEnv env(c.all, c.messages, c.lang);
        EXPECT_EQ(AppConst::DeviceLanguageFromLocale(), c.expected)
            << (c.all ? c.all : "-") << " / " << (c.messages ? c.messages : "-") << " / " << (c.lang ? c.lang : "-");
    }
}

TEST_F(AppConstTest, TheFirstReadFixesTheLanguageForTheRun)
{
    LocaleEnv english(nullptr, nullptr, "en_US");
    EXPECT_EQ(AppConst::CurLanguage(), DeviceLanguage::English);
    // The two objects are destroyed in reverse order: this one puts en_US back, then the first
    // restores what the process started with.
    LocaleEnv chinese(nullptr, nullptr, "zh_CN");
    EXPECT_EQ(AppConst::CurLanguage(), DeviceLanguage::English);
}

TEST_F(AppConstTest, TheOverrideWinsOverTheDevice)
{
    LocaleEnv english(nullptr, nullptr, "en_US");
    EXPECT_TRUE(AppConst::SetLanguageOverride("zh"));
    EXPECT_EQ(AppConst::CurLanguage(), DeviceLanguage::Chinese);
    EXPECT_TRUE(AppConst::SetLanguageOverride("EN"));
    EXPECT_EQ(AppConst::CurLanguage(), DeviceLanguage::English);

    engine::LogCapture log;
    // A refused code leaves the earlier override in force, here the "EN" set above.
    EXPECT_FALSE(AppConst::SetLanguageOverride("fr"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(AppConst::CurLanguage(), DeviceLanguage::English);
}

TEST_F(AppConstTest, LanguageNamesNameTheTablesAndTellChinese)
{
    struct NameCase
    {
        DeviceLanguage language;
        const char* name;
        bool chinese;
    };
    const NameCase cases[] = {{DeviceLanguage::English, "English", false},
                              {DeviceLanguage::Chinese, "Chinese", true},
                              {DeviceLanguage::ChineseSimplified, "ChineseSimplified", true},
                              {DeviceLanguage::ChineseTraditional, "ChineseTraditional", true},
                              {DeviceLanguage::Unknown, "Unknown", false}};
    for (const NameCase& c : cases)
    {
        EXPECT_EQ(AppConst::LanguageName(c.language), c.name);
        EXPECT_EQ(AppConst::IsChinese(c.language), c.chinese) << c.name;
    }
}

TEST_F(AppConstTest, PathsFollowTheDataAndAssetsFolders)
{
    TempFolder temp;
    std::string oldData = engine::AppFolders::Data();
    std::string oldAssets = engine::AppFolders::Assets();
    engine::AppFolders::SetData(temp / "data");
    engine::AppFolders::SetAssets(temp / "assets");
    // The slash operator binds tighter than plus, so the expected text is the data folder followed
    // by two slashes.
    EXPECT_EQ(AppConst::DataPath(), temp / "data" + "//");
    EXPECT_EQ(AppConst::PhotoPath(), temp / "data/photo.png");
    EXPECT_EQ(AppConst::AppPhotoPath(), temp / "data/app.png");
    EXPECT_EQ(AppConst::AppContentPath(), temp / "assets/");
    EXPECT_EQ(AppConst::GetRelativePath(), "file://" + (temp / "assets/"));
    EXPECT_EQ(AppConst::Url(), AppConst::WebUrl + "android/StreamingAssets/");
    // The checks above are EXPECTs, so this restore runs even after a failure; an ASSERT would
    // return early and leave later tests with folders inside the temporary one.
    engine::AppFolders::SetData(oldData);
    engine::AppFolders::SetAssets(oldAssets);
}

TEST_F(AppConstTest, Md5FileDigestsOrLogsWhyNot)
{
    TempFolder temp;
    engine::Files::WriteAllText(temp / "f", "message digest");
    // The expected digest is the RFC 1321 test value for this 14-byte text; a trailing newline in
    // the file would change it.
    EXPECT_EQ(AppConst::md5file(temp / "f"), "f96b697d7cb7938d525a2f31aaf161d0");
    engine::LogCapture log;
    EXPECT_EQ(AppConst::md5file(temp / "missing"), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "md5file() fail, error:"));
}
} // namespace
