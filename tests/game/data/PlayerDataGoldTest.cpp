/*
 * Tests the player's gold balance and the rules that hand out gold centres, gold arcs, prop cubes,
 * free props and tutorial marks. The fixture replaces the random source of Save() with a hook that
 * returns scripted values and records the bounds of each draw, so tests can check both the outcome
 * and whether a draw took place at all. State is kept in KeyValueStore, which tests write directly
 * to set a starting point. Gold changes also pass to listeners and to the achievement tracker, and
 * these must agree with the stored balance.
 */
#include "game/data/SaveFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <set>

namespace
{
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

class PlayerDataGoldTest : public SaveFixture
{
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        UseConstants({{"GOLDARC_LEVEL", "5"}, {"GOLDARC_NUM", "2"}, {"PROPCUBE_LEVEL", "5"}, {"PROPCUBE_NUM", "1"}});
        UseAchievements({{"get", AchievementType::GoldGetNum, 1000000}, {"spend", AchievementType::GoldSpendNum, 1000000}});
        // The upper bound is exclusive, as with 0 to 20 for a chance of one in twenty. When the
        // script is empty the hook returns the lower bound, which counts as a hit for arcs and
        // cubes, so tests need to script only the other draws.
        Save().SetRandomRange([this](int min, int max) {
            draws.push_back({min, max});
            if (script.empty())
            {
                return min;
            }
            const int value = script.front();
            script.pop_front();
            return value;
        });
    }

    static int Progress(AchievementType type) { return Tracker().GetAchieveProgress(static_cast<int>(type)); }

    std::deque<int> script;
    std::vector<std::pair<int, int>> draws;
};

TEST_F(PlayerDataGoldTest, AChangeThatWouldLeaveTheBalanceNegativeIsRefused)
{
    struct Case
    {
        int change;
        bool isdelay;
        bool accepted;
        int balance;
        int got, spent; // achievement progress reported
    };
    // Spending down to exactly 0 is allowed, and a change of 0 is accepted and still raises the
    // event. INT_MIN has no positive counterpart in an int, so a check that negates the change
    // first would go wrong on it.
    const Case cases[] = {
        {-120, false, false, 100, 0, 0},
        {-100, false, true, 0, 0, 100},
        {0, false, true, 100, 0, 0},
        {50, true, true, 150, 50, 0},
        {INT_MIN, false, false, 100, 0, 0},
    };
    for (const Case& c : cases)
    {
        KeyValueStore::DeleteAll();
        KeyValueStore::SetInt("key_playergold", 100);
        // The tracker has to start over after the store is cleared, or progress from the previous
        // row would be added to this one.
        Tracker().Initialize();
        std::vector<std::pair<int, bool>> raised;
        auto connection = PlayerData::eventUpdateGold.Connect([&](int amount, bool delay) {
            raised.push_back({amount, delay});
            // Listeners may read the balance inside the event, so the new value must be in the
            // store before it is raised.
            EXPECT_EQ(KeyValueStore::GetInt("key_playergold", -1), c.balance) << "raised before the store was written";
        });
        EXPECT_EQ(Save().SetPlayerGold(c.change, c.isdelay), c.accepted) << c.change;
        EXPECT_EQ(Save().GetPlayerGold(), c.balance) << c.change;
        if (c.accepted)
        {
            ASSERT_EQ(raised.size(), 1u) << c.change;
            EXPECT_EQ(raised[0], std::make_pair(c.change, c.isdelay));
        }
        else
        {
            EXPECT_TRUE(raised.empty()) << c.change;
        }
        EXPECT_EQ(Progress(AchievementType::GoldGetNum), c.got) << c.change;
        EXPECT_EQ(Progress(AchievementType::GoldSpendNum), c.spent) << c.change;
    }
}

TEST_F(PlayerDataGoldTest, AGainPastTheLargestBalanceFillsItUp)
{
    KeyValueStore::SetInt("key_playergold", INT_MAX - 10);
    int raised = 0;
    auto connection = PlayerData::eventUpdateGold.Connect([&](int amount, bool) { raised = amount; });
    LogCapture log;
    EXPECT_TRUE(Save().SetPlayerGold(100, false));
    EXPECT_EQ(Save().GetPlayerGold(), INT_MAX);
    // Only 10 fits below INT_MAX, so the event and the achievement report 10 and not the requested
    // 100.
    EXPECT_EQ(raised, 10);
    EXPECT_EQ(Progress(AchievementType::GoldGetNum), 10);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Text();
}

