/*
 * Tests how a table class finds, reads and writes its JSON file, mostly through ScoreConfig. A
 * load looks at the writable folder and at the shipped assets, and the tests pin which one wins
 * when either is missing, without rows or malformed. Alongside the rows they check the log lines
 * and the text left on disk, since a load must not damage a file that somebody edited. Auto-write
 * is a static switch, so the fixture turns it off before each test and on again afterwards.
 */
#include <gtest/gtest.h>

#include "data/ScoreConfig.h"
#include "engine/core/Log.h"
#include "framework/LanguageConfig.h"
#include "support/TableFolders.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace
{
// The two texts differ in row count and in first score, so a result of 2 rows and 10, or 1 row and
// 99, tells which file was read.
const char* kShipped = R"({"dataMaps":[{"id":0,"score":10,"skillbar":0.5},{"id":1,"score":20,"skillbar":0.1}]})";
const char* kOverride = R"({"dataMaps":[{"id":0,"score":99,"skillbar":1}]})";

class BaseArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override { ScoreConfig::SetAutoWriteSingle(false); }
    void TearDown() override { ScoreConfig::SetAutoWriteSingle(true); }

    // The test framework builds a new fixture object for each test, so each one starts with its
    // own TableFolders.
    TableFolders folders;
};

struct SourceCase
{
    // The name becomes the suffix of the test name, so it must be unique within the list and use
    // only letters, digits and underscores.
    const char* name;
    bool shipped;
    bool override;
    int expectedRows;
    int expectedFirstScore;
};

class BaseArchiveSourceTest : public BaseArchiveTest, public ::testing::WithParamInterface<SourceCase>
{
};

TEST_P(BaseArchiveSourceTest, WritableFileWinsOverShippedTable)
{
    const SourceCase& c = GetParam();
    if (c.shipped)
    {
        folders.Ship("ScoreConfig", kShipped);
    }
    if (c.override)
    {
        folders.Override("ScoreConfig", kOverride);
    }
    engine::LogCapture log;
    ScoreConfig table = ScoreConfig::LoadArchiveJson();
    // This has to be an ASSERT, since the next line reads dataMaps[0].
    ASSERT_EQ(static_cast<int>(table.dataMaps.size()), c.expectedRows);
    EXPECT_EQ(table.dataMaps[0].score, c.expectedFirstScore);
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0) << log.Text();
    // With auto-write off a shipped table is never copied to the writable folder.
    EXPECT_EQ(TableFolders::Exists(folders.OverrideFile("ScoreConfig")), c.override);
}

INSTANTIATE_TEST_SUITE_P(Sources, BaseArchiveSourceTest,
                         ::testing::Values(SourceCase{"ShippedOnly", true, false, 2, 10},
                                           SourceCase{"OverrideOnly", false, true, 1, 99},
                                           SourceCase{"Both", true, true, 1, 99}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseArchiveTest, AutoWriteCopiesTheShippedTextToTheWritableFolder)
{
    folders.Ship("ScoreConfig", kShipped);
    ScoreConfig::SetAutoWriteSingle(true);
    // The returned table is dropped; what matters is the copy that the load makes on the way.
    ScoreConfig::LoadArchiveJson();
    // The copy must equal the shipped text character for character, so it is not a re-serialised
    // table.
    EXPECT_EQ(TableFolders::Read(folders.OverrideFile("ScoreConfig")), kShipped);
}

// What the writable folder holds is never overwritten, and a file there without rows never hides
// a shipped table that has rows.
struct RowlessCase
{
    const char* name;
    const char* override; // null: no file
    const char* shipped;  // null: no shipped table
    std::size_t rows;
    const char* infoLine; // null: no info line
};

class BaseArchiveRowlessTest : public BaseArchiveTest, public ::testing::WithParamInterface<RowlessCase>
{
};

TEST_P(BaseArchiveRowlessTest, NothingIsWrittenAndTheShippedRowsAreUsed)
{
    const RowlessCase& c = GetParam();
    if (c.override != nullptr)
    {
        folders.Override("ScoreConfig", c.override);
    }
    if (c.shipped != nullptr)
    {
        folders.Ship("ScoreConfig", c.shipped);
    }
    // Both passes use the same files, so the pass with auto-write on also sees whatever the first
    // pass left behind.
    for (bool autoWrite : {false, true})
    {
        SCOPED_TRACE(autoWrite ? "auto-write on" : "auto-write off");
        ScoreConfig::SetAutoWriteSingle(autoWrite);
        engine::LogCapture log;
        ScoreConfig table = ScoreConfig::LoadArchiveJson();
        EXPECT_EQ(table.dataMaps.size(), c.rows);
        EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0) << log.Text();
        if (c.infoLine != nullptr)
        {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.infoLine)) << log.Text();
        }
        if (c.override != nullptr)
        {
            // The file is compared by content and not just for existence, because replacing it
            // with the shipped rows would also leave a file there.
            EXPECT_EQ(TableFolders::Read(folders.OverrideFile("ScoreConfig")), c.override);
        }
        else if (c.shipped == nullptr || std::string(c.shipped).empty())
        {
            // With nothing shipped, or an empty shipped text, there is nothing worth copying even
            // when auto-write is on.
            EXPECT_FALSE(TableFolders::Exists(folders.OverrideFile("ScoreConfig")));
        }
    }
}

