/*
 * Checks how texts are looked up by id, how placeholders are filled in and how the table follows
 * the chosen language. Most tests first put small JSON tables into test folders, then load one by
 * language name and compare the returned texts and the log. An unloaded manager answers with empty
 * text, while a missing id after a load attempt answers "null", and the tests keep these two
 * apart. The last test instead reads the real tables from the source tree and compares their sets
 * of ids.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/LanguageManager.h"
#include "support/TableFolders.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

namespace
{
class LanguageManagerTest : public ::testing::Test
{
protected:
    // The test framework builds a new fixture object for each test, so each one starts with its
    // own instance.
    TableFolders folders;
};

TEST_F(LanguageManagerTest, NoTableLoadedAnswersEmptyText)
{
    LanguageManager manager;
    EXPECT_FALSE(manager.IsLoaded());
    EXPECT_EQ(manager.GetTextById(1), "");
    EXPECT_EQ(manager.GetTextFormat(45, 3), "");
}

TEST_F(LanguageManagerTest, LooksTextsUpByExactIdAndFirstRowWins)
{
    // Id 45 appears twice to show that the first row wins. Ids are stored as strings even where
    // callers pass numbers.
    folders.Ship("LanguageConfig_English",
                 R"({"class_name":"","dataMaps":[{"id":"45","value":"Level {0}"},{"id":"45","value":"second"},)"
                 R"({"id":"150","value":"Collect {1} stars in {0}"},{"id":"9","value":"odd {x} {0"}]})");
    LanguageManager manager;
    manager.LoadTable("English");

    struct Case
    {
        std::string text;
        std::string expected;
    };
    // Created before the table of cases, because the lookups run while that array is being filled.
    // The check at the end then proves that none of them logged anything, not even those with
    // incomplete placeholders.
    engine::LogCapture log;
    const Case cases[] = {
        {manager.GetTextById(45), "Level {0}"},
        {manager.GetTextById("45"), "Level {0}"},
        {manager.GetTextFormat(45, 12), "Level 12"},
        {manager.GetTextFormat(150, "Aries", 20), "Collect 20 stars in Aries"},
        // A stray brace or a placeholder without its argument stays as it is.
        {manager.GetTextFormat(9, "a"), "odd {x} {0"},
        {manager.GetTextFormat(150, "Aries"), "Collect {1} stars in Aries"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.text, c.expected);
    }
    EXPECT_EQ(log.Text(), "");
}

TEST_F(LanguageManagerTest, MissingIdShowsNullAndWarns)
{
    folders.Ship("LanguageConfig_English", R"({"class_name":"","dataMaps":[{"id":"1","value":"One"}]})");
    LanguageManager manager;
    manager.LoadTable("English");
    struct Case
    {
        std::string id;
    };
    // The table holds only "1". A leading space or zero must not match, so ids are compared as
    // exact text and not read as numbers.
    for (const Case& c : {Case{"148"}, Case{" 1"}, Case{"01"}, Case{""}})
    {
        // A new capture for each id, so that the count of one warning belongs to this lookup
        // alone.
        engine::LogCapture log;
        EXPECT_EQ(manager.GetTextById(c.id), "null");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("没有找到id =" + c.id + " 的语言配置 ")) << log.Text();
    }
}

// Nothing is left behind that would hide the language once a later version ships it.
TEST_F(LanguageManagerTest, LanguageWithoutTableShowsNullAndWritesNothing)
{
    // Plain Chinese is the only table here, so the "null" below also shows that the traditional
    // variant does not fall back to it.
    folders.Ship("LanguageConfig_Chinese", R"({"dataMaps":[{"id":"1","value":"一"}]})");
    LanguageManager manager;
    engine::LogCapture log;
    manager.UpdateLanguage(DeviceLanguage::ChineseTraditional);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Config/Json/LanguageConfig_ChineseTraditional")) << log.Text();
    EXPECT_EQ(manager.GetTextById(1), "null");
    EXPECT_FALSE(TableFolders::Exists(folders.OverrideFile("LanguageConfig_ChineseTraditional")));
}

TEST_F(LanguageManagerTest, TheGamesManagerLoadsTheCurrentLanguageOnce)
{
    folders.Ship("LanguageConfig_English", R"({"dataMaps":[{"id":"1","value":"One"}]})");
    folders.Ship("LanguageConfig_Chinese", R"({"dataMaps":[{"id":"1","value":"一"}]})");
    // Must come before the first GetText, since the shared manager picks its table at that point
    // and then keeps it.
    AppConst::SetLanguage(DeviceLanguage::Chinese);
    EXPECT_EQ(LanguageManager::GetText("1"), "一");
    EXPECT_EQ(LanguageManager::instance().LanguageName(), "Chinese");
    // Changing the language later does not reload the table.
    AppConst::SetLanguage(DeviceLanguage::English);
    EXPECT_EQ(LanguageManager::instance().GetTextById(1), "一");
}

TEST_F(LanguageManagerTest, UpdateLanguageReplacesTheTable)
{
    folders.Ship("LanguageConfig_English", R"({"dataMaps":[{"id":"1","value":"One"}]})");
    folders.Ship("LanguageConfig_Chinese", R"({"dataMaps":[{"id":"1","value":"一"}]})");
    LanguageManager manager;
    manager.LoadTable("English");
    EXPECT_EQ(manager.GetTextById(1), "One");
    // Both tables use id 1, so a leftover English row would show up as "One" in the next check.
    manager.UpdateLanguage(DeviceLanguage::Chinese);
    EXPECT_EQ(manager.GetTextById(1), "一");
    EXPECT_EQ(manager.LanguageName(), "Chinese");
}
} // namespace

// Every language the enumeration names as Chinese ships its own table with the ids of the English
// one, so no device or override ends on an empty table written to the data folder.
TEST(ShippedLanguageTables, EveryChineseVariantHasAFullTable)
{
    const auto ids = [](const std::string& language) {
        std::ifstream in(std::string(RINGSHOT_SOURCE_DIR) + "/assets/Config/Json/LanguageConfig_" + language + ".json");
        // Parsing with exceptions turned off yields a discarded value for a missing or broken
        // file. That is no object, so the language ends up with an empty set of ids instead of a
        // throw.
        const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
        std::set<std::string> found;
        if (table.is_object())
        {
            for (const auto& row : table.value("dataMaps", nlohmann::json::array()))
            {
                found.insert(row.value("id", ""));
            }
        }
        return found;
    };
    const std::set<std::string> english = ids("English");
    // Guards the comparisons below: if the English table could not be read, empty sets would match
    // each other and the test would prove nothing.
    ASSERT_GT(english.size(), 100u);
    for (const char* language : {"Chinese", "ChineseSimplified", "ChineseTraditional"})
    {
        // Only the sets of ids are compared, so row order, repeated ids and the texts themselves
        // play no part.
        EXPECT_EQ(ids(language), english) << language;
    }
}
