/*
 * Checks how game constants are read from table text, and that the fixed triangle lists stay
 * within their vertex counts. A test puts a table in place, either straight into ConfigControl or
 * as files on disk, and then calls the constant's function, which looks its row up on that call.
 * Log captures are opened after the table is in place, so they hold only what the read itself
 * reports.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "data/ConstData.h"
#include "game/data/TableFixtures.h"
#include "engine/core/Log.h"
#include "support/TableFolders.h"

namespace
{
using namespace TableFixtures;

class ConstDataTest : public ::testing::Test
{
protected:
    TableFolders folders;
};

struct ReadCase
{
    const char* stored; // nullptr: no row
    int (*read)();
    int expected;
    bool logged;
};

TEST_F(ConstDataTest, TypedReadsParseOrLogAndGiveZero)
{
    // Whole-number constants accept spaces and a sign but no fraction, and 3000000000 fails
    // because it is above the int limit of 2147483647. The other constant is parsed as a decimal
    // and cut toward zero: 12.9 gives 12, -2.9 gives -2 and 1e2 gives 100. Text that cannot be
    // read gives 0 and a log entry.
    const ReadCase cases[] = {
        {"5", ConstData::SCORE_GOOD, 5, false},
        {" +7 ", ConstData::SCORE_GOOD, 7, false},
        {"-3", ConstData::SCORE_GOOD, -3, false},
        {"5.0", ConstData::SCORE_GOOD, 0, true},
        {"", ConstData::SCORE_GOOD, 0, true},
        {"0x10", ConstData::SCORE_GOOD, 0, true},
        {"3000000000", ConstData::SCORE_GOOD, 0, true},
        {nullptr, ConstData::SCORE_GOOD, 0, true},
        {"12.9", ConstData::Share_coin_num, 12, false},
        {"-2.9", ConstData::Share_coin_num, -2, false},
        {"-1", ConstData::Share_coin_num, -1, false},
        {"1e2", ConstData::Share_coin_num, 100, false},
        {"nan", ConstData::Share_coin_num, 0, true},
        {"1,5", ConstData::Share_coin_num, 0, true},
    };
    for (const ReadCase& c : cases)
    {
        // The function pointer decides which row id is written. A case for a third constant needs
        // its own branch here, or its value would be stored under the wrong id.
        const bool isInt = c.read == ConstData::SCORE_GOOD;
        const char* id = isInt ? "SCORE_GOOD" : "Share_coin_num";
        ConfigControl::instance().Use(c.stored != nullptr ? Constants({{id, c.stored}}) : Constants({}));
        engine::LogCapture log;
        EXPECT_EQ(c.read(), c.expected) << (c.stored ? c.stored : "(no row)");
        EXPECT_EQ(log.Contains(engine::LogLevel::Info, std::string(id) + "使用的数据类型错误"), c.logged) << log.Text();
    }
}

TEST_F(ConstDataTest, FloatReadsIgnoreTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text that the pointer
    // refers to.
    std::string saved = previous != nullptr ? previous : "C";
    // A failed setlocale changes nothing, so the skip has nothing to restore. Under a comma
    // locale, a parser that follows the locale would stop at the point and read 85.5 as 85.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
    {
        GTEST_SKIP() << "no comma-decimal locale installed";
    }
    ConfigControl::instance().Use(Constants({{"STARSCORE_3", "85.5"}}));
    float value = ConstData::STARSCORE_3();
    // Restored before the check, so the rest of the test program does not run with the comma
    // locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_FLOAT_EQ(value, 85.5f);
}

TEST_F(ConstDataTest, EveryReadLooksTheTableUpAgain)
{
    ConfigControl::instance().Use(Constants({{"PRICE_REPLACE", "50"}}));
    EXPECT_EQ(ConstData::PRICE_REPLACE(), 50);
    // Edits the loaded row in place without a reload. A value cached by the first read would still
    // be 50.
    ConfigControl::instance().GameDataConf().dataMaps[0].value = "80";
    EXPECT_EQ(ConstData::PRICE_REPLACE(), 80);
}

TEST_F(ConstDataTest, PacingBlockOfZeroIsReportedAsADataError)
{
    ConfigControl::instance().Use(Constants({{"PROPCUBE_LEVEL", "0"}, {"GOLDARC_LEVEL", "5"}}));
    engine::LogCapture log;
    // Zero parses correctly, so the error is about the value and not the text, and the 0 is still
    // returned.
    EXPECT_EQ(ConstData::PROPCUBE_LEVEL(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Text();
    EXPECT_TRUE(log.Contains("PROPCUBE_LEVEL"));
    log.Clear();
    EXPECT_EQ(ConstData::GOLDARC_LEVEL(), 5);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(ConstDataTest, EditedOverrideTableChangesTheConstants)
{
    folders.Ship("GameDataConfig", R"({"dataMaps":[{"id":"GOLD_ARC","describe":"","value":"5"}]})");
    // Both files are written before the read, since a loaded table is kept and would not notice a
    // later file.
    folders.Override("GameDataConfig", R"({"dataMaps":[{"id":"GOLD_ARC","describe":"","value":"9"}]})");
    EXPECT_EQ(ConstData::GOLD_ARC(), 9);
}

TEST(ConstDataTriangles, EveryIndexPointsIntoTheVertexListOfItsPiece)
{
    struct Case
    {
        const int* begin;
        std::size_t size;
        int vertices;
    };
    const Case cases[] = {
        {ConstData::triangles_nomal.data(), ConstData::triangles_nomal.size(), 24},
        {ConstData::triangles_special.data(), ConstData::triangles_special.size(), 40},
        {ConstData::triangles_left_right.data(), ConstData::triangles_left_right.size(), 50},
    };
    // Three indices make a triangle, so the length must divide by 3. With 24 vertices the valid
    // indices run from 0 to 23.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.size % 3, 0u);
        for (std::size_t i = 0; i < c.size; ++i)
        {
            EXPECT_GE(c.begin[i], 0);
            EXPECT_LT(c.begin[i], c.vertices);
        }
    }
}
} // namespace
