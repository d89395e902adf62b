/*
 * Tests the level content checker by starting from content that passes and breaking one thing at a
 * time. Check puts the tables of a Content into the shared ConfigControl, runs the checker and
 * returns its problems and skipped checks. The parameterised test applies the spoil function of a
 * FaultCase to a fresh Content and looks for the expected words in the joined problems. Because
 * the base content passes cleanly, a problem that turns up can be traced to the spoiled part.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/ConfigControl.h"
#include "data/LevelContentChecker.h"
#include "engine/core/Log.h"
#include "game/data/TableFixtures.h"
#include "support/TableFolders.h"

namespace
{
using namespace TableFixtures;

// The smallest content that passes: two stages, one big level, one constellation, and every text.
struct Content
{
    SmallLevelConfig small;
    NewLevelConfig big;
    ConstellationConfig groups;
    Config::LanguageConfig english;
    Config::LanguageConfig chinese;

    // Small level 1 has one ring and small level 2 has two, and the fault cases count on those
    // numbers. A field that makes the base content fail would blur all of them.
    Content()
    {
        small.dataMaps = {SmallLevel(1, {"1,-1"}), SmallLevel(2, {"1,1,-1", "0,1,-1,1"})};
        big.dataMaps = {BigLevel(1, {1, 2})};
        // Set by hand, because a ball stock of 0 is itself reported.
        big.dataMaps[0].bullet = 10;
        ConstellationValue group;
        group.id = 1;
        group.levelID = "1";
        groups.dataMaps = {group};
        // Both languages get the same ids. A text found in only one of them is reported as a
        // problem.
        for (int id : LevelContentChecker::CodeTextIds())
        {
            english.dataMaps.push_back({std::to_string(id), "text"});
            chinese.dataMaps.push_back({std::to_string(id), "文字"});
        }
    }
};

// The name becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores. The problem is a fragment to find in the report, not the full message.
struct FaultCase
{
    const char* name;
    std::function<void(Content&)> spoil;
    const char* problem;
};

// googletest finds this by argument lookup, so it has to stay in the namespace of FaultCase.
// Without it, a failure would print the parameter as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

// Plain TEST_F tests share this fixture with the parameterised one. They must not call GetParam(),
// which has no value outside a TEST_P test.
class LevelContentCheckerTest : public ::testing::TestWithParam<FaultCase>
{
protected:
    static LevelContentChecker::Result Check(const Content& content, bool withTexts = true)
    {
        ConfigControl& config = ConfigControl::instance();
        // ConfigControl is shared by the whole test program, so the level tables are replaced on
        // each call and a fault from the previous test cannot linger. Guide and daily rewards are
        // set to empty tables for the same reason.
        config.Use(content.small);
        config.Use(content.big);
        config.Use(content.groups);
        config.Use(GuideConfig());
        config.Use(DailyRewardConfig());
        engine::LogCapture quiet;
        // An empty optional stands for a language table that is not there, which is different from
        // a table without rows.
        return LevelContentChecker::Check(config, withTexts ? std::optional(content.english) : std::nullopt,
                                          withTexts ? std::optional(content.chinese) : std::nullopt);
    }

    static std::string All(const LevelContentChecker::Result& result)
    {
        std::string text;
        for (const std::string& problem : result.problems)
        {
            text += problem + "\n";
        }
        return text;
    }

    TableFolders folders;
};

TEST_F(LevelContentCheckerTest, SoundContentPasses)
{
    LevelContentChecker::Result result = Check(Content());
    EXPECT_TRUE(result.Ok()) << All(result);
    EXPECT_TRUE(result.skipped.empty());
}

TEST_F(LevelContentCheckerTest, TextCheckIsSkippedWithAReasonWhileTheLanguageTablesAreMissing)
{
    LevelContentChecker::Result result = Check(Content(), false);
    // A check that could not run is not a failure: Ok() stays true and the reason goes into
    // skipped.
    EXPECT_TRUE(result.Ok()) << All(result);
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_NE(result.skipped[0].find("not shipped"), std::string::npos) << result.skipped[0];
}

TEST_P(LevelContentCheckerTest, FindsTheFault)
{
    Content content;
    GetParam().spoil(content);
    LevelContentChecker::Result result = Check(content);
    // A search in the joined text, since one fault may cause further problems and their order does
    // not matter.
    EXPECT_NE(All(result).find(GetParam().problem), std::string::npos) << All(result);
}

// Joins count copies with commas, so "1" three times gives "1,1,1". A count of 0 gives an empty
// text.
std::string Repeat(const char* slot, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        text += (i > 0 ? "," : "") + std::string(slot);
    }
    return text;
}

// The number is a position and not an id: Stage(c, 0) is small level 1. It is not range-checked,
// and the base content has only 0 and 1.
CircleData& Stage(Content& c, int i)
{
    return c.small.dataMaps[static_cast<std::size_t>(i)];
}

// An expand entry reads stage:ring&ring, counted from 1. The big level has two stages and the
// second has two rings, so 2:1&2 is valid, 3:1&2 names a stage too many and 2:1&3 a ring too many.
// A case that indexes the texts, such as dataMaps[3], needs at least four text ids.
INSTANTIATE_TEST_SUITE_P(
    Faults, LevelContentCheckerTest,
    ::testing::Values(
        FaultCase{"UnreadableHitCount", [](Content& c) { Stage(c, 0).c_1_hit = "1,x"; }, "unreadable hit count"},
        FaultCase{"MissingRingText", [](Content& c) { Stage(c, 0).num = 2; }, "ring 2: no ring text"},
        FaultCase{"TooManyRings", [](Content& c) { Stage(c, 0).num = 6; }, "6 rings"},
        FaultCase{"TooManyRoundSlots", [](Content& c) { Stage(c, 0).c_1_hit = Repeat("1", 23); }, "at most 22"},
        FaultCase{"TooManyPolygonSides",
                  [](Content& c) {
                      // Shape 1 makes the ring a polygon, which has limits of its own. 100 sides
                      // clear the minimum of 8, so only the upper limit is broken.
                      Stage(c, 1).c_2_shape = 1;
                      Stage(c, 1).c_2_hit = Repeat("1", 100);
                  },
                  "at most"},
        FaultCase{"PolygonTooFewSides", [](Content& c) { Stage(c, 1).c_2_shape = 1; }, "at least 8"},
        FaultCase{"UnknownShape", [](Content& c) { Stage(c, 1).c_2_shape = 4; }, "shape 4"},
        FaultCase{"TiltedRing", [](Content& c) { Stage(c, 0).c_1_rotation_Y = 90; }, "rotation 90"},
        FaultCase{"NothingToBreak", [](Content& c) { Stage(c, 0).c_1_hit = "0,0,3:2"; }, "nothing to break"},
        FaultCase{"NestedRowMissing", [](Content& c) { Stage(c, 0).c_1_hit = "1,-1,3:99"; }, "nested small level 99 does not exist"},
        FaultCase{"TypeThreeIsNotANestedSlot", [](Content& c) { Stage(c, 0).c_1_hit = "1,-1,2:3"; }, "nested small level 0 does not exist"},
        FaultCase{"NestedLoop",
                  [](Content& c) {
                      // Level 1 nests 2 and level 2 nests 1, which closes the circle. The plain
                      // slots 1,-1 stay in front, because a ring with nothing but nested slots
                      // would also count as having nothing to break.
                      Stage(c, 0).c_1_hit = "1,-1,3:2";
                      Stage(c, 1).c_1_hit = "1,-1,3:1";
                  },
                  "leads back"},
        FaultCase{"DuplicateSmallLevel", [](Content& c) { Stage(c, 1).id = 1; }, "used twice"},
        FaultCase{"StageAfterAGap",
                  [](Content& c) {
                      // The second column is emptied and its stage moves to the third. Small level
                      // 2 exists, so the gap is what is wrong and not the row.
                      c.big.dataMaps[0].small_level_2 = 0;
                      c.big.dataMaps[0].small_level_3 = 2;
                  },
                  "stage 3 follows an empty stage column"},
        FaultCase{"NoStage", [](Content& c) { c.big.dataMaps[0].small_level_1 = 0; }, "no stage"},
        FaultCase{"StageRowMissing", [](Content& c) { c.big.dataMaps[0].small_level_2 = 5; }, "small level 5, which does not exist"},
        FaultCase{"NoBalls", [](Content& c) { c.big.dataMaps[0].bullet = 0; }, "ball stock of 0"},
        FaultCase{"BadCentre", [](Content& c) { c.big.dataMaps[0].center_type = 5; }, "centre type 5"},
        FaultCase{"VeerMissingStage", [](Content& c) { c.big.dataMaps[0].veer = "1,3"; }, "veer entry \"3\""},
        FaultCase{"ExpandMissingStage", [](Content& c) { c.big.dataMaps[0].expand = "3:1&2"; }, "names stage 3 of 2"},
        FaultCase{"ExpandMissingRing", [](Content& c) { c.big.dataMaps[0].expand = "2:1&3"; }, "rings 1 and 3 of a stage with 2"},
        FaultCase{"ExpandSameRing", [](Content& c) { c.big.dataMaps[0].expand = "2:2&2"; }, "rings 2 and 2"},
        FaultCase{"ExpandWithoutPair", [](Content& c) { c.big.dataMaps[0].expand = "2"; }, "not stage:ring&ring"},
        FaultCase{"ExpandStageTwice", [](Content& c) { c.big.dataMaps[0].expand = "2:1&2,2:2&1"; }, "named twice"},
        FaultCase{"ConstellationLevelMissing", [](Content& c) { c.groups.dataMaps[0].levelID = "1,7"; }, "big level 7, which does not exist"},
        FaultCase{"BonusLevelMissing", [](Content& c) { c.groups.dataMaps[0].specialLv = "9"; }, "specialLv names big level 9"},
        FaultCase{"ConstellationLevelNotANumber", [](Content& c) { c.groups.dataMaps[0].levelID = "1,a"; }, "not numbers"},
        FaultCase{"TooFewBonusLevels",
                  [](Content& c) {
                      // Level 1 is listed five times so that all entries exist. With no bonus
                      // levels named, the count of 0 for 5 is the fault.
                      c.groups.dataMaps[0].levelID = "1,1,1,1,1";
                  },
                  "0 bonus levels for 5 levels"},
        FaultCase{"UnearnableUnlock",
                  [](Content& c) {
                      // A copy, so the changes below leave the first constellation as it was. The
                      // new one adds no levels, and its four stars are more than the single big
                      // level before it can give.
                      ConstellationValue second = c.groups.dataMaps[0];
                      second.id = 2;
                      second.levelID = "";
                      second.unlockNum = 4;
                      c.groups.dataMaps.push_back(second);
                  },
                  "4 stars to unlock"},
        FaultCase{"TextMissingInEnglish", [](Content& c) { c.english.dataMaps.erase(c.english.dataMaps.begin()); }, "has no English text"},
        FaultCase{"TextEmptyInChinese", [](Content& c) { c.chinese.dataMaps[3].value = ""; }, "has no Chinese text"},
        FaultCase{"TextOnlyInOneLanguage", [](Content& c) { c.english.dataMaps.push_back({"9999", "extra"}); }, "no Chinese one"}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
