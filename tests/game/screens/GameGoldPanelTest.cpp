/*
 * Drives the gold counter through saved gold changes and raised events, then reads back its texts,
 * buttons and bar. A change saved without the delay flag shows at once; one saved with it waits in
 * LastChangeGold until a coin flight or a break clip raises its event. That event starts a count
 * from the total minus the last change to the total. A flight holds the count back until its first
 * coin lands, a clip starts it immediately, and the waits are picked to fall before, inside or
 * after the count.
 */
#include "game/screens/WidgetFixture.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "framework/BasePanel.h"
#include "framework/TweenNumber.h"
#include "platform/GameADManager.h"
#include "presentation/GameGoldBreakEff.h"
#include "screens/StorePanel.h"

#include <string>
#include <vector>

namespace
{
class GameGoldPanelTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        ASSERT_TRUE(Save().SetPlayerGold(100, false));
    }

    // Opens the panel on first use and returns the open one afterwards, so a test picks the moment
    // of opening by its first call. The 100 gold of SetUp is saved before that and so leaves no
    // last change behind.
    GameGoldPanel& Counter()
    {
        if (GameGoldPanel* panel = Panels().GetPanel<GameGoldPanel>(PanelName::GameGoldPanel))
        {
            return *panel;
        }
        Panels().OpenPanel(PanelName::GameGoldPanel);
        GameGoldPanel* panel = Panels().GetPanel<GameGoldPanel>(PanelName::GameGoldPanel);
        EXPECT_NE(panel, nullptr) << "Prefab/GameGoldPanel opens as the gold counter";
        return *panel;
    }

    std::string Figure() { return TextOf(Counter().text_goldnum); }
    std::string Total() { return TextOf(Counter().text_tempNum); }
};

TEST_F(GameGoldPanelTest, TemplateGivesTheFlightsTheirTargets)
{
    GameGoldPanel& counter = Counter();
    EXPECT_EQ(Figure(), "100");
    ASSERT_NE(GameGoldPanel::GoldBarTrans.Get(), nullptr);
    EXPECT_EQ(GameGoldPanel::GoldBarTrans->Name(), "gold");
    EXPECT_EQ(GameGoldPanel::GoldIconTrans.Get(), GameGoldPanel::GoldBarTrans.Get());
    EXPECT_EQ(GameGoldPanel::GoldText.Get(), counter.text_goldnum.Get());
    ASSERT_NE(GameGoldPanel::centerTrans.Get(), nullptr);
    EXPECT_EQ(GameGoldPanel::centerTrans->Name(), "center");
    EXPECT_EQ(GameGoldPanel::GoldBarTrans->GetTransform().LocalPosition(), GameGoldPanel::kGoldBarRest);
}

TEST_F(GameGoldPanelTest, ChangeWithoutTheFlagShowsAtOnceAndOneWithItKeepsTheOldFigure)
{
    struct Case
    {
        int change;
        bool delayed;
        const char* shown;
    };
    const std::vector<Case> cases = {{50, false, "150"}, {-30, false, "70"}, {50, true, "100"}, {-30, true, "100"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "change " << c.change << (c.delayed ? " delayed" : " at once"));
        // The call takes a change, not a total, so the difference brings the store back to 100:
        // after the first case it holds 150 and this saves -50. Without the delay flag the figure
        // follows at once.
        ASSERT_TRUE(Save().SetPlayerGold(100 - Save().GetPlayerGold(), false));
        ASSERT_EQ(Figure(), "100");
        ASSERT_TRUE(Save().SetPlayerGold(c.change, c.delayed));
        EXPECT_EQ(Figure(), c.shown);
        EXPECT_EQ(Total(), c.shown);
        Wait(3.0f);
        EXPECT_EQ(Figure(), c.shown) << "no flight, no count-up";
        EXPECT_EQ(Counter().LastChangeGold, c.change);
    }
}

TEST_F(GameGoldPanelTest, CoinFlightCountsUpWhenItsFirstCoinLands)
{
    Counter();
    ASSERT_TRUE(Save().SetPlayerGold(50, true));
    GoldFlyPanel::eventGoldUpdateNum.Raise();
    // The event uses up the held-back change straight away, although the visible count starts
    // later.
    EXPECT_EQ(Counter().LastChangeGold, 0);
    EXPECT_EQ(Total(), "150") << "the second text shows the total at once";
    // The first coin lands at 1.5 s and a change of 50 counts for 0.6 s, so the count runs from
    // 1.5 to 2.1 s. The samples at 1.4, 1.8 and 2.2 s fall before, inside and after it.
    Wait(1.4f);
    EXPECT_EQ(Figure(), "100") << "coins still in the air";
    Wait(0.4f);
    const int midway = std::stoi(Figure());
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 150);
    Wait(0.4f);
    EXPECT_EQ(Figure(), "150");
}

// The count-up length by the size of the change: 0.6 s up to 99, 1.1 s from 100 on.
class CountUpLengthTest : public GameGoldPanelTest, public testing::WithParamInterface<std::pair<int, float>>
{
};

