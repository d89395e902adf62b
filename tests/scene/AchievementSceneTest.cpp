/*
 * Drives the achievement list, its claim buttons, the completion toast and the native ad through a
 * running scene that starts on the home screen. Progress enters through the tracker, completed
 * rows light the home badge and move to the top of the list, and a claim pays gold and stores the
 * row's new state. Tests tap the real panels, step frames, then read back gold, stored values and
 * calls recorded by the host. The last suite needs no scene and checks the row texts against a
 * table.
 */
#include "scene/ScreensSceneFixture.h"

#include "data/AchieveManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/GridRecycler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/AchievementPanel.h"

#include <string>
#include <vector>

namespace
{
const std::string kPanels = "PanelParent/";
const std::string kHomeAchievements = kPanels + "HomePanel/Buttons/BtnAchievement";
const std::string kHomeBadge = kHomeAchievements + "/Badge";
const std::string kList = kPanels + "AchievementPanel/Panel/List";

class AchievementSceneTest : public ScreensSceneFixture
{
protected:
    void SetUp() override
    {
        ScreensSceneFixture::SetUp();
        ReachHome();
    }

    static AchieveManager& Tracker() { return AchieveManager::instance(); }

    // Reports each ball as a separate event, as play does; 50 of them complete row 10001.
    static void FireBalls(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Tracker().TriggerEnter(AchievementType::BulletNum);
        }
    }

    // Works only while the home panel's button can be tapped, so a list that is already open has
    // to be closed first.
    static AchievementPanel* OpenList()
    {
        Tap(kHomeAchievements);
        return UIPanelManager::instance().GetPanel<AchievementPanel>(PanelName::AchievementPanel);
    }

    // The row cell the list shows at that index.
    static AchievementItem* Row(AchievementPanel& list, int index)
    {
        engine::SceneObject* cell = list.content ? list.content->CellFor(index) : nullptr;
        return cell != nullptr ? cell->GetComponent<AchievementItem>() : nullptr;
    }

    // Hides the base fixture's Shown, which takes an object path; tests have to qualify that one
    // with the class name.
    static std::string Shown(AchievementItem& row) { return row.datainfo ? row.datainfo->ID() : ""; }

    // The cells are clones that share the template's name, so the touch goes by the object itself.
    static void TapClaim(AchievementItem& row)
    {
        engine::SceneObject* claim = row.GetObject()->FindChild("Claim");
        // A failed ASSERT leaves only this helper, and the calling test runs on, so a missing
        // button is followed by further failures there.
        ASSERT_NE(claim, nullptr);
        ASSERT_TRUE(claim->ActiveInHierarchy()) << "no claim button on row " << Shown(row);
        TapObject(*claim);
    }

    // Runs 180 frames, giving the completion toast and the panels' animations time to play before
    // the next tap or check.
    static void Settle() { Step(60 * 3); }
};

TEST_F(AchievementSceneTest, AClaimPaysOnceAndTheRowTurnsClaimedForGood)
{
    FireBalls(50);
    Settle();
    EXPECT_TRUE(ScreensSceneFixture::Shown(kHomeBadge));
    AchievementPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    AchievementItem* first = Row(*list, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Shown(*first), "10001") << "the claimable row is not first";
    // Despite its name, obj_lock is on while the reward waits to be claimed; obj_over takes its
    // place after the claim.
    EXPECT_TRUE(first->obj_lock->ActiveInHierarchy());
    // Read after the achievement completes and before the tap, so the difference of 50 below comes
    // from claiming alone.
    const int before = PlayerData::instance().GetPlayerGold();

    TapClaim(*first);
    EXPECT_TRUE(first->obj_over->ActiveInHierarchy());
    EXPECT_FALSE(first->obj_lock->ActiveInHierarchy());
    // A second tap on the same row (its claim button gone) and a direct second claim pay nothing.
    first->OnClickedGetReward();
    Settle();
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), before + 50);
    // The default of 0 would mean that nothing was saved, so reading 3 proves the claim reached
    // the store.
    EXPECT_EQ(engine::KeyValueStore::GetInt("AchievementState_10001", 0), 3);
    EXPECT_FALSE(ScreensSceneFixture::Shown(kHomeBadge));
    EXPECT_EQ(Tracker().CanGetRewardCount(), 0);

    // Another run of the tracker over the same store pays nothing more either.
    Tracker().Initialize();
    // The row is looked up again by id after Initialize, so the refusal has to come from the
    // stored state and not from the object claimed earlier.
    for (const auto& info : Tracker().AchieveList)
    {
        if (info->ID() == "10001")
        {
            Tracker().GetAchieveReward(*info, nullptr);
        }
    }
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), before + 50);
}

