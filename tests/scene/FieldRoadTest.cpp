/*
 * Plays levels on the real field through FieldRun and checks the events, host calls and gold that
 * come of it. Each test gets a fresh field on an empty store, with a recording host in place of
 * the platform. FieldRun keeps event names in order of arrival, and the stage test proves the
 * order by comparing positions in that list. Play takes a level to its result in one call, while
 * Start and StepUntil serve the tests that must step in midway.
 */
#include "tools/levelcheck/FieldRun.h"

#include "data/AchieveManager.h"
#include "data/PlayerData.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/SingletonRegistry.h"
#include "platform/InlandSdkTools.h"
#include "platform/RecordingTransport.h"
#include "gameplay/CircleItem.h"
#include "support/EngineFixture.h"
#include "support/ShippedFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The real field from its template on the shipped tables, played as the in-game screen plays it.
class FieldRoadTest : public EngineFixture
{
protected:
    // The field is built last, once folders, store, host and guide steps are in place, so it finds
    // them ready from its first frame.
    void SetUp() override
    {
        EngineFixture::SetUp();
        folders_.Use();
        // The in-memory name keeps the tests from reading or writing a save on disk.
        ASSERT_TRUE(engine::KeyValueStore::Open(":memory:"));
        engine::KeyValueStore::DeleteAll();
        host = std::make_shared<RecordingTransport>();
        InlandSdkTools::SetTransport(host);
        AchieveManager::instance().Initialize();
        // This flag is static and not part of any one field, so it is cleared both here and in
        // TearDown to keep one test from passing it to the next.
        GameProp_Break::IsContinuous = false;
        for (int step = 1; step <= 20; ++step)
        {
            PlayerData::instance().SetGuideState(step);
        }
        run = std::make_unique<FieldRun>();
        ASSERT_TRUE(run->Built());
        Step(2);
    }

    void TearDown() override
    {
        // The field goes first, while the singletons, store and host it was built on still exist.
        // The registry is then reset before the store closes, and the folders are restored last.
        run.reset();
        GameProp_Break::IsContinuous = false;
        SingletonRegistry::ResetAll();
        engine::KeyValueStore::Close();
        InlandSdkTools::SetTransport(nullptr);
        EngineFixture::TearDown();
        folders_.Restore();
    }

    // Positions of the events named, in the order they came.
    std::vector<std::size_t> Where(const std::string& name) const
    {
        std::vector<std::size_t> at;
        const auto& events = run->Events();
        for (std::size_t i = 0; i < events.size(); ++i)
        {
            // Names must match whole, except that "break" stands for every event that starts with
            // "break:". "break-end" has no colon there and is not counted. With the events
            // progress, play:on, break:1, break:2, asking for "break" would give positions 2 and
            // 3.
            if (events[i] == name || (name == "break" && events[i].rfind("break:", 0) == 0))
            {
                at.push_back(i);
            }
        }
        return at;
    }

    std::shared_ptr<RecordingTransport> host;
    std::unique_ptr<FieldRun> run;

private:
    ShippedFolders folders_;
};

