/*
 * Checks how ring texts such as "1,3:11" turn into slots, and how those slots are written back,
 * counted, scored and nested in rows. A case gives the input with the exact slots, counts, speeds
 * or number of error lines it must yield. The counting and nesting tests first load small tables
 * into the shared ConfigControl instance, because rows look up their nested rows and points there.
 * Where error lines are counted, a LogCapture is opened before the call under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/ConfigControl.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "gameplay/LevelData.h"
#include "gameplay/OneCircleData.h"
#include "gameplay/RingText.h"
#include "support/TableFolders.h"

namespace
{
using A = ArcTypeEnum;

struct ParseCase
{
    const char* text;
    std::vector<ArcItemData> entries;
    // Unreadable hit counts in the text. Each one leaves a slot with count 0 and logs one error
    // line, so the same number is checked in both places.
    int errors;
    // True for a text that is a single "-1"; "-1,-1" is a ring with two gaps and counts as
    // present.
    bool isNull;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of ParseCase; a
// failed case then shows its text.
void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class RingTextParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(RingTextParseTest, ParsesSlotsAndReportsUnreadableHitCounts)
{
    const ParseCase& c = GetParam();
    engine::LogCapture log;
    OneCircleData ring(30.0f, 1.0f, c.text, 0, 0, 17, 2);
    EXPECT_EQ(ring.HitState, c.entries);
    EXPECT_EQ(ring.ParseErrors(), c.errors);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors) << log.Text();
    if (c.errors > 0)
    {
        EXPECT_TRUE(log.Contains("level17 - 2 - hitNum无法转换int  ==")) << log.Text();
    }
    EXPECT_EQ(ring.IsNull(), c.isNull);
}

TEST_P(RingTextParseTest, WrittenTextReadsBackToTheSameSlots)
{
    const ParseCase& c = GetParam();
    engine::LogCapture quiet;
    std::vector<ArcItemData> entries = RingText::Parse(c.text, 1, 0);
    std::string written = RingText::Write(entries);
    // Starts at -1 so that the check for 0 also proves that Parse writes the count when nothing
    // went wrong.
    int errors = -1;
    EXPECT_EQ(RingText::Parse(written, 1, 0, &errors), entries) << written;
    EXPECT_EQ(errors, 0);
}

// A first part of 3 followed by a number opens a nested slot: "3:105" keeps 105 as level id and a
// hit count of 0, while "2:3" is a Level slot with count 2 and id 0, and a plain "3" is three
// hits. Blanks, a plus sign and a third part do no harm: " +2 : 1 :9" reads as count 2, type
// Alpha. An unreadable type falls back to Nomal without an error, an unknown type 7 is kept, and
// 99999999999 does not fit an int and counts as unreadable.
INSTANTIATE_TEST_SUITE_P(
    Texts, RingTextParseTest,
    ::testing::Values(
        ParseCase{"1", {{1, A::Nomal, 0}}, 0, false},
        ParseCase{"-1", {{-1, A::Nomal, 0}}, 0, true},
        ParseCase{"", {{0, A::Nomal, 0}}, 1, false},
        ParseCase{"1,,1", {{1, A::Nomal, 0}, {0, A::Nomal, 0}, {1, A::Nomal, 0}}, 1, false},
        ParseCase{"3", {{3, A::Nomal, 0}}, 0, false},
        ParseCase{"3:0", {{0, A::Level, 0}}, 0, false},
        ParseCase{"2:3", {{2, A::Level, 0}}, 0, false},
        ParseCase{"x", {{0, A::Nomal, 0}}, 1, false},
        ParseCase{"1:x", {{1, A::Nomal, 0}}, 0, false},
        ParseCase{"x:3", {{0, A::Level, 0}}, 1, false},
        ParseCase{"1,1,0,-1", {{1, A::Nomal, 0}, {1, A::Nomal, 0}, {0, A::Nomal, 0}, {-1, A::Nomal, 0}}, 0, false},
        ParseCase{"2:2,1:1,3:105", {{2, A::Color, 0}, {1, A::Alpha, 0}, {0, A::Level, 105}}, 0, false},
        ParseCase{" +2 : 1 :9,-1", {{2, A::Alpha, 0}, {-1, A::Nomal, 0}}, 0, false},
        ParseCase{"1:7", {{1, static_cast<A>(7), 0}}, 0, false},
        ParseCase{"-1,-1", {{-1, A::Nomal, 0}, {-1, A::Nomal, 0}}, 0, false},
        ParseCase{"99999999999", {{0, A::Nomal, 0}}, 1, false}));

class RingCountTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScoreConfig scores;
        // Points differ per row so that a wrong lookup would show: a total of 30 for three arcs
        // fits only row 1 with its 10 points.
        scores.dataMaps = {{0, 100, 0.0f}, {1, 10, 0.0f}, {2, 20, 0.0f}};
        ConfigControl::instance().Use(scores);
        SmallLevelConfig levels;
        levels.dataMaps = {Row(10, {"1,3:11"}), Row(11, {"1,1"}),    Row(20, {"1,3:21"}), Row(21, {"1,3:20"}),
                           Row(30, {"3:30"}),   Row(40, {"1,3:99"}), Row(50, {"1", "3:11,0"})};
        ConfigControl::instance().Use(levels);
    }

    static CircleData Row(int id, std::vector<std::string> texts)
    {
        CircleData row;
        row.id = id;
        row.num = static_cast<int>(texts.size());
        for (std::size_t k = 0; k < texts.size(); ++k)
        {
            row.Hit(static_cast<int>(k) + 1) = texts[k];
        }
        return row;
    }

    TableFolders folders;
};

TEST_F(RingCountTest, CountsOnlyArcsThatCanBreak)
{
    // The plain 0 and the -1 do not count, but 0:2 does because its type is Color: 1, 2:2 and 0:2
    // make 3, and 7 points each make 21.
    OneCircleData ring(0.0f, 1.0f, "0,1,2:2,0:2,-1", 0, 0, 1, 0);
    EXPECT_EQ(ring.GetCanHitNum(), 3);
    EXPECT_EQ(ring.GetCanHitNum_Score(7), 21);
    struct Case
    {
        const char* text;
        int count;
    };
    for (const Case& c : {Case{"1:1,0:1,-1:1", 1}, Case{"-1:2,0:2,3", 2}, Case{"4,5,1:9", 2}, Case{"-1", 0}})
    {
        EXPECT_EQ(OneCircleData(0.0f, 1.0f, c.text, 0, 0, 1, 0).GetCanHitNum(), c.count) << c.text;
    }
}

TEST_F(RingCountTest, NestedSlotsAddTheirRowAndLoopsOrMissingRowsAddNothing)
{
    struct Case
    {
        int row;
        int count;
        int score;
        int errors;
    };
    SmallLevelConfig& levels = ConfigControl::instance().SmallLevelConf();
    // Row 10 has one arc of its own and two from row 11, so 3 arcs and 30 points. Row 20 keeps
    // just its own arc, since row 21 would lead back to it; row 30 holds nothing but a slot to
    // itself and ends at 0.
    for (const Case& c : {Case{10, 3, 30, 0}, Case{20, 1, 10, 1}, Case{30, 0, 0, 1}, Case{40, 1, 10, 1}, Case{50, 3, 30, 0}})
    {
        engine::LogCapture log;
        const CircleData* row = levels.GetValueById(c.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetCanHitNum(), c.count) << c.row;
        EXPECT_EQ(row->GetAllScore(), c.score) << c.row;
        // GetCanHitNum and GetAllScore each log the refused slot, hence twice the number.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2 * c.errors) << log.Text();
    }
    EXPECT_EQ(levels.GetNestedValue(10, 11), levels.GetValueById(11));
    EXPECT_EQ(levels.GetNestedValue(20, 21), nullptr);
}

namespace
{
// The stages a row builds, walked as the field walks nested slots: itself and, for every slot the
// table lets it open, what that row builds. The deepest level reached goes to depth.
int BuiltStages(const SmallLevelConfig& levels, const CircleData& row, int level, int& depth)
{
    depth = std::max(depth, level);
    int stages = 1;
    for (const OneCircleData& ring : row.AllCircle())
    {
        for (const ArcItemData& arc : ring.HitState)
        {
            if (arc.arcType == ArcTypeEnum::Level)
            {
                // The table decides where to stop: a null result for a loop, a missing row or an
                // exceeded limit ends this branch. The walk has no limit of its own and would not
                // return from a loop that the table let through.
                if (const CircleData* nested = levels.GetNestedValue(row.id, arc.levelId))
                {
                    stages += BuiltStages(levels, *nested, level + 1, depth);
                }
            }
        }
    }
    return stages;
}
} // namespace

// Hostile nesting: a fan-out that doubles at every row, a long chain, and nesting within the limits
// as the shipped levels have it.
TEST_F(RingCountTest, NestingStopsAtTheLimitsWithALineAndBuildsTheRest)
{
    struct Case
    {
        const char* name;
        int rows;
        const char* slots; // the nested slots of row k, "{0}" standing for row k + 1
        int stages;
        int depth;
        const char* line;
    };
    // The first fan-out stops after 1 + 2 + 4 = 7 stages on three levels. The wide one would need
    // 1 + 5 + 25 = 31 stages, so row 1 opens none of its slots and just itself remains. The last
    // case has two rows but 3 stages, because a row reached through two slots is built twice.
    const Case cases[] = {
        {"FanOutOfEleven", 11, "3:{0},3:{0}", 7, 3, "more than 4 deep"},
        {"WideFanOut", 3, "3:{0},3:{0},3:{0},3:{0},3:{0}", 1, 1, "would build more than 16 stages"},
        {"ChainOf300", 300, "1,3:{0}", 4, 4, "more than 4 deep"},
        {"ShippedShape", 2, "1,3:{0},3:{0}", 3, 2, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SmallLevelConfig levels;
        for (int k = 1; k <= c.rows; ++k)
        {
            const std::string next = std::to_string(k + 1);
            levels.dataMaps.push_back(Row(k, {k < c.rows ? engine::Format(c.slots, next) : std::string("1,1")}));
        }
        ConfigControl::instance().Use(levels);
        const SmallLevelConfig& used = ConfigControl::instance().SmallLevelConf();
        engine::LogCapture log;
        int depth = 0;
        EXPECT_EQ(BuiltStages(used, *used.GetValueById(1), 1, depth), c.stages);
        EXPECT_EQ(depth, c.depth);
        EXPECT_LE(c.stages, SmallLevelConfig::kMaxStagesPerStage);
        if (c.line != nullptr)
        {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line)) << log.Text();
        }
        else
        {
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text();
        }
    }
}

TEST_F(RingCountTest, MissingScoreRowScoresZeroWithAnErrorLine)
{
    ScoreConfig scores;
    scores.dataMaps = {{0, 100, 0.0f}};
    ConfigControl::instance().Use(scores);
    engine::LogCapture log;
    // Row 11 has two arcs that can break, so the 0 comes from the missing points and not from an
    // empty count.
    EXPECT_EQ(ConfigControl::instance().SmallLevelConf().GetValueById(11)->GetAllScore(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ScoreConfig has no row 1")) << log.Text();
}

struct SpeedCase
{
    const char* name;
    std::vector<float> speeds;
    std::vector<std::string> texts;
    std::vector<float> expected;
};

class RingSpeedTest : public ::testing::TestWithParam<SpeedCase>
{
};

// The first ring keeps its sign. Each later ring that is not empty keeps the size of its speed but
// takes the sign opposite to the last non-empty ring, whatever sign it was given.
TEST_P(RingSpeedTest, EveryNonEmptyRingTurnsAgainstThePreviousOne)
{
    const SpeedCase& c = GetParam();
    CircleData row;
    row.num = static_cast<int>(c.speeds.size());
    for (int k = 1; k <= row.num; ++k)
    {
        row.RingSpeed(k) = c.speeds[static_cast<std::size_t>(k - 1)];
        row.Hit(k) = c.texts[static_cast<std::size_t>(k - 1)];
    }
    std::vector<float> speeds;
    for (const OneCircleData& ring : row.AllCircle())
    {
        speeds.push_back(ring.Speed);
    }
    EXPECT_EQ(speeds, c.expected);
}

// An empty middle ring keeps its 40 and is skipped in the alternation, so 30 is followed by -50. A
// first speed of 0 counts as positive, so the next is -40. Two gaps are not an empty ring, so that
// one does turn, to -20.
INSTANTIATE_TEST_SUITE_P(Rows, RingSpeedTest,
                         ::testing::Values(SpeedCase{"Plain", {30, 40, -50}, {"1", "1", "1"}, {30, -40, 50}},
                                           SpeedCase{"EmptyMiddle", {30, 40, -50}, {"1", "-1", "1"}, {30, 40, -50}},
                                           SpeedCase{"NegativeFirst", {-30, -40, -50}, {"1", "1", "1"}, {-30, 40, -50}},
                                           SpeedCase{"ZeroFirst", {0, 40, 50}, {"1", "1", "1"}, {0, -40, 50}},
                                           SpeedCase{"TwoGapsIsARing", {10, 20, 30}, {"1", "-1,-1", "1"}, {10, -20, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CircleDataTest, RingCountOutsideOneToFiveAndMissingTextsAreClampedWithAnErrorLine)
{
    struct Case
    {
        int num;
        bool secondText;
        std::size_t rings;
        bool secondEmpty;
    };
    for (const Case& c : {Case{0, true, 0, false}, Case{-3, true, 0, false}, Case{7, true, 5, false}, Case{2, false, 2, true}})
    {
        CircleData row;
        row.id = 8;
        row.num = c.num;
        for (int k = 1; k <= CircleData::kMaxRings; ++k)
        {
            if (k != 2 || c.secondText)
            {
                row.Hit(k) = "1,0";
            }
        }
        engine::LogCapture log;
        EXPECT_EQ(row.AllCircle().size(), c.rings) << c.num;
        // Has to be read after a single AllCircle call; the further call below may log lines of
        // its own.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Text();
        if (c.rings >= 2)
        {
            EXPECT_EQ(row.AllCircle()[1].IsNull(), c.secondEmpty);
        }
    }
}

TEST(LevelDataTest, TakesVeerAndExpandFromTheBigLevelsLists)
{
    struct Case
    {
        int idx;
        const char* expand;
        bool isVeer;
        bool isExpand;
        int smallIdx;
        int bigIdx;
        int errors;
    };
    const std::vector<int> veer{2, 4};
    // Being listed under idx is enough to set IsExpand, even for "4", which lacks a second number
    // and leaves both indices at 0 with an error. In "x&2&5" the unreadable first part gives 0
    // without an error, and the third part is ignored.
    for (const Case& c : {Case{1, "1&3", false, true, 1, 3, 0}, Case{2, "4", true, true, 0, 0, 1},
                          Case{4, nullptr, true, false, 0, 0, 0}, Case{3, "x&2&5", false, true, 0, 2, 0}})
    {
        std::map<int, std::string> expand;
        if (c.expand != nullptr)
        {
            expand[c.idx] = c.expand;
        }
        engine::LogCapture log;
        LevelData stage(c.idx, 12, veer, expand, CenterTypeEnum::Cube);
        EXPECT_EQ(stage.LevelID, 12);
        EXPECT_EQ(stage.CenterType, CenterTypeEnum::Cube);
        EXPECT_EQ(stage.IsVeer, c.isVeer) << c.idx;
        EXPECT_EQ(stage.IsExpand, c.isExpand) << c.idx;
        EXPECT_EQ(stage.SmallIdx, c.smallIdx) << c.idx;
        EXPECT_EQ(stage.BigIdx, c.bigIdx) << c.idx;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors) << log.Text();
        if (c.errors > 0)
        {
            EXPECT_TRUE(log.Contains("扩张数据错误"));
        }
    }
}
} // namespace

namespace
{
TEST(RingTextWriteTest, WritesHitCountAndTypeOfEverySlot)
{
    struct Case
    {
        const char* text;
        const char* written;
    };
    // A plain 3 is written without its type, because "3:0" would be read back as a nested slot
    // with level id 0.
    for (const Case& c : {Case{"1,1,0,-1", "1:0,1:0,0:0,-1:0"}, Case{"2:2,1:1,3:105", "2:2,1:1,3:105"}, Case{"3,2:3", "3,2:3"}})
    {
        EXPECT_EQ(OneCircleData(0.0f, 1.0f, c.text, 0, 0, 1, 0).GetHitData(), c.written);
    }
}
} // namespace