TEST_F(AchievementSceneTest, AClaimThatCompletesAnotherRowWhileTheListResortsPaysEachRowOnce)
{
    // 450 gold earned: the 50 of the first claim completes "earn 500 gold" inside the claim.
    PlayerData::instance().SetPlayerGold(450, false);
    FireBalls(50);
    Settle();
    AchievementPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    AchievementItem* first = Row(*list, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Shown(*first), "10001");

    TapClaim(*first);
    // The re-sort put the new claimable row first, in the cell that was tapped.
    first = Row(*list, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Shown(*first), "10005");
    EXPECT_TRUE(first->obj_lock->ActiveInHierarchy());
    TapClaim(*first);
    Settle();
    // The first 50 lifts 450 to 500, which completes row 10005, and that row's own 50 makes 550. A
    // larger sum would mean that a row paid twice.
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), 450 + 50 + 50);
    EXPECT_EQ(engine::KeyValueStore::GetInt("AchievementState_10001", 0), 3);
    EXPECT_EQ(engine::KeyValueStore::GetInt("AchievementState_10005", 0), 3);
}

TEST_F(AchievementSceneTest, TheToggleShowsOnlyUnfinishedRowsAndClaimableOnesComeFirstInBoth)
{
    FireBalls(50);
    // Completes row 10009 as well, a claimable row that is not next to 10001 in the tracker's
    // order, so the sort has something to move.
    Tracker().TriggerEnter(AchievementType::GoldSpendNum, {300});
    Settle();
    AchievementPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->AchieveList.size(), Tracker().AchieveList.size());
    // The panel sorts a list of its own: 10009 moves up to second place there, while the tracker
    // still has 10002 second.
    EXPECT_EQ(list->AchieveList[0]->ID(), "10001");
    EXPECT_EQ(list->AchieveList[1]->ID(), "10009");
    EXPECT_EQ(Tracker().AchieveList[0]->ID(), "10001") << "the tracker's own list was re-sorted";
    EXPECT_EQ(Tracker().AchieveList[1]->ID(), "10002");

    Tap(kPanels + "AchievementPanel/Panel/Toggle");
    EXPECT_EQ(list->AchieveList.size(), Tracker().UncompletedList.size());
    for (const auto& info : list->AchieveList)
    {
        // IsCompleted holds a state, not a yes or no, so this rules out rows waiting for a claim
        // as well as those already claimed.
        EXPECT_EQ(info->IsCompleted, AchievementState::Uncompleted) << info->ID();
    }
    EXPECT_NE(list->text_toggleState->text.find("<color=#FFC324FF>Unfinished</color>"), std::string::npos);
}

TEST_F(AchievementSceneTest, CompletionsInOneReportToastOneAfterAnotherInCompletionOrder)
{
    // Set before the listener connects, so the single ball below takes the count from 999 to 1000
    // and completes three rows in one report.
    Tracker().SetAchieveProgress(static_cast<int>(AchievementType::BulletNum), 999);
    std::vector<std::string> completed;
    // The callback writes to completed by reference; that vector is declared first and so outlives
    // the connection object.
    engine::Connection listen =
        AchieveManager::eventShowCompleted.Connect([&](const AchievementValue& row) { completed.push_back(row.id); });
    FireBalls(1);
    ASSERT_EQ(completed.size(), 3u);
    ASSERT_TRUE(PanelOpen(PanelName::AchieveTipPanel));
    auto* toast = UIPanelManager::instance().GetPanel<AchieveTipPanel>(PanelName::AchieveTipPanel);
    ASSERT_NE(toast, nullptr);
    std::vector<std::string> shown;
    // Notes an id only when it changes, so a toast that stays up for many frames counts once. The
    // limit of 600 frames ends the loop if the panel never closes, and the last check then fails.
    for (int frame = 0; frame < 60 * 10 && PanelOpen(PanelName::AchieveTipPanel); ++frame)
    {
        if (shown.empty() || shown.back() != toast->ShownId())
        {
            shown.push_back(toast->ShownId());
        }
        Step();
    }
    EXPECT_EQ(shown, completed);
    EXPECT_FALSE(PanelOpen(PanelName::AchieveTipPanel)) << "the toast stayed after its queue ran out";
}