TEST_F(PlayerDataGoldTest, ANegativeStoredBalanceReadsAsZero)
{
    KeyValueStore::SetInt("key_playergold", -40);
    LogCapture log;
    EXPECT_EQ(Save().GetPlayerGold(), 0);
    EXPECT_EQ(Save().GetPlayerGold(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "logged once, not at every read";
    // Changes count from the 0 that was read, not from the stored -40: spending 1 is refused, and
    // gaining 30 gives 30 instead of -10.
    EXPECT_FALSE(Save().SetPlayerGold(-1, false));
    EXPECT_TRUE(Save().SetPlayerGold(30, false));
    EXPECT_EQ(Save().GetPlayerGold(), 30);
}

TEST_F(PlayerDataGoldTest, AGoldCentrePaysOncePerBigLevel)
{
    EXPECT_TRUE(Save().IsGoldCenter(102));
    EXPECT_FALSE(Save().IsGoldCenter(101)); // no gold centre
    EXPECT_FALSE(Save().IsGoldCenter(999)); // not a big level
    // The mark is stored per big level, and from then on the centre no longer counts as gold.
    Save().SetGoldCenter(102);
    EXPECT_EQ(Save().GetGoldCenter(102), 1);
    EXPECT_FALSE(Save().IsGoldCenter(102));
}

TEST_F(PlayerDataGoldTest, GoldArcsComeOneInTwentyWhileTheQuotaOfTheBlockLasts)
{
    // levels 1 to 5 share 2 gold arcs, 6 to 10 two more, and what is not used carries over
    EXPECT_FALSE(Save().IsGoldArc(2));
    EXPECT_TRUE(draws.empty()) << "no draw below level 3";

    // A draw of 0 is a hit and the 5 is a miss. Each hit is counted inside IsGoldArc itself, so
    // merely asking can use up the quota.
    script = {5, 0, 0};
    EXPECT_FALSE(Save().IsGoldArc(3));
    EXPECT_TRUE(Save().IsGoldArc(3));
    EXPECT_TRUE(Save().IsGoldArc(3));
    EXPECT_EQ(Save().GetGoldArc(), 2);
    EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{0, 20}, {0, 20}, {0, 20}}));
    draws.clear();
    EXPECT_FALSE(Save().IsGoldArc(5));
    EXPECT_TRUE(draws.empty()) << "no draw once the quota is used";

    // The quota is 2 for each block begun, added up: 4 at levels 6 to 10 and 6 from level 11. With
    // 2 used before, levels 6 and 10 take the third and fourth, the next request is refused, and
    // level 11 takes the fifth.
    EXPECT_TRUE(Save().IsGoldArc(6));
    EXPECT_TRUE(Save().IsGoldArc(10));
    EXPECT_FALSE(Save().IsGoldArc(10));
    EXPECT_TRUE(Save().IsGoldArc(11));
    EXPECT_EQ(Save().GetGoldArc(), 5);
}

TEST_F(PlayerDataGoldTest, PropCubesAreDueByTheLastLevelOfTheirBlock)
{
    struct Step
    {
        int level;
        int shownBefore;
        std::deque<int> script;
        bool expected;
        std::vector<std::pair<int, int>> draws;
    };
    // The quota is one cube for each block of 5 begun, and what is left is the quota minus the
    // cubes shown. The ids to go are the block's last id minus the level. A draw below the number
    // left is a hit, and no draw is made once the cubes left are at least the ids to go, so at
    // level 13 the 2 left against 2 ids make the cube certain.
    const Step steps[] = {
        {2, 0, {}, false, {}},
        {3, 0, {1}, false, {{0, 2}}}, // 1 left, 2 ids to go: chance 1/2
        {3, 0, {0}, true, {{0, 2}}},
        {4, 0, {}, true, {}},         // 1 left, 1 id to go
        {5, 0, {}, true, {}},         // the block's last id
        {5, 1, {}, false, {}},        // the block's cube was shown
        {6, 1, {0}, true, {{0, 4}}},  // quota 2, 1 left, 4 ids to go
        {6, 1, {1}, false, {{0, 4}}},
        {10, 1, {}, true, {}},
        {12, 1, {2}, false, {{0, 3}}}, // 2 left of quota 3, 3 ids to go: chance 2/3
        {12, 1, {1}, true, {{0, 3}}},
        {13, 1, {}, true, {}},
    };
    for (const Step& step : steps)
    {
        // The count is read from the store at each call, so every step sets its own history and
        // the order of the rows does not matter.
        KeyValueStore::SetInt("key_propcubenum", step.shownBefore);
        script = step.script;
        draws.clear();
        EXPECT_EQ(Save().IsPropCube(step.level), step.expected) << step.level << " after " << step.shownBefore;
        EXPECT_EQ(draws, step.draws) << step.level << " after " << step.shownBefore;
        EXPECT_EQ(Save().GetPropCube(), step.shownBefore) << "asking counts nothing";
    }
}