TEST_P(CountUpLengthTest, GoldClipCountsAtOnceForItsLength)
{
    const auto [change, seconds] = GetParam();
    Counter();
    ASSERT_TRUE(Save().SetPlayerGold(change, true));
    GameGoldBreakEff::eventUpdateGold.Raise();
    const std::string total = std::to_string(100 + change);
    // The two samples lie 0.1 s before the end and 0.05 s after it: for a change of 60, at 0.5 s
    // and 0.65 s.
    Wait(seconds - 0.1f);
    EXPECT_NE(Figure(), total) << "still counting";
    EXPECT_NE(Figure(), "100") << "started at once";
    Wait(0.15f);
    EXPECT_EQ(Figure(), total);
}

INSTANTIATE_TEST_SUITE_P(ByChange, CountUpLengthTest,
                         testing::Values(std::pair{60, 0.6f}, std::pair{99, 0.6f}, std::pair{100, 1.1f},
                                         std::pair{250, 1.1f}));

TEST_F(GameGoldPanelTest, OnlyTheLastHeldBackChangeIsCountedUp)
{
    Counter();
    ASSERT_TRUE(Save().SetPlayerGold(30, true));
    ASSERT_TRUE(Save().SetPlayerGold(70, true));
    EXPECT_EQ(Figure(), "100");
    // Just the latest change is remembered, so the count starts at 200 - 70 = 130 and the earlier
    // 30 appears without being counted.
    GameGoldBreakEff::eventUpdateGold.Raise();
    EXPECT_EQ(Figure(), "130") << "jumps by the first change, counts the second";
    Wait(1.0f);
    EXPECT_EQ(Figure(), "200");
}

TEST_F(GameGoldPanelTest, FlightOrClipWithNothingHeldBackLeavesTheFigure)
{
    Counter();
    GameGoldBreakEff::eventUpdateGold.Raise();
    GoldFlyPanel::eventGoldUpdateNum.Raise();
    Wait(2.5f);
    EXPECT_EQ(Figure(), "100");

    // The first clip piece of a break takes the change; the other pieces find nothing left.
    ASSERT_TRUE(Save().SetPlayerGold(40, true));
    // The first raise clears the held-back 40 and starts its count; the nineteen raises after it
    // come a frame apart and must not disturb that count.
    for (int piece = 0; piece < 20; ++piece)
    {
        GameGoldBreakEff::eventUpdateGold.Raise();
        Step();
    }
    Wait(1.0f);
    EXPECT_EQ(Figure(), "140");
}

TEST_F(GameGoldPanelTest, SpendShownAtOnceIsCountedAgainByTheNextFlight)
{
    Counter();
    ASSERT_TRUE(Save().SetPlayerGold(-40, false));
    EXPECT_EQ(Figure(), "60");
    // The spend is still recorded as the last change, so the start is 60 - (-40) = 100 and the
    // count runs downwards.
    GameGoldBreakEff::eventUpdateGold.Raise();
    EXPECT_EQ(Figure(), "100") << "counts from the total plus the amount spent";
    Wait(1.0f);
    EXPECT_EQ(Figure(), "60");
}

TEST_F(GameGoldPanelTest, CountUpNeverEndsOnAnOlderTotal)
{
    // A purchase while the counter waits for its coins: the figure shows the purchase and stays
    // on the stored total instead of finishing the older count.
    Counter();
    ASSERT_TRUE(Save().SetPlayerGold(50, true));
    GoldFlyPanel::eventGoldUpdateNum.Raise();
    Wait(0.5f);
    // The purchase arrives before the first landing at 1.5 s, while a count to 150 is still
    // pending. The wait after it runs past the moment that count would have ended.
    ASSERT_TRUE(Save().SetPlayerGold(-20, false));
    EXPECT_EQ(Figure(), "130");
    Wait(3.0f);
    EXPECT_EQ(Figure(), "130");

    // Two flights close together end on the final total.
    ASSERT_TRUE(Save().SetPlayerGold(50, true));
    GoldFlyPanel::eventGoldUpdateNum.Raise();
    // At 1.7 s the count to 180 is under way. The second change makes the total 300, and its own
    // count ends 1.5 + 1.1 = 2.6 s after the second event, inside the 3 s wait.
    Wait(1.7f);
    ASSERT_TRUE(Save().SetPlayerGold(120, true));
    GoldFlyPanel::eventGoldUpdateNum.Raise();
    Wait(3.0f);
    EXPECT_EQ(Figure(), "300");
}

// A panel that only sits in the open list, standing in for the in-game screen.
BasePanel* OpenStandIn(PanelName name)
{
    // The name is set before the panel is registered and opened. The object outlives its closing,
    // so the caller has to destroy it.
    engine::SceneObject* object = engine::Scene::Current().CreateObject("Stand-in");
    auto* panel = object->AddComponent<BasePanel>();
    panel->panel_name = name;
    UIPanelManager::instance().AddPanel(panel);
    UIPanelManager::instance().OpenPanel(panel);
    return panel;
}

