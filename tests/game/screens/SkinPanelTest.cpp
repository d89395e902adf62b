/*
 * Plays the skin shop and the try-out offer through their real panels, then reads the outcome back
 * from the player save. The shop tests reach the shop through the home screen or open the panel
 * directly, call the click handlers and step frames until the effects have run. Gold, owned skins
 * and the worn skin are checked together, since a purchase must change them as one. Two tests also
 * close the store, drop the singletons and reopen the store, so that only what was written down
 * can pass.
 */
#include "scene/ScreensSceneFixture.h"

#include "data/BulletSkinConfig.h"
#include "data/ConfigControl.h"
#include "engine/ui/Button.h"
#include "platform/GameADManager.h"
#include "screens/NewSkinPanel.h"
#include "screens/SkinItems.h"
#include "screens/SkinPanel.h"

#include <algorithm>
#include <vector>

namespace
{
const std::string kHome = "PanelParent/HomePanel";
const std::string kShop = "PanelParent/SkinPanel";

// The shipped first shop page sells its nine skins (ids 1 to 9, the pearl owned from the start) for 300.
constexpr int kPrice = 300;

class SkinShopTest : public ScreensSceneFixture
{
protected:
    void SetUp() override
    {
        ScreensSceneFixture::SetUp();
        ReachHome();
        // These statics outlive a single test, so a choice or countdown left by the previous one
        // would decide which skin the shop shows or whether an offer comes.
        SkinPanel::lastChooseGroup = -1;
        SkinPanel::lastChooseIdx = -1;
        SkinPanel::lastChooseSkin.reset();
        NewSkinPanel::SkinTryout = 0;
    }

    // Goes through the home button, so the home panel must be showing. The lookup after 20 steps
    // can find nothing, which is why callers assert the pointer before using it.
    SkinPanel* OpenShop()
    {
        Tap(kHome + "/Buttons/BtnSkin");
        Step(20);
        return UIPanelManager::instance().GetPanel<SkinPanel>(PanelName::SkinPanel);
    }

    // The ids come out in ascending order, which std::set_difference relies on when the lottery
    // test compares two of these lists.
    static std::vector<int> OwnedOnFirstPage()
    {
        std::vector<int> owned;
        for (int id = 1; id <= 9; ++id)
        {
            if (PlayerData::instance().SkinIsUnlock_Bullet(id).isUnlock_Skin)
            {
                owned.push_back(id);
            }
        }
        return owned;
    }

    static void SetGold(int gold)
    {
        PlayerData& save = PlayerData::instance();
        // The setter is given the change and not the total: holding 1000 and wanting 299, this
        // passes -701.
        save.SetPlayerGold(gold - save.GetPlayerGold(), false);
    }
};

struct LotteryCase
{
    const char* name;
    int gold;
    int lockedLeft;  // locked skins left on the first page before the purchase
    bool wins;
    // Whether the buy button is active on opening. It also tells a refusal for lack of gold, which
    // shows the tip, from a page with nothing left to sell, which does not.
    bool buyShown;
};

class SkinLotteryTest : public SkinShopTest, public ::testing::WithParamInterface<LotteryCase>
{
};

TEST_P(SkinLotteryTest, ALotteryTakesThePriceOnceAndGivesOneLockedSkinOfThePage)
{
    const LotteryCase c = GetParam();
    // Skin 1 is already owned, so unlocking starts at 2. With lockedLeft 8 the bound is 1 and
    // nothing is unlocked; with 1 the loop unlocks 2 to 8 and leaves 9; with 0 it unlocks all the
    // rest.
    for (int id = 2; id <= 9 - c.lockedLeft; ++id)
    {
        PlayerData::instance().UnlockSkin_Bullet(id);
    }
    SetGold(c.gold);
    const std::vector<int> before = OwnedOnFirstPage();
    SkinPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->btn_buy.Get()->GetObject()->ActiveSelf(), c.buyShown);

    // The handler is called directly, so the case with every skin owned reaches it although its
    // button is hidden.
    shop->OnClickedBuy();
    // With a single locked skin there is nothing to draw between, so that purchase is expected to
    // be finished as soon as the call returns.
    EXPECT_EQ(shop->buy_ing(), c.wins && c.lockedLeft > 1) << "the shop is locked while the flashes run";
    // Read before the 90 steps, so the check is about what the click itself raised and not about
    // what is still on screen later.
    const bool tipShown = Shown("PanelParent/Tips");
    Step(90);

    const std::vector<int> after = OwnedOnFirstPage();
    PlayerData& save = PlayerData::instance();
    EXPECT_EQ(save.GetPlayerGold(), c.wins ? c.gold - kPrice : c.gold);
    EXPECT_EQ(after.size(), before.size() + (c.wins ? 1u : 0u));
    if (c.wins)
    {
        std::vector<int> won;
        // Leaves the ids owned now but not before: {1} and {1, 6} would give {6}. The size is
        // asserted first because front() on an empty vector is undefined.
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(won));
        ASSERT_EQ(won.size(), 1u);
        EXPECT_EQ(save.GetSkinBullet(), won.front()) << "the won skin is equipped";
    }
    EXPECT_FALSE(shop->buy_ing());
    EXPECT_EQ(tipShown, c.buyShown && !c.wins) << "not enough gold offers the gold store";
}