TEST_F(FieldRoadTest, BigLevelOneIsPlayedThroughEveryStageWithTheRoadsEventsInOrder)
{
    int paidBalls = 0;
    int skill = 0;
    engine::Connection balls = ArcItem::eventHitBullet.Connect([&](engine::SceneObject*, std::string) { ++paidBalls; });
    engine::Connection charge = ArcItem::eventAddSkill.Connect([&](int) { ++skill; });

    // Two scripted shots at arcs in every stage (at ball-paying arcs in the third), then at the centre.
    run->PreferArcs(2, [](const ArcItem& arc) { return NewGamePanel::CurLevelIdx != 2 || arc.IsColor(); });
    const FieldRun::Result result = run->Play(1, 600.0);
    ASSERT_TRUE(result.won) << result.reason;
    const int stages = run->StageCount();
    ASSERT_EQ(stages, 3);

    const std::vector<std::string> methods = host->Methods();
    const auto start = std::find(methods.begin(), methods.end(), "startLevel");
    // Both searches find the first call of that name, so the comparison of iterators below asks
    // which came earlier. If no CustomEvent was recorded this is end(), and the count check
    // further down fails.
    const auto firstEvent = std::find(methods.begin(), methods.end(), "CustomEvent");
    ASSERT_NE(start, methods.end());
    EXPECT_LT(start, firstEvent) << "the host hears of the start before any stage is built";
    ASSERT_EQ(host->CallsOf("CustomEvent").size(), static_cast<std::size_t>(stages)) << "one levelstart per stage";
    for (int s = 0; s < stages; ++s)
    {
        // Stages count from 0 in the argument: the three stages give levelstart_1_0,
        // levelstart_1_1 and levelstart_1_2.
        EXPECT_EQ(host->CallsOf("CustomEvent")[static_cast<std::size_t>(s)].args.at(0), HostArg(std::string("levelstart_1_") + std::to_string(s)));
    }

    const auto progress = Where("progress");
    const auto playOn = Where("play:on");
    const auto centre = Where("centre");
    const auto won = Where("stage-won");
    const auto breakEnd = Where("break-end");
    // The loop below indexes all five lists by stage, so their sizes are asserted first. A stage
    // that lacked one of these events would otherwise read past the end of a list.
    ASSERT_EQ(progress.size(), static_cast<std::size_t>(stages));
    ASSERT_EQ(playOn.size(), static_cast<std::size_t>(stages));
    ASSERT_EQ(centre.size(), static_cast<std::size_t>(stages));
    ASSERT_EQ(won.size(), static_cast<std::size_t>(stages));
    ASSERT_EQ(breakEnd.size(), static_cast<std::size_t>(stages));
    const auto breaks = Where("break");
    for (int s = 0; s < stages; ++s)
    {
        const auto i = static_cast<std::size_t>(s);
        EXPECT_LT(progress[i], playOn[i]) << "stage " << s << ": the label moves before play goes on";
        EXPECT_LT(playOn[i], centre[i]) << "stage " << s;
        EXPECT_LT(centre[i], won[i]) << "stage " << s;
        EXPECT_LT(won[i], breakEnd[i]) << "stage " << s << ": the centre break's clip ends after the win";
        // The last stage has no following one to compare with; without this test the index i + 1
        // would run past the list.
        if (s + 1 < stages)
        {
            EXPECT_LT(breakEnd[i], progress[i + 1]) << "the next stage is walked to after the clip";
        }
        // Only breaks between this stage's start of play and its own centre hit count, so arcs
        // broken in another stage cannot satisfy the check.
        EXPECT_TRUE(std::any_of(breaks.begin(), breaks.end(), [&](std::size_t b) { return b > playOn[i] && b < centre[i]; }))
            << "stage " << s << ": arcs broke on the way to the centre";
    }
    EXPECT_EQ(run->Events().back(), "won");
    EXPECT_GT(skill, 0) << "plain arcs charge the skill bar";
    EXPECT_GT(paidBalls, 0) << "the colour arcs of stage 3 pay balls";
    EXPECT_GT(result.stars, 0);
}

TEST_F(FieldRoadTest, GoldArcsPayGoldIntoTheSave)
{
    // The first level with gold arcs.
    int goldLevel = 0;
    // The level is looked up in the tables instead of being named, so the test follows the data
    // when levels are rearranged. The walk goes by row, then stage, then ring, and the first ring
    // whose hit string contains a 4 decides.
    for (const NewLevelValue& row : ConfigControl::instance().NewLevelConf().dataMaps)
    {
        // The row is const here, so AllLevel is called on a copy.
        NewLevelValue copy = row;
        for (const LevelData& stage : copy.AllLevel())
        {
            const CircleData* small = ConfigControl::instance().SmallLevelConf().GetValueById(stage.LevelID);
            // Rings count from 1 up to and including num. Once a level is found this loop no
            // longer runs for the row's remaining stages, and the break further down ends the
            // outer walk.
            for (int k = 1; small != nullptr && k <= small->num && goldLevel == 0; ++k)
            {
                // The result of Hit is tested before it is dereferenced, as a ring may have no hit
                // string.
                if (small->Hit(k) && small->Hit(k)->find('4') != std::string::npos)
                {
                    goldLevel = row.id;
                }
            }
        }
        if (goldLevel != 0)
        {
            break;
        }
    }
    ASSERT_NE(goldLevel, 0);
    run->PreferArcs(1, [](const ArcItem& arc) {
        // Accepts only gold arcs while some ring still has one, and any arc when the stage has
        // none or they are used up. It is worked out anew on each call because the set of gold
        // arcs shrinks as they are hit.
        bool stageHasGold = false;
        for (int k = 1; k < NewCircleControl::kSlotCount; ++k)
        {
            // Slots count from 1 and may be empty, so each ring is checked before it is asked for
            // its gold arcs.
            const CircleItem* ring = NewCircleControl::instance().GetCircleItem(k);
            stageHasGold = stageHasGold || (ring != nullptr && !ring->GetAll_Gold().empty());
        }
        return arc.IsGold() || !stageHasGold;
    });
    int goldHits = 0;
    engine::Connection gold = ArcItem::eventHitGold.Connect([&](engine::SceneObject*, std::string) { ++goldHits; });
    const int before = PlayerData::instance().GetPlayerGold();
    const FieldRun::Result result = run->Play(goldLevel, 900.0);
    EXPECT_TRUE(result.won) << "level " << goldLevel << ": " << result.reason;
    // Without a single hit the last check would compare 0 with 0 and prove nothing.
    ASSERT_GT(goldHits, 0);
    EXPECT_EQ(PlayerData::instance().GetPlayerGold() - before, goldHits * ConstData::GOLD_ARC());
}

