/*
 * Sends coin flights from a reward object to the gold counter and follows them by time: how many
 * coins are in the air, where they are, how the bar hops and what the pool keeps. A flight makes 5
 * or 10 coins by its amount, reuses idle ones and clones the rest from a hidden template. It also
 * raises an event that lets the counter count up, so the counter has to be open before a flight
 * starts.
 */
#include "game/screens/WidgetFixture.h"

#include "engine/scene/SceneObject.h"
#include "framework/CommonFunc.h"
#include "support/EventCounter.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>

#include <string>
#include <vector>

namespace
{
class GoldFlyPanelTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The counter opens first because Fly takes its targets from the counter's static
        // references, which must be filled by then.
        Panels().OpenPanel(PanelName::GameGoldPanel);
        counter = Panels().GetPanel<GameGoldPanel>(PanelName::GameGoldPanel);
        ASSERT_NE(counter, nullptr);
        origin = engine::Scene::Current().CreateObject("Reward", &Panels().PanelParent()->GetObject());
        origin->AddComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, -200.0f});
        flights = Count(GoldFlyPanel::eventGoldUpdateNum);
    }

    // A flight of `gold` from the reward object to the counter, as the reward screens start it.
    GoldFlyPanel& Fly(int gold)
    {
        CommonFunc::ShowFlyGold(gold, &origin->GetTransform(), &GameGoldPanel::GoldIconTrans->GetTransform(),
                                &GameGoldPanel::GoldBarTrans->GetTransform(), GameGoldPanel::GoldText.Get());
        GoldFlyPanel* panel = Panels().GetPanel<GoldFlyPanel>(PanelName::GoldFlyPanel);
        EXPECT_NE(panel, nullptr) << "Prefab/GoldFlyPanel opens as the coin panel";
        return *panel;
    }

    // Coins made so far: every child but the template.
    static int Coins(const GoldFlyPanel& panel) { return panel.GetObject()->ChildCount() - 1; }

    using Counter = EventCounter;
    static std::unique_ptr<Counter> Count(engine::Event<>& event) { return CountRaises(event); }

    GameGoldPanel* counter = nullptr;
    engine::SceneObject* origin = nullptr;
    std::unique_ptr<Counter> flights;
};

TEST_F(GoldFlyPanelTest, CoinsLeaveOneByOneAndLandAfterTheFlightTime)
{
    struct Case
    {
        int gold;
        int coins;
    };
    // The small flight goes first. Its 5 coins are reused by the second, which adds 5 more, so the
    // pool matches the flight after both passes; in the other order it would hold 10 each time.
    for (const Case c : {Case{99, 5}, Case{100, 10}})
    {
        SCOPED_TRACE(testing::Message() << c.gold << " gold");
        GoldFlyPanel& panel = Fly(c.gold);
        // Coin k leaves at k * 0.1 s and lands 1.5 s later; sample halfway between those moments.
        struct Sample
        {
            float at;
            int inTheAir;
        };
        const float last = 0.1f * static_cast<float>(c.coins - 1);
        // At 0.25 s the coins of 0, 0.1 and 0.2 s are up; at 1.75 s those landing at 1.5, 1.6 and
        // 1.7 s are down. With five coins the last leaves at 0.4 s, lands at 1.9 s and is checked
        // at 2.0 s.
        const std::vector<Sample> samples = {{0.05f, 1},  {0.25f, 3},         {1.45f, c.coins},
                                             {1.55f, c.coins - 1}, {1.75f, c.coins - 3}, {last + 1.6f, 0}};
        float now = 0.0f;
        for (const Sample& sample : samples)
        {
            // Sample times count from the start of the flight, so the wait covers just the gap
            // since the previous sample.
            Wait(sample.at - now);
            now = sample.at;
            EXPECT_EQ(panel.FlyingCount(), sample.inTheAir) << "at " << sample.at << " s";
        }
        Wait(0.5f);
        EXPECT_EQ(Coins(panel), c.coins) << "the pool holds as many coins as the biggest flight";
        EXPECT_EQ(static_cast<int>(panel.CacheFlyGolds.size()), c.coins) << "every coin came back";
    }
    EXPECT_EQ(flights->count, 2);
}