TEST_F(GameGoldPanelTest, AddButtonFollowsPurchasesRewardedOffersAndTheScreensAbove)
{
    struct Case
    {
        bool pay;
        bool ads;
        // Shown after: opening, in-game screen opens, store opens, store closes in game, in-game
        // screen closes, store closes at home.
        std::vector<bool> shown;
    };
    // With purchases alone the button goes as soon as the in-game screen opens. Rewarded offers
    // keep it there until the store has been opened and closed again, and with neither it stays
    // hidden.
    const std::vector<Case> cases = {
        {true, false, {true, false, false, false, true, true}},
        {false, true, {true, true, true, false, true, true}},
        {true, true, {true, true, true, false, true, true}},
        {false, false, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "purchases " << c.pay << ", rewarded offers " << c.ads);
        host->switches["pay_estimate"] = c.pay;
        host->switches["incentive_ad_2"] = c.ads;
        host->includeAD = c.ads;
        GameGoldPanel& counter = Counter();
        std::vector<bool> shown;
        const auto look = [&] { shown.push_back(counter.obj_add->ActiveSelf()); };
        // From the second case on, Counter returns the panel that is already open, so this
        // explicit opening is what starts the case afresh under the new switches.
        Panels().OpenPanel(PanelName::GameGoldPanel);
        look();
        BasePanel* game = OpenStandIn(PanelName::NewGamePanel);
        NewGamePanel::eventUpdateAddBtnState.Raise(false);
        look();
        StorePanel::eventUpdateAddBtnState.Raise(false);
        look();
        StorePanel::eventUpdateAddBtnState.Raise(true);
        look();
        // Closed before the event goes out, so the open list no longer holds the in-game screen
        // when the counter reacts.
        Panels().ClosePanel(game);
        NewGamePanel::eventUpdateAddBtnState.Raise(true);
        look();
        StorePanel::eventUpdateAddBtnState.Raise(false);
        StorePanel::eventUpdateAddBtnState.Raise(true);
        look();
        EXPECT_EQ(shown, c.shown);
        engine::Scene::Current().Destroy(game->GetObject());
    }
}

TEST_F(GameGoldPanelTest, GiftShowsWhileAShareOrVideoRewardIsLeft)
{
    GameGoldPanel& counter = Counter();
    const auto gift = [&] { return counter.obj_gift->ActiveSelf(); };
    EXPECT_FALSE(gift()) << "no share switch, no rewarded offers";

    host->switches["share"] = true;
    // The refresh is called directly here. The claim below gets no such call, so taking the share
    // has to update the counter by itself.
    counter.UpdateGift();
    EXPECT_TRUE(gift());
    ASSERT_TRUE(Save().GetShareGift());
    EXPECT_FALSE(gift()) << "the last share of the day is used up";

    host->includeAD = true;
    GameADManager::eventAwardADCountDown.Raise();
    EXPECT_FALSE(gift()) << "ads without the rewarded-offer switch";
    host->switches["incentive_ad_2"] = true;
    GameADManager::eventAwardADCountDown.Raise();
    EXPECT_TRUE(gift());
    ASSERT_GT(Save().GetAdGift(), 0);
    EXPECT_FALSE(gift()) << "the next video reward waits for its cooldown";
}

TEST_F(GameGoldPanelTest, CounterClipsEndWithTheBarAtRest)
{
    GameGoldPanel& counter = Counter();
    engine::SceneObject* bar = GameGoldPanel::GoldBarTrans.Get();
    ASSERT_NE(bar, nullptr);
    NewGamePanel::eventUpdateGameGoldState.Raise(false);
    Wait(0.5f);
    EXPECT_GT(bar->GetTransform().LocalPosition().y, 0.0f) << "closed: slid up out of the screen";
    EXPECT_EQ(counter.animator_state->CurrentState(), "GameGold_Close");

    NewGamePanel::eventUpdateGameGoldState.Raise(true);
    Wait(0.6f);
    EXPECT_EQ(bar->GetTransform().LocalPosition(), GameGoldPanel::kGoldBarRest);

    NewGamePanel::eventUpdateGameGoldState.Raise(false);
    Wait(0.5f);
    // Raised while the bar is up after the close clip: it must be back at rest within 0.3 s, where
    // the normal opening above gets 0.6 s.
    NewGamePanel::eventUpdateGameGoldImmediately.Raise();
    Wait(0.3f);
    EXPECT_EQ(bar->GetTransform().LocalPosition(), GameGoldPanel::kGoldBarRest);
}

TEST_F(GameGoldPanelTest, ClosedCounterStopsListening)
{
    Counter();
    Panels().ClosePanel(PanelName::GameGoldPanel);
    ASSERT_TRUE(Save().SetPlayerGold(25, false));
    Panels().OpenPanel(PanelName::GameGoldPanel);
    EXPECT_EQ(Counter().LastChangeGold, 0) << "the change came while it was closed";
    EXPECT_EQ(Figure(), "125") << "opening shows the stored total";
}
} // namespace