TEST_F(FieldRoadTest, RunningOutOfBallsEndsTheAttemptExactlyOnce)
{
    int gameOvers = 0;
    engine::Connection link = C3PlayerControl::eventGameOver.Connect([&] { ++gameOvers; });
    ASSERT_TRUE(run->Start(1));
    ASSERT_TRUE(FieldRun::StepUntil([] { return NewCircleControl::IsGamePlay(); }, 10.0));
    C3PlayerControl& launcher = C3PlayerControl::instance();
    // With an argument CurBallNum sets the stock, without one it reads it. The stock is cut only
    // after play is live, so the start of the level cannot replace it.
    launcher.CurBallNum(2);
    // Every shot at an arc, so no ball reaches the centre.
    run->PreferArcs(100, [](const ArcItem&) { return true; });
    ASSERT_TRUE(FieldRun::StepUntil(
        [&] {
            // The condition drives the play as well as testing for the end: on each pass the run
            // may act before the counter is looked at.
            run->Think();
            return gameOvers > 0;
        },
        20.0));
    EXPECT_EQ(launcher.CurBallNum(), 0);
    EXPECT_FALSE(run->Shoot()) << "nothing left to fire";
    EXPECT_EQ(run->GetState(), FieldRun::State::Lost);
    // Four more seconds at 60 steps a second. A second game-over event in that time would raise
    // the count to 2.
    FieldRun::Step(240);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(NewCircleControl::IsGamePlay());
}

// The level checker's simulated players on the first level with unbreakable arcs: each plays through
// the fire button, the seeded ones repeat, and only the blind one throws balls at what does not break.
TEST_F(FieldRoadTest, SimulatedPlayersAimAsTheyShouldAndRepeatFromASeed)
{
    const int level = 3;
    PlayerOptions human;
    human.kind = PlayerOptions::Kind::Human;
    PlayerOptions blind;
    blind.kind = PlayerOptions::Kind::Blind;
    blind.period = 0.15;

    // Default options give the oracle, whose misses and time are the yardstick for the other
    // players.
    run->UsePlayer(PlayerOptions(), 1);
    const FieldRun::Result oracle = run->Play(level, 300.0);
    ASSERT_TRUE(oracle.won) << oracle.reason;

    run->UsePlayer(human, 7);
    const FieldRun::Result first = run->Play(level, 300.0);
    // The player is set again with the same seed so that its random choices start over; otherwise
    // the second run could carry on from where the first one stopped.
    run->UsePlayer(human, 7);
    const FieldRun::Result again = run->Play(level, 300.0);
    run->UsePlayer(human, 8);
    const FieldRun::Result other = run->Play(level, 300.0);
    EXPECT_TRUE(first.won) << first.reason;
    EXPECT_LE(first.missed, oracle.missed + 1) << "the human aims by the oracle's rule";
    EXPECT_EQ(first.ballsUsed, again.ballsUsed);
    // Compared exactly and without a tolerance, since a repeated game must end on the very same
    // frame.
    EXPECT_EQ(first.seconds, again.seconds) << "one seed, one game";
    EXPECT_NE(first.seconds, other.seconds) << "another seed presses at other moments";
    EXPECT_GT(first.seconds, oracle.seconds) << "a reaction delay before every shot";

    run->UsePlayer(blind, 1);
    const FieldRun::Result spam = run->Play(level, 300.0);
    // The blind run is not required to win. It only has to waste at least four more balls than the
    // oracle and take less time than the human.
    EXPECT_GT(spam.missed, oracle.missed + 3) << "a blind player hits unbreakable arcs";
    EXPECT_LT(spam.seconds, first.seconds) << "it does not wait for the rings";
}

TEST_F(FieldRoadTest, LeavingMidStageBuildsNothingLate)
{
    ASSERT_TRUE(run->Start(2));
    ASSERT_TRUE(FieldRun::StepUntil([] { return NewCircleControl::IsGamePlay(); }, 10.0));
    NewCircleControl::instance().ClearAll();
    NewCircleControl::instance().SetGamePlay(false);
    // Cleared after the field is emptied and play is switched off, so what was recorded before
    // does not count. The next 300 frames, five seconds, give a stage build that was still waiting
    // time to show itself.
    run->ClearEvents();
    FieldRun::Step(300);
    EXPECT_TRUE(run->Events().empty()) << "no stage opens after the field was cleared";
    EXPECT_FALSE(NewCircleControl::IsGamePlay());
}
} // namespace
