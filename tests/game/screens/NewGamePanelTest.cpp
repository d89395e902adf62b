/*
 * Starts level 1 through the home screen, then forces wins, losses and video callbacks to check
 * how the in-game panel handles stages, pauses, revives, ads and bonus levels. StartLevelOne waits
 * until play is on; after that the tests raise events and change the singletons directly instead
 * of shooting balls. The panel keeps its stage, bonus and revive state in static members, which
 * the bonus cases set by hand. Tests that need ads give the host its answers before the level
 * starts.
 */
#include "scene/ScreensSceneFixture.h"

#include "data/PlayerLevelValue.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/CenterItem.h"
#include "gameplay/NewCircleControl.h"
#include "platform/GameADManager.h"
#include "screens/StorePanel.h"

#include <optional>

namespace
{
const std::string kGame = "PanelParent/NewGamePanel";
const std::string kFail = kGame + "/Fail";
const std::string kRevive = kFail + "/Panel/BtnRevive/Button";

// The in-game screen in the shipped scene, with big level 1 started from home and play on.
class NewGamePanelTest : public ScreensSceneFixture
{
protected:
    void StartLevelOne()
    {
        ReachHome();
        Tap("PanelParent/HomePanel/BtnPlay");
        ASSERT_TRUE(RunUntil([] { return NewCircleControl::IsGamePlay(); }, 10.0)) << "level 1 never went live";
        panel = UIPanelManager::instance().GetPanel<NewGamePanel>(PanelName::NewGamePanel);
        ASSERT_NE(panel, nullptr);
    }

    // Rewarded videos are on, as on a device with the ad switches set.
    void AdsOn()
    {
        host->Answer("includeAD", true);
        host->Answer("showState", true);
        host->Answer("isReadyRewardVideo", true);
    }

    // The stock is used up with no ball in flight.
    static void OutOfBalls()
    {
        // With no ball in flight and the stock at 0 the attempt is lost, but the fail view comes
        // only after a while, so the tests wait for it with RunUntil.
        C3PlayerControl& launcher = C3PlayerControl::instance();
        launcher.ResetAllBallState(false);
        launcher.CurBallNum(0);
        launcher.UpdateBulletNum(0);
    }

