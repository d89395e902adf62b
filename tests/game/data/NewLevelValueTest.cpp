/*
 * Tests how a big level turns configuration tables into a stage list, a maximum score and three
 * star thresholds, and how oversized table numbers are clamped on loading. The fixture installs
 * constants, scores and small levels in the shared ConfigControl, which the level code reads when
 * it is called. GetAllScore returns the score and writes the star fields, while AllLevel returns
 * the stages and fills the veer and expand lists, so those fields are checked only after the call.
 * Installing another table in the middle of a test changes what later calls see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "data/ConfigControl.h"
#include "data/ConstData.h"
#include "engine/core/Log.h"
#include "game/data/TableFixtures.h"
#include "support/TableFolders.h"

namespace
{
using namespace TableFixtures;

class NewLevelValueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigControl& config = ConfigControl::instance();
        config.Use(Constants({{"SCORE_GOOD", "8"},
                              {"SCORE_COOL", "10"},
                              {"SCORE_PREFECT", "30"},
                              {"STARSCORE_3", "85.5"},
                              {"STARSCORE_2", "50"},
                              {"STARSCORE_1", "10"}}));
        ScoreConfig scores;
        // Row 0 is added once per stage and row 1 once per arc of type 1, so small level 4 is
        // worth 1000 + 4 x 54 = 1216 and small level 3 is worth 1162.
        scores.dataMaps = {{0, 1000, 0.0f}, {1, 54, 0.0f}, {2, 60, 0.0f}};
        config.Use(scores);
        SmallLevelConfig levels;
        // Small levels 20 and 21 name each other after the colon, which makes a nesting loop.
        // There must be no row 77, because the missing-row case depends on its absence.
        levels.dataMaps = {SmallLevel(4, {"1,1,1,1"}), SmallLevel(3, {"1,1,1"}), SmallLevel(12, {"1"}),
                           SmallLevel(14, {"1"}), SmallLevel(20, {"1,3:21"}), SmallLevel(21, {"0,3:20"})};
        config.Use(levels);
    }

    TableFolders folders;
};

TEST_F(NewLevelValueTest, StarThresholdsFollowTheMaximumScoreAndStreakBonus)
{
    struct Case
    {
        const char* name;
        int id;
        std::vector<int> stages;
        int score;
        int one, two, three;
    };
    // The thresholds are percentages of score plus bonus, where the bonus is 8 + 10 + 30 x (arcs -
    // 4). TwoStages has 7 arcs: 2378 + 108 = 2486, which gives 248, 1243 and 2125 once the
    // fractions are cut. NoStage has a bonus of 18 - 120 = -102, and -87.21 is cut towards zero to
    // -87. A stage without a row adds neither its 1000 nor any arcs.
    const Case cases[] = {
        // 1000 + 4 x 54 + bonus 8 + 10 = 1234; 85.5 % of it is 1055.07.
        {"FourArcs", 30, {4}, 1216, 123, 617, 1055},
        // Fewer than four arcs make the bonus negative: 8 + 10 - 30.
        {"ThreeArcs", 31, {3}, 1162, 115, 575, 983},
        {"TwoStages", 32, {4, 3}, 2378, 248, 1243, 2125},
        {"MissingStageRow", 33, {4, 77}, 1216, 123, 617, 1055},
        {"NoStage", 34, {}, 0, -10, -51, -87},
        {"LevelOneIsFixed", 1, {4, 3}, 2378, 100, 150, 190},
        {"LevelTwoIsFixed", 2, {}, 0, 100, 200, 300},
    };
    for (const Case& c : cases)
    {
        engine::LogCapture quiet;
        NewLevelValue level = BigLevel(c.id, c.stages);
        // The value 5 matches no expected threshold, so a star field that GetAllScore fails to
        // overwrite shows up, also for the two levels with fixed thresholds.
        level.one_star_score = level.two_star_score = level.three_star_score = 5;
        EXPECT_EQ(level.GetAllScore(), c.score) << c.name;
        EXPECT_EQ(level.one_star_score, c.one) << c.name;
        EXPECT_EQ(level.two_star_score, c.two) << c.name;
        EXPECT_EQ(level.three_star_score, c.three) << c.name;
    }
}

TEST_F(NewLevelValueTest, ScoreIsKeptOnceAboveZeroAndRecomputedWhileZero)
{
    NewLevelValue level = BigLevel(40, {4});
    EXPECT_EQ(level.GetAllScore(), 1216);
    // A recomputation would now find no bonus and take 100 % of 1216, so a threshold still at 1055
    // proves that the first result was kept.
    ConfigControl::instance().Use(Constants({{"STARSCORE_3", "100"}}));
    EXPECT_EQ(level.GetAllScore(), 1216);
    EXPECT_EQ(level.three_star_score, 1055);

    NewLevelValue empty = BigLevel(41, {});
    engine::LogCapture log;
    empty.GetAllScore();
    // Every constant but STARSCORE_3 is missing now: bonus 0, base 0.
    EXPECT_EQ(empty.three_star_score, 0);
    // The score is still 0, so this call computes again: the bonus is now 100 and 50 % of 0 + 100
    // is 50.
    ConfigControl::instance().Use(Constants({{"SCORE_GOOD", "100"}, {"STARSCORE_3", "50"}}));
    empty.GetAllScore();
    EXPECT_EQ(empty.three_star_score, 50);
}

TEST_F(NewLevelValueTest, StagesStopAtTheFirstEmptyColumn)
{
    struct Case
    {
        std::vector<int> stages;
        std::vector<int> expected;
        // Only a level left without a single stage logs an error; a list that merely ends early is
        // normal.
        int errors;
    };
    // Zero and negative ids both end the list, and a valid id behind them, such as the 14 after
    // the 0, is not reached.
    for (const Case& c : {Case{{12, 0, 14}, {12}, 0}, Case{{12, 14, 4, 3}, {12, 14, 4, 3}, 0}, Case{{0, 12}, {}, 1},
                          Case{{-1}, {}, 1}})
    {
        NewLevelValue level = BigLevel(50, c.stages);
        engine::LogCapture log;
        std::vector<int> ids;
        for (const LevelData& stage : level.AllLevel())
        {
            ids.push_back(stage.LevelID);
        }
        EXPECT_EQ(ids, c.expected);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors) << log.Text();
    }
}

TEST_F(NewLevelValueTest, VeerAndExpandListsDropWhatTheyCannotRead)
{
    struct Case
    {
        const char* veer;
        const char* expand;
        std::vector<int> veerStages;
        std::map<int, std::string> expandStages;
        int errors;
    };
    // Stage numbers that are not positive integers are dropped, as is an expand entry with a bad
    // number. A repeated veer number stays in the list twice, a repeated expand key keeps its
    // first value and logs one error, and a third part after a second colon is ignored.
    const Case cases[] = {
        {"2,abc,0,4", "", {2, 4}, {}, 0},
        {"0", "0,2:1&3,5", {}, {{2, "1&3"}}, 1},
        {"", "x:1&2,-1:1&2,3:1&2:9", {}, {{3, "1&2"}}, 0},
        {"2,2", "2:1&3,2:2&4", {2, 2}, {{2, "1&3"}}, 1},
    };
    for (const Case& c : cases)
    {
        NewLevelValue level = BigLevel(60, {12, 14, 4, 3});
        level.veer = c.veer;
        level.expand = c.expand;
        engine::LogCapture log;
        // This has to stay a reference to the level's own vector, and the call has to come before
        // allveer and allexpand are read.
        const std::vector<LevelData>& stages = level.AllLevel();
        EXPECT_EQ(level.allveer, c.veerStages) << c.veer;
        EXPECT_EQ(level.allexpand, c.expandStages) << c.expand;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors) << log.Text();
        for (const LevelData& stage : stages)
        {
            // The veer and expand lists count stages from 1 by position in the big level, not by
            // small level id, so the offset in the vector needs the + 1.
            int number = static_cast<int>(&stage - stages.data()) + 1;
            EXPECT_EQ(stage.IsVeer, std::count(c.veerStages.begin(), c.veerStages.end(), number) > 0);
            EXPECT_EQ(stage.IsExpand, c.expandStages.count(number) > 0);
        }
    }
    NewLevelValue level = BigLevel(61, {12});
    level.expand = "0,2:1&3,5";
    engine::LogCapture log;
    level.AllLevel();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "大关卡61的扩张信息错误")) << log.Text();
}

TEST_F(NewLevelValueTest, BrokenDataLogsAndScoresWithoutCrashing)
{
    ScoreConfig scores;
    scores.dataMaps = {{1, 54, 0.0f}};
    ConfigControl::instance().Use(scores);
    // Stage 4 brings 4 x 54 = 216 and the single plain arc of small level 20 brings 54. Following
    // the nesting through 21 adds nothing before it returns to 20.
    NewLevelValue level = BigLevel(70, {4, 20});
    engine::LogCapture log;
    // No per-stage row: stages add no centre score. Small levels 20 and 21 nest each other: the loop is cut.
    EXPECT_EQ(level.GetAllScore(), 4 * 54 + 54);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ScoreConfig has no row 0")) << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "leads back")) << log.Text();
}

TEST_F(NewLevelValueTest, LastStageAndCentreType)
{
    NewLevelValue level = BigLevel(80, {12, 14});
    level.center_type = 20;
    // The argument is a small level id that is compared with the last stage, not a position in the
    // list.
    EXPECT_TRUE(level.IsFinallyLevel(14));
    EXPECT_FALSE(level.IsFinallyLevel(12));
    EXPECT_EQ(level.CenterType(), CenterTypeEnum::Icosahedron);
    EXPECT_EQ(level.AllLevel()[1].CenterType, CenterTypeEnum::Icosahedron);
}
} // namespace

namespace
{
// Type-valid numbers in a table file that scores and ball stocks would overflow on are held at the
// table boundary, with a warning naming the cell.
TEST_F(NewLevelValueTest, HugeTableNumbersAreHeldWhereTheTableIsRead)
{
    struct Case
    {
        const char* name;
        std::function<int()> read;
        int expected;
        const char* line;
    };
    folders.Override("NewLevelConfig", R"({"dataMaps":[{"id":1,"small_level_1":12,"bullet":2147483647},
                                                       {"id":2,"small_level_1":12,"bullet":-5},
                                                       {"id":3,"small_level_1":12,"bullet":40}]})");
    folders.Override("ScoreConfig", R"({"dataMaps":[{"id":0,"score":2147483647},{"id":1,"score":-2147483648}]})");
    folders.Override("GameDataConfig", R"({"dataMaps":[{"id":"SCORE_BULLET","value":"2147483647"}]})");
    // The capture must be open before the tables are loaded, since clamping and its warnings
    // happen while reading.
    engine::LogCapture log;
    const NewLevelConfig levels = NewLevelConfig::LoadArchiveJson();
    const ScoreConfig scores = ScoreConfig::LoadArchiveJson();
    // ConstData takes no table as an argument, so the loaded constants have to be installed before
    // SCORE_BULLET is read.
    ConfigControl::instance().Use(GameDataConfig::LoadArchiveJson());
    // Ball stocks are held within 0 to 9999, scores and game values within -100000 to 100000. A
    // value inside its range passes unchanged and has no expected line.
    const Case cases[] = {
        {"HugeStock", [&] { return levels.dataMaps[0].bullet; }, 9999, "bullet of row 1 is 2147483647"},
        {"NegativeStock", [&] { return levels.dataMaps[1].bullet; }, 0, "bullet of row 2 is -5"},
        {"PlainStock", [&] { return levels.dataMaps[2].bullet; }, 40, nullptr},
        {"HugeScore", [&] { return scores.dataMaps[0].score; }, 100000, "score of row 0 is 2147483647"},
        {"HugeNegativeScore", [&] { return scores.dataMaps[1].score; }, -100000, "score of row 1 is -2147483648"},
        {"HugeGameValue", [] { return ConstData::SCORE_BULLET(); }, 100000, "SCORE_BULLET is 2147483647"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.expected);
        if (c.line != nullptr)
        {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.line)) << log.Text();
        }
    }
    // Five of the six values are out of range, so a sixth warning would mean that the plain 40 was
    // reported or one cell was reported twice.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 5) << log.Text();
}
} // namespace