// The first two cases sit on either side of the price: 299 buys nothing, while 300 buys and leaves
// 0. The two cases with 5000 rule out lack of gold as the reason for their result.
INSTANTIATE_TEST_SUITE_P(Cases, SkinLotteryTest,
                         ::testing::Values(LotteryCase{"NotEnoughGold", kPrice - 1, 8, false, true},
                                           LotteryCase{"ExactlyThePrice", kPrice, 8, true, true},
                                           LotteryCase{"TheLastLockedSkin", 5000, 1, true, true},
                                           LotteryCase{"EverySkinOwned", 5000, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinShopTest, ClosingTheShopDuringTheDrawKeepsTheGoldAndTheSkinTogether)
{
    SetGold(1000);
    SkinPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    shop->OnClickedBuy();
    Step(10);
    // Asserted because closing the shop after the draw had ended would prove nothing about an
    // interrupted one.
    ASSERT_TRUE(shop->Drawing());
    EXPECT_TRUE(Shown(kShop + "/Blocker")) << "nothing on the shop takes a touch during the draw";
    // The game is left mid-draw and started again from its store.
    UIPanelManager::instance().ClosePanel(PanelName::SkinPanel, {});
    Step(5);
    EXPECT_TRUE(PanelOpen(PanelName::HomePanel));
    const int equipped = PlayerData::instance().GetSkinBullet();
    engine::KeyValueStore::Close();
    // Without this the save object in memory would answer the checks below. The reference to
    // PlayerData is therefore taken only after the store is open again.
    SingletonRegistry::ResetAll();
    ASSERT_TRUE(engine::KeyValueStore::Open(StorePath()));
    PlayerData& save = PlayerData::instance();
    EXPECT_EQ(save.GetPlayerGold(), 1000 - kPrice);
    // The starting skin and the one won.
    EXPECT_EQ(OwnedOnFirstPage().size(), 2u);
    EXPECT_EQ(save.GetSkinBullet(), equipped);
    EXPECT_NE(equipped, 1) << "the won skin is worn";
}

TEST_F(SkinShopTest, TappingAnOwnedSkinEquipsItForGoodAndALockedOneOnlyShowsIt)
{
    PlayerData::instance().UnlockSkin_Bullet(4);
    SkinPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    SkinGroupItem* page = shop->PageAt(0);
    ASSERT_NE(page, nullptr);
    // The locked skin is tapped first, while skin 1 is still worn, so a wrong equip would show at
    // once.
    page->CellOf(6)->OnClicked();
    EXPECT_EQ(PlayerData::instance().GetSkinBullet(), 1) << "a locked skin is shown, not worn";
    page->CellOf(4)->OnClicked();
    EXPECT_EQ(PlayerData::instance().GetSkinBullet(), 4);
    // The index counts cells from 0, so skin 4 of the first page is index 3.
    EXPECT_EQ(SkinPanel::lastChooseIdx, 3);

    engine::KeyValueStore::Close();
    SingletonRegistry::ResetAll();
    ASSERT_TRUE(engine::KeyValueStore::Open(StorePath()));
    EXPECT_EQ(PlayerData::instance().GetSkinBullet(), 4) << "the choice outlives a restart";
}

TEST_F(SkinShopTest, AnEffectIsBoughtForTheShownOwnedSkinOnly)
{
    PlayerData::instance().UnlockSkin_Bullet(4);
    SetGold(200);
    SkinPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    shop->PageAt(0)->CellOf(4)->OnClicked();
    ASSERT_TRUE(shop->btn_buyeffect.Get()->GetObject()->ActiveSelf());
    shop->OnClickedBuyEffect();
    EXPECT_TRUE(PlayerData::instance().SkinIsUnlock_Bullet(4).isUnlock_Effect);
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), 200 - 150);
    EXPECT_FALSE(shop->btn_buyeffect.Get()->GetObject()->ActiveSelf());
    // The button is hidden by now, so only a direct call can show that the handler itself refuses
    // a second purchase.
    shop->OnClickedBuyEffect();
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), 50) << "nothing is charged twice";
}

TEST_F(SkinShopTest, ASkinIdNoTableRowHasShowsTheEquippedSkin)
{
    // The second argument is the skin to show. No skin has id 999, so the panel must fall back to
    // the worn one, here the default 1.
    UIPanelManager::instance().OpenPanel(PanelName::SkinPanel, {PanelName::HomePanel, 999});
    Step(5);
    ASSERT_TRUE(SkinPanel::lastChooseSkin.has_value());
    EXPECT_EQ(SkinPanel::lastChooseSkin->id, 1);
    // An opening without any argument (a template button) hides and reopens nothing.
    UIPanelManager::instance().ClosePanel(PanelName::SkinPanel, {});
    UIPanelManager::instance().OpenPanel(PanelName::SkinPanel, {});
    Step(5);
    EXPECT_TRUE(PanelOpen(PanelName::SkinPanel));
}