    NewGamePanel* panel = nullptr;
};

// The first event moves the stage index to 1 in spite of the pause and turns PlayOn off; the
// second must not take it to 2.
TEST_F(NewGamePanelTest, AStageWonWhileTheSettingsPauseTheGameStillCounts)
{
    StartLevelOne();
    NewCircleControl::instance().SetPauseSource(NewCircleControl::PauseSource::Setting, true);
    CenterItem::eventGameOver.Raise();
    EXPECT_EQ(NewGamePanel::CurLevelIdx, 1);
    EXPECT_FALSE(panel->PlayOn());
    // A second contact after play went off changes nothing.
    CenterItem::eventGameOver.Raise();
    EXPECT_EQ(NewGamePanel::CurLevelIdx, 1);
}

// Only the store's pause event is raised; the test does not open the store itself. A loss under
// that pause is held back until the event ends it, and by then the host has been told of the
// failure once.
TEST_F(NewGamePanelTest, OutOfBallsWhileTheStoreIsOpenShowsTheFailViewWhenItCloses)
{
    StartLevelOne();
    StorePanel::eventGamePause.Raise(true);
    OutOfBalls();
    Step(120);
    EXPECT_FALSE(Shown(kFail)) << "the fail view came under the open store";

    StorePanel::eventGamePause.Raise(false);
    ASSERT_TRUE(RunUntil([] { return Shown(kFail); }, 3.0)) << "the attempt hung after the store closed";
    EXPECT_EQ(host->CountOf("failLevel"), 1u);
}

// Pauses are kept per source: the revive removes the fail view's own, but the one set for the
// settings keeps the game paused until it is lifted too.
TEST_F(NewGamePanelTest, TheFailViewsPauseStaysWhileTheSettingsAreOpenAfterARevive)
{
    AdsOn();
    StartLevelOne();
    OutOfBalls();
    ASSERT_TRUE(RunUntil([] { return Shown(kFail); }, 3.0));
    NewCircleControl& control = NewCircleControl::instance();
    control.SetPauseSource(NewCircleControl::PauseSource::Setting, true);
    Tap(kRevive);
    // The argument tells which screen's video was completed, not how it ended: "failed" stands for
    // the fail view, and the next test shows it paying out the balls.
    GameADManager::eventAwardVideoCallBack.Raise("failed");
    Step(60);
    EXPECT_FALSE(Shown(kFail));
    EXPECT_TRUE(NewCircleControl::IsPause()) << "clearing the fail view lifted the settings' pause";
    control.SetPauseSource(NewCircleControl::PauseSource::Setting, false);
    EXPECT_TRUE(NewCircleControl::IsGamePlay());
}

TEST_F(NewGamePanelTest, OneReviveAttemptPaysFiveBallsOnceWhateverTheVideoCallbacksSay)
{
    AdsOn();
    StartLevelOne();
    OutOfBalls();
    ASSERT_TRUE(RunUntil([] { return Shown(kFail); }, 3.0));
    ASSERT_TRUE(Shown(kRevive)) << "the revive was not offered";

    // A completion nobody asked for, and one of another screen, grant nothing.
    GameADManager::eventAwardVideoCallBack.Raise("failed");
    Tap(kRevive);
    GameADManager::eventAwardVideoCallBack.Raise("shop");
    Step(60);
    EXPECT_TRUE(Shown(kFail));
    EXPECT_EQ(C3PlayerControl::instance().GetBallNum(), 0);

    // The first callback completes the request and pays 5 balls; the repeat must add nothing, so
    // the stock ends at 5 and not 10.
    GameADManager::eventAwardVideoCallBack.Raise("failed");
    GameADManager::eventAwardVideoCallBack.Raise("failed");
    Step(60);
    EXPECT_FALSE(Shown(kFail));
    EXPECT_TRUE(NewCircleControl::IsGamePlay());
    EXPECT_EQ(C3PlayerControl::instance().GetBallNum(), 5);
    EXPECT_EQ(NewGamePanel::failedReviveCount, 1);

    // The second loss of the attempt offers no revive.
    OutOfBalls();
    ASSERT_TRUE(RunUntil([] { return Shown(kFail); }, 3.0));
    EXPECT_FALSE(Shown(kRevive));
    EXPECT_TRUE(Shown(kFail + "/Panel/Tip"));
    EXPECT_EQ(host->CountOf("failLevel"), 2u);
}

TEST_F(NewGamePanelTest, TheEndInterstitialComesHalfASecondAfterEverySecondLevelEnd)
{
    AdsOn();
    StartLevelOne();
    // Counts the interstitials whose first argument is "end", so those called for other occasions
    // stay out of the total.
    auto interstitials = [this] {
        std::size_t count = 0;
        for (const auto& call : host->CallsOf("loadAndShowInterstitialVideoAd"))
        {
            count += !call.args.empty() && call.args.front() == HostArg(std::string("end")) ? 1 : 0;
        }
        return count;
    };
    const std::size_t before = interstitials();
    for (int end = 1; end <= 4; ++end)
    {
        OutOfBalls();
        ASSERT_TRUE(RunUntil([] { return Shown(kFail); }, 3.0)) << "level end " << end;
        Step(20);
        // Integer division gives the rule: for ends 1 to 4 the added total is 0, 0, 1, 1 before
        // the half second and 0, 1, 1, 2 after it.
        EXPECT_EQ(interstitials(), before + static_cast<std::size_t>((end - 1) / 2)) << "before 0.5 s, end " << end;
        Step(20);
        EXPECT_EQ(interstitials(), before + static_cast<std::size_t>(end / 2)) << "after 0.5 s, end " << end;
        Tap(kFail + "/Panel/BtnRestart");
        ASSERT_TRUE(RunUntil([] { return NewCircleControl::IsGamePlay(); }, 10.0));
    }
}

struct BonusCase
{
    const char* name;
    int levelIdx;        // 0-based position in constellation 1
    bool passedBefore;   // the level was won in an earlier run
    bool playingBonus;   // the level being won is the bonus level itself
    bool armed;
    // Which bonus is due: position 4 gives 0, 9 gives 1 and 14 gives 2, that is (position + 1) / 5
    // - 1. It is compared only when a bonus is armed.
    int specialIdx;
    bool stored;
};

class BonusRuleTest : public NewGamePanelTest, public ::testing::WithParamInterface<BonusCase>
{
};

TEST_P(BonusRuleTest, AFirstClearOfEveryFifthLevelArmsTheBonusAndTheBonusStoresNothing)
{
    const BonusCase c = GetParam();
    StartLevelOne();
    PlayerData& save = PlayerData::instance();
    const int constellation = save.GetLastConstellationID();
    // Wins the levels before the tested one, and that one too when it was passed before: positions
    // 0 to 3 for a first clear of the fifth level, 0 to 4 when it is played again. The score of 50
    // leaves 777 a new best.
    for (int idx = 0; idx < c.levelIdx + (c.passedBefore ? 1 : 0); ++idx)
    {
        save.SetFinishedLevel(constellation, idx, 1000, 50, 1);
    }
    save.last_levelidx = c.levelIdx;
    NewGamePanel::IsSpecial = c.playingBonus;
    NewGamePanel::IsSpecialPlaying = c.playingBonus;
    // Taken before the result is saved, as the pass check below needs the earlier state: the bonus
    // case stores nothing, yet its level stays passed from before.
    const std::optional<PlayerLevelValue> before = save.GetLevelState(constellation, c.levelIdx);
    ASSERT_TRUE(before);

    panel->SaveLevelData(777);

    EXPECT_EQ(NewGamePanel::IsSpecial, c.armed);
    EXPECT_FALSE(NewGamePanel::IsSpecialPlaying);
    if (c.armed)
    {
        EXPECT_EQ(NewGamePanel::SpecialIdx, c.specialIdx);
    }
    const std::optional<PlayerLevelValue> after = save.GetLevelState(constellation, c.levelIdx);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->maxscore == 777, c.stored);
    EXPECT_EQ(after->IsPass(), c.stored || before->IsPass());
}