// In NoRowsOverride the writable file parses but holds zero rows, so the two shipped rows are used
// and an info line says that the file was ignored. ZeroByteOverride ends the same way although its
// text is not even JSON. In NoRowsEither both sides are empty, so zero rows come back and no info
// line is demanded.
INSTANTIATE_TEST_SUITE_P(
    Files, BaseArchiveRowlessTest,
    ::testing::Values(RowlessCase{"NeitherFile", nullptr, nullptr, 0, "在Config/Json/ScoreConfig 中没有找到配置表"},
                      RowlessCase{"EmptyShippedText", nullptr, "", 0, nullptr},
                      RowlessCase{"ZeroByteOverride", "", kShipped, 2, "has no rows; it is ignored"},
                      RowlessCase{"NoRowsOverride", R"({"dataMaps":[]})", kShipped, 2, "has no rows; it is ignored"},
                      RowlessCase{"ZeroByteOverrideNothingShipped", "", nullptr, 0, "没有找到配置表"},
                      RowlessCase{"NoRowsEither", R"({"dataMaps":[]})", R"({"dataMaps":[]})", 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseArchiveTest, AMissingTableLeavesNothingBehindThatHidesALaterShippedOne)
{
    EXPECT_TRUE(ScoreConfig::LoadArchiveJson().dataMaps.empty());
    EXPECT_FALSE(TableFolders::Exists(folders.OverrideFile("ScoreConfig")));
    // The next version ships it.
    folders.Ship("ScoreConfig", kShipped);
    // The second load has to look at the files again; a remembered empty result would fail here.
    EXPECT_EQ(ScoreConfig::LoadArchiveJson().dataMaps.size(), 2u);
}

TEST_F(BaseArchiveTest, AReadOnlyTableFolderLoadsQuietly)
{
    // Permission bits do not stop root, so under root the folder would not really be read-only.
    if (geteuid() == 0)
    {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    folders.Ship("ScoreConfig", kShipped);
    std::filesystem::create_directories(folders.OverrideFolder());
    // Read and execute permission let the loader list the folder and open files in it, but not
    // create one.
    std::filesystem::permissions(folders.OverrideFolder(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
    engine::LogCapture log;
    EXPECT_EQ(ScoreConfig::LoadArchiveJson().dataMaps.size(), 2u);
    EXPECT_TRUE(Config::LanguageConfig::LoadArchiveJson().dataMaps.empty()) << "not shipped here";
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0) << log.Text();
    // Write permission comes back at the end because the folder's entries could not be deleted
    // without it.
    std::filesystem::permissions(folders.OverrideFolder(), std::filesystem::perms::owner_all);
}

struct BadOverrideCase
{
    const char* name;
    const char* text;
    // A piece of text that must appear in the log, so that the reader learns which rule the file
    // broke.
    const char* reason;
};

class BaseArchiveBadOverrideTest : public BaseArchiveTest, public ::testing::WithParamInterface<BadOverrideCase>
{
};

TEST_P(BaseArchiveBadOverrideTest, LogsKeepsTheFileAndUsesTheShippedTable)
{
    const BadOverrideCase& c = GetParam();
    folders.Ship("ScoreConfig", kShipped);
    folders.Override("ScoreConfig", c.text);
    engine::LogCapture log;
    ScoreConfig table = ScoreConfig::LoadArchiveJson();
    ASSERT_EQ(table.dataMaps.size(), 2u);
    // A second row with score 20 exists only in the shipped table, so this also shows that no rows
    // of the two files were mixed.
    EXPECT_EQ(table.dataMaps[1].score, 20);
    // Exactly one error is allowed: the first problem ends the reading, and the fallback to the
    // shipped table adds no second error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Text();
    EXPECT_TRUE(log.Contains(folders.OverrideFile("ScoreConfig"))) << log.Text();
    EXPECT_TRUE(log.Contains(c.reason)) << log.Text();
    EXPECT_EQ(TableFolders::Read(folders.OverrideFile("ScoreConfig")), c.text);
}

// The number cases guard against silent conversion. 4294967296 is 2 to the power of 32 and would
// become 0 if cut to 32 bits, 1.5 would lose its fraction, and 1e300 fits a double but not a
// float, whose limit is about 3.4e38. TextForInt also demands the position of the value, with the
// row index counted from 0.
INSTANTIATE_TEST_SUITE_P(
    Files, BaseArchiveBadOverrideTest,
    ::testing::Values(BadOverrideCase{"NotJson", R"({"dataMaps":[{"id":0,)", "not valid JSON"},
                      BadOverrideCase{"NotAnObject", R"([1,2,3])", "not a JSON object"},
                      BadOverrideCase{"RowsNotAnArray", R"({"dataMaps":{"id":0}})", "dataMaps"},
                      BadOverrideCase{"RowNotAnObject", R"({"dataMaps":[7]})", "dataMaps"},
                      BadOverrideCase{"TextForInt", R"({"dataMaps":[{"id":"0","score":1}]})", "dataMaps[0].id"},
                      BadOverrideCase{"FractionForInt", R"({"dataMaps":[{"id":0,"score":1.5}]})", "score"},
                      BadOverrideCase{"IntOutOfRange", R"({"dataMaps":[{"id":0,"score":4294967296}]})", "score"},
                      BadOverrideCase{"TextForFloat", R"({"dataMaps":[{"id":0,"skillbar":"x"}]})", "skillbar"},
                      BadOverrideCase{"FloatOutOfRange", R"({"dataMaps":[{"id":0,"skillbar":1e300}]})", "skillbar"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseArchiveTest, BadOverrideWithoutShippedTableGivesAnEmptyTableAndKeepsTheFile)
{
    folders.Override("ScoreConfig", "{oops");
    engine::LogCapture log;
    ScoreConfig table = ScoreConfig::LoadArchiveJson();
    EXPECT_TRUE(table.dataMaps.empty());
    // Just a lower bound is pinned here, unlike the exact count in the test with a shipped table.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(TableFolders::Read(folders.OverrideFile("ScoreConfig")), "{oops");
}

TEST_F(BaseArchiveTest, BadShippedTableGivesAnEmptyTableAndWritesNothing)
{
    // A JSON true is refused for an int column and not taken as 1.
    folders.Ship("ScoreConfig", R"({"dataMaps":[{"id":true}]})");
    engine::LogCapture log;
    ScoreConfig table = ScoreConfig::LoadArchiveJson();
    EXPECT_TRUE(table.dataMaps.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Config/Json/ScoreConfig")) << log.Text();
    EXPECT_FALSE(TableFolders::Exists(folders.OverrideFile("ScoreConfig")));
}

TEST_F(BaseArchiveTest, UnknownKeysAreIgnoredAndMissingKeysKeepDefaults)
{
    // The first row lacks a score and gets 0; the second lacks an id and gets 0, and its null
    // score does not make the table fail.
    folders.Ship("ScoreConfig", R"({"extra":1,"dataMaps":[{"id":3,"unknown":"x"},{"score":null}]})");
    ScoreConfig table = ScoreConfig::LoadArchiveJson();
    ASSERT_EQ(table.dataMaps.size(), 2u);
    EXPECT_EQ(table.dataMaps[0].id, 3);
    EXPECT_EQ(table.dataMaps[0].score, 0);
    EXPECT_EQ(table.dataMaps[1].id, 0);
}

TEST_F(BaseArchiveTest, SavedTableReadsBackWithColumnsInDeclarationOrder)
{
    Config::LanguageConfig table;
    // Setting class_name shows that it is written, and that it comes before dataMaps.
    table.class_name = "x";
    table.dataMaps.push_back({"7", "Seven {0}"});
    ASSERT_TRUE(table.Save2Json("LanguageConfig_Test"));
    EXPECT_EQ(TableFolders::Read(folders.OverrideFile("LanguageConfig_Test")),
              R"({"class_name":"x","dataMaps":[{"id":"7","value":"Seven {0}"}]})");

    ScoreConfig scores;
    // The value 0.1f has to be written as 0.1 and not as the longer digits it shows once widened
    // to double.
    scores.dataMaps.push_back({2, 30, 0.1f});
    ASSERT_TRUE(scores.Save2Json());
    EXPECT_EQ(TableFolders::Read(folders.OverrideFile("ScoreConfig")), R"({"dataMaps":[{"id":2,"score":30,"skillbar":0.1}]})");
    // Nothing is shipped in this test, so the row can only come from the file just saved.
    ScoreConfig read = ScoreConfig::LoadArchiveJson();
    ASSERT_EQ(read.dataMaps.size(), 1u);
    EXPECT_FLOAT_EQ(read.dataMaps[0].skillbar, 0.1f);
}

TEST_F(BaseArchiveTest, JsonPathIsTheTableFolderUnderTheDataFolderAndExists)
{
    EXPECT_EQ(ScoreConfig::JsonPath(), folders.OverrideFolder());
    EXPECT_TRUE(TableFolders::Exists(folders.OverrideFolder()));
    EXPECT_EQ(ScoreConfig::GetFilePath("ScoreConfig"), folders.OverrideFile("ScoreConfig"));
    EXPECT_EQ(ScoreConfig::GetFileResoucesPath("ScoreConfig"), "Config/Json/ScoreConfig");
}

TEST_F(BaseArchiveTest, SaveReportsAFailedWrite)
{
    // A folder where the file should be makes the write fail.
    std::filesystem::create_directories(folders.OverrideFile("ScoreConfig"));
    // A folder in the way stops root too, so this test needs no skip, unlike the one based on
    // permissions.
    engine::LogCapture log;
    EXPECT_FALSE(ScoreConfig().Save2Json());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ScoreConfig.json")) << log.Text();
}
} // namespace