TEST_F(AchievementSceneTest, ClosingTheListWithinASecondCancelsTheNativeAd)
{
    // The host must offer an ad that is ready, or the zero counts below would prove nothing about
    // cancelling.
    host->Answer("includeAD", true);
    host->Answer("isReadyNative", true);
    OpenList();
    Step(20);
    Tap(kPanels + "AchievementPanel/Panel/BtnClose");
    // Together with the 20 frames before closing this goes past the ad's delay, so a request that
    // was still pending would have shown up by now.
    Step(90);
    EXPECT_EQ(host->CountOf("showNativeAd"), 0u);
    EXPECT_EQ(host->CountOf("hideNativeAd"), 0u);

    AchievementPanel* list = OpenList();
    // The same 90 frames with the list left open do bring the ad, which shows that the earlier
    // wait was long enough. The list also changes its height to make room, and closing then hides
    // the ad exactly once.
    Step(90);
    EXPECT_EQ(host->CountOf("showNativeAd"), 1u);
    EXPECT_TRUE(list->nativeState);
    EXPECT_FLOAT_EQ(list->RectTrans_AchievenList->SizeDelta().y, AchievementPanel::kListSizeWithAd.y);
    Tap(kPanels + "AchievementPanel/Panel/BtnClose");
    EXPECT_EQ(host->CountOf("hideNativeAd"), 1u);
}

// One expected pair of texts; the test fixes the target at 30 and the progress at 12 for every
// case.
struct TextCase
{
    int type;
    AchievementState state;
    const char* progress;
    const char* describe;
};

class AchievementTextTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(AchievementTextTest, ProgressAndDescriptionFollowTheTypeAndState)
{
    const TextCase c = GetParam();
    AchievementValue row;
    row.type = c.type;
    row.param = 30;
    // Type 13 gets a description without {0}, to show that such a text comes back unchanged
    // although param is set.
    row.desc_en = c.type == 13 ? "Finish everything" : "Do it {0} times";
    EXPECT_EQ(AchievementItem::ProgressText(row, c.state, 12), c.progress);
    EXPECT_EQ(AchievementItem::DescribeText(row), c.describe);
}

// The state alone picks the colours: 12 is below 30 in each case, yet Completed and GotReward
// colour both numbers while Uncompleted colours just the target. The state cast from 7 and the
// completed type 15 give an empty progress text, but their descriptions are still filled in.
INSTANTIATE_TEST_SUITE_P(
    Rows, AchievementTextTest,
    ::testing::Values(
        TextCase{2, AchievementState::Uncompleted, "[12/<color=#4BED28FF>30</color>]", "Do it 30 times"},
        TextCase{2, AchievementState::Completed, "[<color=#4BED28FF>12</color>/<color=#4BED28FF>30</color>]",
                 "Do it 30 times"},
        TextCase{2, AchievementState::GotReward, "[<color=#4BED28FF>12</color>/<color=#4BED28FF>30</color>]",
                 "Do it 30 times"},
        TextCase{2, static_cast<AchievementState>(7), "", "Do it 30 times"},
        TextCase{13, AchievementState::Uncompleted, "[12/<color=#4BED28FF>30</color>]", "Finish everything"},
        TextCase{15, AchievementState::Completed, "", "Do it 30 times"}));
} // namespace