INSTANTIATE_TEST_SUITE_P(Cases, BonusRuleTest,
                         ::testing::Values(BonusCase{"FifthFirstClear", 4, false, false, true, 0, true},
                                           BonusCase{"TenthFirstClear", 9, false, false, true, 1, true},
                                           BonusCase{"FifteenthFirstClear", 14, false, false, true, 2, true},
                                           BonusCase{"FifthAgain", 4, true, false, false, 0, true},
                                           BonusCase{"FourthFirstClear", 3, false, false, false, 0, true},
                                           BonusCase{"BonusLevelWon", 4, true, true, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saving position 4 as a first clear arms the bonus, and going home drops it. Position 5 is then
// won as an ordinary level, and its 400 has to reach the save.
TEST_F(NewGamePanelTest, LeavingWhileABonusIsDueLetsTheNextLevelStoreItsResult)
{
    StartLevelOne();
    PlayerData& save = PlayerData::instance();
    const int constellation = save.GetLastConstellationID();
    for (int idx = 0; idx < 4; ++idx)
    {
        save.SetFinishedLevel(constellation, idx, 1000, 50, 1);
    }
    save.last_levelidx = 4;
    panel->SaveLevelData(300);
    ASSERT_TRUE(NewGamePanel::IsSpecial);

    panel->OnClickedHome();
    EXPECT_FALSE(NewGamePanel::IsSpecial);
    save.last_levelidx = 5;
    panel->SaveLevelData(400);
    const std::optional<PlayerLevelValue> sixth = save.GetLevelState(constellation, 5);
    ASSERT_TRUE(sixth);
    EXPECT_EQ(sixth->maxscore, 400);
}
} // namespace
