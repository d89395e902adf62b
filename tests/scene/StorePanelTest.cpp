/*
 * Checks the gold store: how its cells are arranged, which of them are offered, and how much gold
 * a pack, a video or a share pays. Set-up only scripts the host; each test builds the scene
 * itself, so it can first attach listeners, use up shares or replace the host. Tests then open the
 * store, look up a cell by its kind of purchase, trigger it and play the host's reply. Payment is
 * measured as the difference from the gold read just before, so the starting balance does not
 * matter. Videos, shares and host switches each run through a table of cases.
 */
#include "scene/ScreensSceneFixture.h"

#include "data/ConfigControl.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/DesktopHost.h"
#include "platform/GameADManager.h"
#include "screens/StoreItem.h"
#include "screens/StorePanel.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace
{
const std::string kAdd = "PanelParent/GameGoldPanel/top_left/gold/Add";

// The gold store opened from the gold counter, over home.
class StorePanelTest : public ScreensSceneFixture
{
protected:
    void SetUp() override
    {
        ScreensSceneFixture::SetUp();
        host->Answer("includeAD", true);
        host->Answer("showState", true);
        host->Answer("isReadyRewardVideo", true);
    }

    StorePanel* OpenStore()
    {
        ReachHome();
        // ReachHome has already closed the sign-in calendar if it had opened, so it does not lie
        // over the counter.
        Tap(kAdd);
        Step(5);
        // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Callers check the returned pointer themselves.
        EXPECT_TRUE(PanelOpen(PanelName::StorePanel)) << "the add button opens the store";
        return UIPanelManager::instance().GetPanel<StorePanel>(PanelName::StorePanel);
    }

    static std::vector<StoreItem*> Cells(StorePanel& store)
    {
        std::vector<StoreItem*> cells;
        // An unset list reads as an empty one, so a store without cells gives an empty result.
        for (const auto& handle : store.allstoreitem.value_or(std::vector<engine::Handle<StoreItem>>{}))
        {
            cells.push_back(handle.Get());
        }
        return cells;
    }

    static StoreItem* CellOf(StorePanel& store, GoldBuyType type, const std::string& productId = "")
    {
        for (StoreItem* cell : Cells(store))
        {
            // Without a product id the first cell of the type is returned, which is enough for the
            // video and share cells. Packs share one type, so a particular pack needs its id, such
            // as "4".
            if (cell != nullptr && cell->data.BuyType() == type && (productId.empty() || cell->data.productID == productId))
            {
                return cell;
            }
        }
        return nullptr;
    }

    // A player's tap on a cell's buy button (clone paths are not unique, so by object).
    static void TapBuy(StoreItem* cell)
    {
        ASSERT_NE(cell, nullptr);
        engine::SceneObject* button = cell->btn_buy.Get()->GetObject();
        ASSERT_TRUE(button->ActiveInHierarchy()) << "the cell is hidden";
        TapObject(*button);
    }

    // A cell that was not built and one that is hidden both count as not shown.
    static bool CellShown(StoreItem* cell) { return cell != nullptr && cell->GetObject()->ActiveInHierarchy(); }
};

TEST_F(StorePanelTest, OpensFromTheCounterPausesAndBuildsRowsOfFour)
{
    std::vector<bool> pauses;
    // Connected before the store opens, or the first pause would be missed. The connection is
    // declared after the list it writes to and is therefore destroyed before it.
    auto listen = StorePanel::eventGamePause.Connect([&](bool paused) { pauses.push_back(paused); });
    StorePanel* store = OpenStore();
    ASSERT_NE(store, nullptr);
    // Four packs fill the first row; the free-gold and share cells start the next.
    ASSERT_EQ(Cells(*store).size(), 6u);
    StoreItem* pack = CellOf(*store, GoldBuyType::Money, "4");
    StoreItem* ad = CellOf(*store, GoldBuyType::Ad);
    ASSERT_NE(pack, nullptr);
    ASSERT_NE(ad, nullptr);
    // Pack 4 sits in a full row. Six cells in rows of four leave two for the second row, so the
    // video cell must have another parent.
    EXPECT_EQ(pack->GetObject()->Parent()->ChildCount(), StorePanel::ONEPAGENUM);
    EXPECT_NE(ad->GetObject()->Parent(), pack->GetObject()->Parent());
    EXPECT_EQ(Cells(*store)[0]->obj_double.Get()->ActiveSelf(), true) << "the first pack doubles";
    EXPECT_EQ(pauses, (std::vector<bool>{true}));

    Tap("PanelParent/StorePanel/Frame/Close");
    EXPECT_FALSE(PanelOpen(PanelName::StorePanel));
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

// The free-gold video: each answer of the host, and the gold it is worth.
struct FreeGoldCase
{
    // Also becomes the suffix of the test's name, so it may hold only letters and digits.
    const char* name;
    // The host's answers after the tap: C completed, F failed, X closed early.
    const char* answers;
    // The total after all answers, not the amount for each of them.
    int gold;
};

class StoreFreeGold : public StorePanelTest, public ::testing::WithParamInterface<FreeGoldCase>
{
};

TEST_P(StoreFreeGold, PaysTheAmountShownOncePerCompletedVideo)
{
    const FreeGoldCase& c = GetParam();
    StorePanel* store = OpenStore();
    ASSERT_NE(store, nullptr);
    StoreItem* ad = CellOf(*store, GoldBuyType::Ad);
    ASSERT_TRUE(CellShown(ad));
    EXPECT_EQ(ad->text_itemnum.Get()->text, "100") << "the first video of the day";
    const int before = PlayerData::instance().GetPlayerGold();

    TapBuy(ad);
    EXPECT_EQ(host->CountOf("loadAndShowRewardVideoAD"), 1u);
    // Plays the answers one by one, with frames in between, so each is handled before the next
    // arrives. With "FC" the failure ends the request and the late completion pays nothing; with
    // "CC" the first completion pays 100 and the second adds nothing.
    for (const char* answer = c.answers; *answer != '\0'; ++answer)
    {
        if (*answer == 'C')
        {
            host->Inject("ShowAwardVideoCallBack", "free");
        }
        else
        {
            // A failure and an early close arrive through the same callback and differ only in
            // their text.
            host->Inject("ShowAwardVideoFailedCallBack", *answer == 'F' ? "err" : "closed");
        }
        Step(2);
    }
    Step(10);
    EXPECT_EQ(PlayerData::instance().GetPlayerGold() - before, c.gold);
    if (c.gold > 0)
    {
        EXPECT_EQ(ad->text_itemnum.Get()->text, "200") << "the next video is worth more";
        EXPECT_EQ(ad->PriceText(), "00:30") << "and waits its cooldown";
        // A tap during the cooldown asks for nothing.
        TapBuy(ad);
        EXPECT_EQ(host->CountOf("loadAndShowRewardVideoAD"), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreFreeGold,
                         ::testing::Values(FreeGoldCase{"Completed", "C", 100}, FreeGoldCase{"Failed", "F", 0},
                                           FreeGoldCase{"ClosedEarly", "X", 0},
                                           FreeGoldCase{"LateCompletionAfterFailure", "FC", 0},
                                           FreeGoldCase{"DuplicatedCompletion", "CC", 100}),
                         [](const ::testing::TestParamInfo<FreeGoldCase>& info) { return std::string(info.param.name); });

TEST_F(StorePanelTest, ThePackBoughtFirstPaysDoubleOnceAndTheCounterCountsUp)
{
    StorePanel* store = OpenStore();
    ASSERT_NE(store, nullptr);
    StoreItem* first = CellOf(*store, GoldBuyType::Money, "1");
    // Scripts the host to answer each pay call with a purchase success, so the taps below need no
    // injected reply.
    host->CallbackOn("pay", "OnPurchaseSuccess", "1", 1, 2);
    const int before = PlayerData::instance().GetPlayerGold();

    TapBuy(first);
    Step(10);
    EXPECT_EQ(PlayerData::instance().GetPlayerGold() - before, 1200);
    EXPECT_FALSE(first->obj_double.Get()->ActiveSelf());
    EXPECT_TRUE(PanelOpen(PanelName::GoldFlyPanel)) << "coins fly from the pack";
    ASSERT_EQ(host->CountOf("reportOrderComplete"), 1u);

    TapBuy(first);
    Step(10);
    // The first purchase pays 600 twice, the second pays 600 once, which makes 1800 in all.
    EXPECT_EQ(PlayerData::instance().GetPlayerGold() - before, 1200 + 600);
}

// The share pays when the player comes back more than 5 s after it began.
struct ShareCase
{
    const char* name;
    int awaySeconds;
    int sharesUsedBefore;
    int gold;
    bool alert;
};

class StoreShare : public StorePanelTest, public ::testing::WithParamInterface<ShareCase>
{
};

TEST_P(StoreShare, PaysOnlyForAReturnAfterFiveSecondsWhileSharesAreLeft)
{
    const ShareCase& c = GetParam();
    auto now = std::chrono::system_clock::now();
    // The source reads the local variable by reference, so moving that variable forward moves the
    // time the tools see.
    InlandSdkTools::SetNowSource([&] { return now; });
    // Uses up shares before the gold is read, so nothing done here can count towards the payment.
    for (int i = 0; i < c.sharesUsedBefore; ++i)
    {
        PlayerData::instance().GetShareGift();
    }
    StorePanel* store = OpenStore();
    ASSERT_NE(store, nullptr);
    const int before = PlayerData::instance().GetPlayerGold();
    store->StoreItem_eventBuyGold(CellOf(*store, GoldBuyType::Share)->data);
    // The request goes out even when no shares are left; that case differs only in paying nothing
    // and showing the alert.
    EXPECT_EQ(host->CountOf("share"), 1u);
    // The time must move before the return below, since the length of the absence decides the
    // payment: 6 s is over the limit of 5 and pays, 4 s is not.
    now += std::chrono::seconds(c.awaySeconds);
    // The application comes back.
    engine::Scene::Current().BroadcastAppPause(true);
    engine::Scene::Current().BroadcastAppPause(false);
    Step(3);
    EXPECT_EQ(PlayerData::instance().GetPlayerGold() - before, c.gold);
    EXPECT_EQ(PanelOpen(PanelName::Alert), c.alert);
    // Removed before the local time variable it refers to goes out of scope.
    InlandSdkTools::SetNowSource(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreShare,
                         ::testing::Values(ShareCase{"BackAfterSixSeconds", 6, 0, 100, false},
                                           ShareCase{"BackWithinFiveSeconds", 4, 0, 0, false},
                                           ShareCase{"NoSharesLeft", 6, 99, 0, true}),
                         [](const ::testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

// Switches off hide what they gate, also on the stand-in host a script drives.
struct SwitchCase
{
    const char* name;
    // Laid over the shipped switches, so an empty object leaves them all as they are.
    nlohmann::json switches;
    bool packs;
    bool ad;
    bool share;
};

class StoreSwitches : public StorePanelTest, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(StoreSwitches, SwitchesOffHideTheirCells)
{
    const SwitchCase& c = GetParam();
    DesktopHost::Paths paths;
    paths.defaults = RINGSHOT_SOURCE_DIR "/assets/Config/host.json";
    auto desktop = std::make_shared<DesktopHost>(paths);
    // Patched and put in place before the scene is built, so the store sees these switches from
    // the start. The answers scripted in set-up belong to the recording host and play no part
    // here.
    desktop->PatchSettings({{"switches", c.switches}});
    InlandSdkTools::SetTransport(desktop);
    ReachHome();
    UIPanelManager::instance().OpenPanel(PanelName::StorePanel);
    Step(3);
    auto* store = UIPanelManager::instance().GetPanel<StorePanel>(PanelName::StorePanel);
    ASSERT_NE(store, nullptr);
    // Packs are checked for existence, because none may be built with payments off. The other two
    // cells may be either missing or hidden.
    EXPECT_EQ(CellOf(*store, GoldBuyType::Money) != nullptr, c.packs);
    EXPECT_EQ(CellShown(CellOf(*store, GoldBuyType::Ad)), c.ad);
    EXPECT_EQ(CellShown(CellOf(*store, GoldBuyType::Share)), c.share);
}

// A nested pair such as {{"share", false}} becomes a JSON object with one key. Each case after the
// first turns off one switch and expects only the matching kind of cell to go.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreSwitches,
    ::testing::Values(SwitchCase{"AllOn", nlohmann::json::object(), true, true, true},
                      SwitchCase{"PaymentsOff", {{"pay_estimate", false}}, false, true, true},
                      SwitchCase{"SharesOff", {{"share", false}}, true, true, false},
                      SwitchCase{"RewardedVideosOff", {{"incentive_ad_2", false}}, true, false, true}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });
} // namespace