TEST_F(GoldFlyPanelTest, CoinsFlyFromTheRewardToTheCounterIcon)
{
    GoldFlyPanel& panel = Fly(20);
    const glm::vec3 start = panel.GetRelativeLocalPosition(origin->GetTransform());
    const glm::vec3 end = panel.GetRelativeLocalPosition(GameGoldPanel::GoldIconTrans->GetTransform());
    // The ends must lie well apart, or the nearness checks below would pass for a coin that does
    // not move.
    ASSERT_GT(glm::distance(start, end), 100.0f);
    // The first coin sets off at once from the reward; the template stays hidden.
    engine::SceneObject* first = nullptr;
    for (int i = 0; i < panel.GetObject()->ChildCount() && first == nullptr; ++i)
    {
        engine::SceneObject* child = panel.GetObject()->GetChild(i);
        first = child->ActiveSelf() ? child : nullptr;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_LT(glm::distance(first->GetTransform().LocalPosition(), start), 1.0f);
    Wait(1.45f);
    EXPECT_LT(glm::distance(first->GetTransform().LocalPosition(), end), 40.0f) << "about to land";
}

TEST_F(GoldFlyPanelTest, LandingsHopTheBarOneAtATimeAndLeaveItAtRest)
{
    Fly(150);
    engine::SceneObject* bar = GameGoldPanel::GoldBarTrans.Get();
    // Just after the first landing at 1.5 s. While canjump is false, further landings, which come
    // every 0.1 s until 2.4 s, must not start a hop on top of the running one.
    Wait(1.52f);
    EXPECT_FALSE(GoldFlyPanel::canjump) << "the first landing hops the bar";
    float peak = GameGoldPanel::kGoldBarRest.y;
    for (int frame = 0; frame < 90; ++frame)
    {
        Step();
        peak = std::max(peak, bar->GetTransform().LocalPosition().y);
        EXPECT_LE(bar->GetTransform().LocalPosition().y, GameGoldPanel::kGoldBarRest.y + 5.0f + 0.01f)
            << "hops never stack";
    }
    EXPECT_GT(peak, GameGoldPanel::kGoldBarRest.y + 1.0f);
    EXPECT_TRUE(GoldFlyPanel::canjump);
    EXPECT_EQ(bar->GetTransform().LocalPosition(), GameGoldPanel::kGoldBarRest);
}

TEST_F(GoldFlyPanelTest, OverlappingFlightsShareThePoolAndBothCountUp)
{
    ASSERT_TRUE(Save().SetPlayerGold(100, true));
    GoldFlyPanel& panel = Fly(100);
    Wait(0.3f);
    ASSERT_TRUE(Save().SetPlayerGold(50, true));
    // The last of these five coins leaves at 0.3 + 0.4 = 0.7 s, before the first flight begins
    // landing at 1.5 s. No coin is idle by then, so the pool grows to 10 + 5 = 15.
    Fly(50);
    EXPECT_EQ(flights->count, 2);
    Wait(4.0f);
    EXPECT_EQ(Coins(panel), 15) << "the second flight clones what the first still holds";
    EXPECT_EQ(TextOf(counter->text_goldnum), "150");
    Fly(100);
    Wait(3.0f);
    EXPECT_EQ(Coins(panel), 15) << "later flights reuse idle coins";
}

TEST_F(GoldFlyPanelTest, IncompleteOpeningsFlyNoCoins)
{
    // The 40 stays held back through the first, incomplete opening, so the second one still has a
    // change to count.
    ASSERT_TRUE(Save().SetPlayerGold(40, true));
    Panels().OpenPanel(PanelName::GoldFlyPanel, {40, origin, GameGoldPanel::GoldBarTrans.Get()});
    GoldFlyPanel* panel = Panels().GetPanel<GoldFlyPanel>(PanelName::GoldFlyPanel);
    ASSERT_NE(panel, nullptr);
    Wait(0.5f);
    EXPECT_EQ(flights->count, 0) << "fewer than five arguments show nothing";
    EXPECT_EQ(Coins(*panel), 0);

    // A reward whose button is gone: no coins, but the counter still catches up.
    engine::Scene::Current().Destroy(origin);
    Panels().OpenPanel(PanelName::GoldFlyPanel, {40, origin, GameGoldPanel::GoldBarTrans.Get(),
                                                 GameGoldPanel::GoldIconTrans.Get(), GameGoldPanel::GoldText.Get()});
    // Covers the 1.5 s until a first coin would land and the 0.6 s count for 40, since the counter
    // keeps that timing without coins.
    Wait(3.0f);
    EXPECT_EQ(flights->count, 1);
    EXPECT_EQ(Coins(*panel), 0);
    EXPECT_EQ(TextOf(counter->text_goldnum), "40");
}
} // namespace