// One call of ConsiderTryOut: the level reached and the countdown before it, then whether an offer
// comes and what the countdown holds after. With wornOwned false the player is already wearing a
// skin on trial.
struct PacingCase
{
    const char* name;
    int constellationIdx;
    int levelIdx;
    int countdown;
    bool wornOwned;
    bool offers;
    int countdownAfter;
};

class TryOutPacingTest : public SkinShopTest, public ::testing::WithParamInterface<PacingCase>
{
};

TEST_P(TryOutPacingTest, TheOfferWaitsForTheSixthLevelAndForTheCountdown)
{
    const PacingCase c = GetParam();
    PlayerData& save = PlayerData::instance();
    // Both indices count from 0, so level index 4 is the fifth level and 5 the sixth. The
    // sixth-level rule binds in the first constellation only: index 0 of the second already gets
    // an offer.
    save.SetLastLevel(c.constellationIdx, c.levelIdx);
    NewSkinPanel::SkinTryout = c.countdown;
    if (!c.wornOwned)
    {
        save.TryOutSkin(20);
    }
    const std::optional<int> offer = NewSkinPanel::ConsiderTryOut();
    EXPECT_EQ(offer.has_value(), c.offers);
    if (offer)
    {
        // An offer is only worth making for a skin that is neither owned nor worn.
        EXPECT_FALSE(save.SkinIsUnlock_Bullet(*offer).isUnlock_Skin);
        EXPECT_NE(*offer, save.GetSkinBullet());
    }
    // A running countdown drops by one and blocks the offer in the same call, 3 becoming 2. At 0
    // it stays 0 and does not go negative.
    EXPECT_EQ(NewSkinPanel::SkinTryout, c.countdownAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, TryOutPacingTest,
                         ::testing::Values(PacingCase{"FifthLevelOfTheFirstConstellation", 0, 4, 0, true, false, 0},
                                           PacingCase{"SixthLevel", 0, 5, 0, true, true, 0},
                                           PacingCase{"CountingDownAfterADecline", 0, 9, 3, true, false, 2},
                                           PacingCase{"LaterConstellationFirstLevel", 1, 0, 0, true, true, 0},
                                           PacingCase{"WearingATryOut", 1, 0, 0, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinShopTest, ADeclinedOfferWaitsThreeLevelsAndAWatchedOneIsWornForOneLevel)
{
    PlayerData& save = PlayerData::instance();
    save.UnlockSkin_Bullet(5);
    // Wearing 5 and not the default 1 lets the last check tell a restored choice from a fallback
    // to the default.
    save.SetSkinBullet(5);
    UIPanelManager& panels = UIPanelManager::instance();

    panels.OpenPanel(PanelName::NewSkinPanel, {17});
    Step(5);
    Tap("PanelParent/NewSkinPanel/Panel/Close");
    EXPECT_FALSE(PanelOpen(PanelName::NewSkinPanel));
    EXPECT_EQ(NewSkinPanel::SkinTryout, NewSkinPanel::SkinTryoutTipTime);
    EXPECT_EQ(save.GetSkinBullet(), 5);

    // Clears the wait left by the decline, so the 0 expected after the video shows that watching
    // starts no new wait.
    NewSkinPanel::SkinTryout = 0;
    // The id comes as text this time; the panel has to take both forms.
    panels.OpenPanel(PanelName::NewSkinPanel, {"17"});
    Step(5);
    Tap("PanelParent/NewSkinPanel/Panel/TryOut");
    GameADManager::eventAwardVideoCallBack.Raise("shop"); // another screen's video changes nothing here
    EXPECT_TRUE(PanelOpen(PanelName::NewSkinPanel));
    GameADManager::eventAwardVideoCallBack.Raise("tryout");
    EXPECT_FALSE(PanelOpen(PanelName::NewSkinPanel));
    EXPECT_EQ(save.GetSkinBullet(), 17);
    EXPECT_EQ(NewSkinPanel::SkinTryout, 0);

    // After the level the skin the player had chosen comes back, not the default one.
    save.ResetTryOut();
    EXPECT_EQ(save.GetSkinBullet(), 5);
}

TEST_F(SkinShopTest, AfterATryOutAWornSkinNoLongerOwnedGivesWayToTheDefault)
{
    PlayerData& save = PlayerData::instance();
    // Skin 17 is worn without ever being unlocked, so ending the trial has to leave an owned skin,
    // the default 1.
    save.TryOutSkin(17);
    save.ResetTryOut();
    EXPECT_EQ(save.GetSkinBullet(), 1);
    save.ResetTryOut(); // nothing to reset: the owned default stays
    EXPECT_EQ(save.GetSkinBullet(), 1);
}
} // namespace
