/*
 * Claims days of the sign-in calendar under a clock the test controls, and checks the gold paid,
 * the marks shown and the offer that can multiply the gold. A test first chooses with
 * RewardedOffers whether a video offer is available, then reaches home, where a due calendar opens
 * by itself. A claim pays at once without offers; with them a gold day first opens the offer and
 * pays when that is answered. To move to another day a test assigns now and calls Reopen, so that
 * the calendar is opened again under the new time.
 */
#include "scene/ScreensSceneFixture.h"

#include "data/SaveClock.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "screens/DailyRewardPanel.h"
#include "screens/GetMorePanel.h"

#include <string>

namespace
{
const std::string kCalendar = "PanelParent/DailyRewardPanel";
const std::string kOffer = "PanelParent/GetMorePanel";

// The sign-in calendar opened at start on a fixed local clock, and the offer that multiplies its gold.
class SignInTest : public ScreensSceneFixture
{
protected:
    void SetUp() override
    {
        ScreensSceneFixture::SetUp();
        keepSignIn = true;
        // The source reads the member at each call, so assigning now is enough to move the clock.
        // It has to be installed before ReachHome, which opens the calendar when a sign-in is due.
        SaveClock::SetNowSource([this] { return now; });
    }
    void TearDown() override
    {
        // The source holds a pointer to this fixture, so it must be removed before the fixture is
        // destroyed.
        SaveClock::SetNowSource(nullptr);
        ScreensSceneFixture::TearDown();
    }

    void RewardedOffers(bool on)
    {
        host->Answer("includeAD", on);
        host->Answer("showState", on);
        // The video is ready in both settings, so only the two switches above decide whether an
        // offer appears.
        host->Answer("isReadyRewardVideo", true);
    }

    // Days count from 1 and the list from 0. Gives null if the calendar does not exist or has
    // fewer days, which Claimable and Claimed turn into false.
    static DailyRewardItem* Day(int n)
    {
        auto* calendar = UIPanelManager::instance().GetPanel<DailyRewardPanel>(PanelName::DailyRewardPanel);
        return calendar != nullptr && n <= static_cast<int>(calendar->AllDailyReward.size())
                   ? calendar->AllDailyReward[static_cast<std::size_t>(n - 1)].Get()
                   : nullptr;
    }

    static bool Claimable(int n)
    {
        DailyRewardItem* day = Day(n);
        // The highlight must be visible with its parents, so a closed calendar has no claimable
        // day. Claimed reads only the mark's own flag.
        return day != nullptr && day->obj_light.Get() != nullptr && day->obj_light.Get()->ActiveInHierarchy();
    }

    static bool Claimed(int n)
    {
        DailyRewardItem* day = Day(n);
        return day != nullptr && day->obj_true.Get() != nullptr && day->obj_true.Get()->ActiveSelf();
    }

    // Taps the highlight itself, so the day has to be claimable at that moment.
    void ClaimToday(int n) { Tap(kCalendar + "/Frame/Days/Day" + std::to_string(n) + "/bg_light"); }

    // The calendar again, as the home button opens it.
    void Reopen()
    {
        UIPanelManager::instance().ClosePanel(PanelName::DailyRewardPanel);
        Tap("PanelParent/HomePanel/Buttons/BtnSign");
        Step(3);
    }

    static int Gold() { return PlayerData::instance().GetPlayerGold(); }