TEST_F(PlayerDataGoldTest, ABlockSizeOfZeroGivesNoGoldArcsAndNoCubes)
{
    // The block size is a divisor in the quota, so zero has to be caught before any calculation or
    // draw; both calls log an error.
    UseConstants({{"GOLDARC_LEVEL", "0"}, {"GOLDARC_NUM", "2"}, {"PROPCUBE_LEVEL", "0"}, {"PROPCUBE_NUM", "1"}});
    LogCapture log;
    EXPECT_FALSE(Save().IsGoldArc(7));
    EXPECT_FALSE(Save().IsPropCube(7));
    EXPECT_TRUE(draws.empty());
    EXPECT_GE(log.Count(LogLevel::Error), 2) << log.Text();
}

TEST_F(PlayerDataGoldTest, EveryRunOfThreeCubesHoldsEachKindOnce)
{
    // the first entry of the bag each time: the bags are 7 gold 2 ball 1 replace, then what is left
    script = {0, 0, 0, 9};
    // Kinds already drawn in the current run leave the bag: 10 entries first, 3 once gold is gone,
    // and 1 once the ball is gone too.
    EXPECT_EQ(Save().GetCubePropType(), CubePropType::Gold);
    EXPECT_EQ(draws.back(), std::make_pair(0, 10));
    EXPECT_EQ(Save().GetCubePropType(), CubePropType::Bullet);
    EXPECT_EQ(draws.back(), std::make_pair(0, 3));
    EXPECT_EQ(Save().GetCubePropType(), CubePropType::PropReplace);
    EXPECT_EQ(draws.back(), std::make_pair(0, 1));
    // Drawn kinds are stored as numbers with a trailing comma. A full run stays stored until the
    // next draw, which starts a new list.
    EXPECT_EQ(KeyValueStore::GetString("key_propcubetype", ""), "0,1,2,");
    EXPECT_EQ(Save().GetCubePropType(), CubePropType::PropReplace); // a new run; the bag's last entry
    EXPECT_EQ(KeyValueStore::GetString("key_propcubetype", ""), "2,");
    // Drawing the kind is what raises the count of shown cubes; IsPropCube leaves it alone.
    EXPECT_EQ(Save().GetPropCube(), 4);

    // An empty function takes the scripted draws out, because the rule must hold whatever is
    // drawn.
    Save().SetRandomRange({});
    // The fourth draw left one kind stored. Without this deletion each group of three below would
    // span two runs and could hold a kind twice.
    KeyValueStore::DeleteKey("key_propcubetype");
    for (int run = 0; run < 20; ++run)
    {
        std::set<CubePropType> kinds;
        for (int i = 0; i < 3; ++i)
        {
            kinds.insert(Save().GetCubePropType());
        }
        EXPECT_EQ(kinds.size(), 3u) << "run " << run;
    }
}

TEST_F(PlayerDataGoldTest, AStoredCubeBagWithForeignEntriesStillDraws)
{
    KeyValueStore::SetString("key_propcubetype", "x,1,,7,");
    LogCapture log;
    // Entry 0 is gold whether or not the stored 1 has taken the balls out of the bag.
    script = {0};
    EXPECT_EQ(Save().GetCubePropType(), CubePropType::Gold);
    EXPECT_GT(log.Count(LogLevel::Warning), 0);
}

TEST_F(PlayerDataGoldTest, FreePropsAddUpAndNeverGoBelowZero)
{
    Save().SetFreeProp(3);
    Save().SetFreeProp(-1);
    EXPECT_EQ(Save().GetFreeProp(), 2);
    LogCapture log;
    // The argument is a change, not a new total. Taking 5 from 2 is not refused as with gold but
    // stops at 0 with a warning.
    Save().SetFreeProp(-5);
    EXPECT_EQ(Save().GetFreeProp(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(PlayerDataGoldTest, TutorialStepsAreDoneOnceStored)
{
    // Step 0 counts as done without anything stored, while the others need their own key, formed
    // from the step number.
    EXPECT_TRUE(Save().GetGuideState(0));
    EXPECT_FALSE(Save().GetGuideState(3));
    int told = 0;
    PlayerData::eventUpdateGuideState = [&] { ++told; };
    Save().SetGuideState(3);
    // The handler refers to a local variable and would outlive this test in the static member, so
    // it has to be removed here.
    PlayerData::eventUpdateGuideState = nullptr;
    EXPECT_TRUE(Save().GetGuideState(3));
    EXPECT_EQ(KeyValueStore::GetInt("key_guide3", 0), 1);
    EXPECT_EQ(told, 1);
    Save().SetGuideState(4); // nothing assigned: nothing to call
    EXPECT_TRUE(Save().GetGuideState(4));
}

} // namespace