    SaveClock::Time now = SaveClock::Make(2026, 3, 10, 12, 0, 0);
};

TEST_F(SignInTest, OpensAtStartWhenDueAndDayOneWithoutOffersPaysAtOnceWithCoins)
{
    RewardedOffers(false);
    ReachHome();
    ASSERT_TRUE(PanelOpen(PanelName::DailyRewardPanel)) << "a sign-in is due at the first start";
    EXPECT_TRUE(Claimable(1));
    EXPECT_FALSE(Claimable(2));
    // Gold is compared as a difference, so the test does not depend on what the player starts
    // with.
    const int before = Gold();

    ClaimToday(1);
    EXPECT_EQ(Gold() - before, 100);
    EXPECT_TRUE(PanelOpen(PanelName::GoldFlyPanel));
    EXPECT_FALSE(PanelOpen(PanelName::GetMorePanel));
    EXPECT_TRUE(Claimed(1)) << "the day shows its claimed mark";
    EXPECT_FALSE(Claimable(1)) << "and no highlight until tomorrow";
}

// The sign-in offer: what the player does, and the gold it is worth (day 1: 100, video x2).
struct OfferCase
{
    const char* name;
    // W watch (the host completes), F watch (the host fails), D watch (completed twice), C close.
    const char* steps;
    // Total gain over the whole script including the day's own gold: 100 when closed, 200 after a
    // completed video.
    int gold;
};

class SignInOffer : public SignInTest, public ::testing::WithParamInterface<OfferCase>
{
};

TEST_P(SignInOffer, PaysTheDayOnceMultipliedOnlyByACompletedVideo)
{
    const OfferCase& c = GetParam();
    RewardedOffers(true);
    ReachHome();
    const int before = Gold();
    ClaimToday(1);
    ASSERT_TRUE(PanelOpen(PanelName::GetMorePanel));
    EXPECT_EQ(Gold(), before) << "nothing is paid before the offer is answered";
    for (const char* step = c.steps; *step != '\0'; ++step)
    {
        // A completed video closes the offer and ends the script early. A failed one leaves it
        // open, which is why the case FC can still tap Close and receive the plain 100.
        if (!PanelOpen(PanelName::GetMorePanel))
        {
            break;
        }
        if (*step == 'C')
        {
            Tap(kOffer + "/Frame/Close");
            continue;
        }
        Tap(kOffer + "/Frame/Watch");
        if (*step == 'F')
        {
            host->Inject("ShowAwardVideoFailedCallBack", "err");
        }
        else
        {
            host->Inject("ShowAwardVideoCallBack", "signin");
            if (*step == 'D')
            {
                // The second completion arrives with no step in between. The gain must stay at 100
                // x 2 = 200, so the first one has to use up the offer.
                host->Inject("ShowAwardVideoCallBack", "signin");
            }
        }
        Step(3);
    }
    EXPECT_EQ(Gold() - before, c.gold);
    EXPECT_FALSE(PanelOpen(PanelName::GetMorePanel));
    // Holds for the closed offer as well: declining the video still uses up the day's sign-in.
    EXPECT_FALSE(PlayerData::instance().CanGetSign());
}

INSTANTIATE_TEST_SUITE_P(Cases, SignInOffer,
                         ::testing::Values(OfferCase{"Closed", "C", 100}, OfferCase{"Watched", "W", 200},
                                           OfferCase{"FailedThenClosed", "FC", 100},
                                           OfferCase{"CompletedTwice", "D", 200}),
                         [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(SignInTest, OneClaimPerCalendarDayAcrossMidnightAndAClockSetBack)
{
    RewardedOffers(false);
    now = SaveClock::Make(2026, 3, 10, 23, 59, 0);
    ReachHome();
    ClaimToday(1);
    const int afterDayOne = Gold();

    // Only two minutes after the first claim, so the calendar date decides and not 24 hours
    // passed.
    now = SaveClock::Make(2026, 3, 11, 0, 1, 0);
    Reopen();
    EXPECT_TRUE(Claimable(2)) << "a new calendar day after midnight";
    // The clock is set back to the day before: nothing to claim, and day 1 stays claimed.
    now = SaveClock::Make(2026, 3, 9, 12, 0, 0);
    // Created just before the calendar is opened again, so the warning has to come from meeting
    // the earlier date.
    engine::LogCapture log;
    Reopen();
    EXPECT_FALSE(Claimable(1));
    EXPECT_FALSE(Claimable(2));
    EXPECT_TRUE(Claimed(1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "sign-in"));
    EXPECT_EQ(Gold(), afterDayOne);

    // Back on the 11th, day 2 can still be claimed: the time spent on the earlier date cost the
    // player nothing.
    now = SaveClock::Make(2026, 3, 11, 8, 0, 0);
    Reopen();
    ClaimToday(2);
    EXPECT_EQ(Gold() - afterDayOne, 150);
    // A second press in the same frame as the first, before the highlight hides.
    Day(2)->OnClickedChoose();
    Step(2);
    EXPECT_EQ(Gold() - afterDayOne, 150) << "a second claim the same day pays nothing";
}

TEST_F(SignInTest, ASkinDayRecordsTheSignInAtOnceAndTheLastDayEndsTheCalendar)
{
    // Offers are on, so the missing offer panel further down is due to the day's reward and not to
    // the switches.
    RewardedOffers(true);
    // Days 1 to 3 were claimed on the three days before.
    for (int day = 7; day <= 9; ++day)
    {
        now = SaveClock::Make(2026, 3, day, 12, 0, 0);
        // Signs in directly on the data, once per date: the 7th, 8th and 9th use up days 1 to 3,
        // which makes the 10th day 4.
        ASSERT_TRUE(PlayerData::instance().ReceiveAward());
    }
    now = SaveClock::Make(2026, 3, 10, 12, 0, 0);
    ReachHome();
    ASSERT_TRUE(Claimable(4));
    const int before = Gold();
    ClaimToday(4);
    EXPECT_FALSE(PanelOpen(PanelName::GetMorePanel)) << "a skin-only day has no gold to multiply";
    EXPECT_EQ(Gold(), before);
    EXPECT_TRUE(PlayerData::instance().SkinIsUnlock_Bullet(29).isUnlock_Skin);
    // Checked without a step in between, since the sign-in must be recorded by the claim itself
    // when no offer follows.
    EXPECT_TRUE(Claimed(4));

    for (int day = 11; day <= 13; ++day)
    {
        now = SaveClock::Make(2026, 3, day, 12, 0, 0);
        // The 11th, 12th and 13th take days 5 to 7, the last of the calendar.
        ASSERT_TRUE(PlayerData::instance().ReceiveAward());
    }
    EXPECT_FALSE(PlayerData::instance().CanShowDailyReward()) << "the seventh day ends the calendar";
    UIPanelManager::instance().ClosePanel(PanelName::DailyRewardPanel);
    // The steps after closing let the home screen drop its sign-in button.
    Step(2);
    EXPECT_FALSE(Shown("PanelParent/HomePanel/Buttons/BtnSign"));
}
} // namespace
