/*
 * Plays purchase, re-delivery and gift code exchanges against PurchaserManager and checks the gold
 * credited, the packs handed to the store screen and the completions reported to the host. The
 * fixture rebuilds the singletons over an in-memory key-value store and a RecordingTransport, so a
 * test injects the host's messages and reads the game's calls back from the same object. An
 * injected message takes effect on a later frame, so Step must run before its result is checked.
 * Parameterised scripts cover the possible orders of messages, and separate tests cover a restart,
 * the product list and refused purchases.
 */
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/SingletonRegistry.h"
#include "platform/DesktopHost.h"
#include "platform/InlandSdkTools.h"
#include "platform/PurchaserManager.h"
#include "platform/RecordingTransport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Report = std::pair<std::string, bool>;

// The numeric ID and the productID are independent: row 7 has the productID "gift_300". The name
// and description are built from the numbers, so Row(2, "2", 1300, 12) is called "1300 gold" and
// described as "pack 2".
GoldStoreValue Row(int id, std::string productID, int num, int price)
{
    GoldStoreValue row;
    row.ID = id;
    row.productID = std::move(productID);
    row.num = num;
    row.price = price;
    row.productType = "gold";
    row.productName = std::to_string(num) + " gold";
    row.productDesc = "pack " + std::to_string(id);
    return row;
}

GoldStoreConfig TestStore()
{
    GoldStoreConfig store;
    // Row 5 has neither price nor gold and must never be sold. Row 7 costs nothing but grants 300,
    // which makes it a gift. The expectations below treat pack "1" as the doubling pack, worth 2 *
    // 600 = 1200 the first time.
    store.dataMaps = {Row(1, "1", 600, 6), Row(2, "2", 1300, 12), Row(3, "3", 3500, 30), Row(5, "0", 0, 0),
                      Row(7, "gift_300", 300, 0)};
    return store;
}

class PurchaserManagerTest : public EngineFixture
{
  protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The order matters here: old singletons go first, the transport is in place before
        // InlandSdkTools is created, and the table is loaded before Initialize builds the products
        // from it.
        SingletonRegistry::ResetAll();
        engine::KeyValueStore::Open(":memory:");
        host = std::make_shared<RecordingTransport>();
        InlandSdkTools::SetTransport(host);
        InlandSdkTools::instance();
        ConfigControl::instance().Use(TestStore());
        PurchaserManager::instance().Initialize();
        // Drops whatever start-up sent, so that later counts and reports contain the test's own
        // calls only.
        host->ClearCalls();
    }
    void TearDown() override
    {
        // The singletons go while the key-value store is still open.
        SingletonRegistry::ResetAll();
        engine::KeyValueStore::Close();
        EngineFixture::TearDown();
    }

    // Turns the recorded completion reports into pairs of product id and flag, in the order they
    // were sent. The scripts expect true for a re-delivered order and false for the answer to a
    // purchase. A call with too few arguments or other types throws here and so fails the test.
    std::vector<Report> Reports() const
    {
        std::vector<Report> reports;
        for (const auto& call : host->CallsOf("reportOrderComplete"))
        {
            reports.emplace_back(std::get<std::string>(call.args.at(0)), std::get<bool>(call.args.at(1)));
        }
        return reports;
    }

    std::shared_ptr<RecordingTransport> host;
};

// One step of a host exchange; the host's answers arrive through the bridge on the next frame.
struct Exchange
{
    enum Kind
    {
        Buy,
        Paid,
        Failed,
        Redelivered,
        SendCode,
        CodeAccepted,
        CodeRefused,
    };
    Kind kind;
    // The product id for Buy, Paid, Redelivered and CodeAccepted, and the typed code for SendCode.
    // Failed and CodeRefused ignore it and inject a fixed text.
    std::string id;
};

struct OrderCase
{
    const char* name;
    std::vector<Exchange> script;
    // Net change over the whole script, whether the delivery function or the manager credited the
    // gold.
    int goldChange;
    std::vector<std::string> delivered; // products handed to the store screen's function
    // Compared as a whole, so a missing, extra or reordered report fails the case.
    std::vector<Report> reports;
};

class OrderScripts : public PurchaserManagerTest, public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P(OrderScripts, CreditEachPaidOrderOnceAndReportOnlyWhatWasCredited)
{
    const OrderCase& c = GetParam();
    PurchaserManager& store = PurchaserManager::instance();
    PlayerData& player = PlayerData::instance();
    const int goldBefore = player.GetPlayerGold();
    std::vector<std::string> delivered;
    // The store screen's delivery function credits the pack's gold itself.
    auto deliver = [&](const Product& product)
    {
        delivered.push_back(product.productId);
        // This has to add to the balance, not replace it: in RedeliveryDuringPurchase the 3500
        // credited before must survive this 1300 to give 4800.
        player.SetPlayerGold(product.num, true);
    };
    for (const Exchange& step : c.script)
    {
        switch (step.kind)
        {
        case Exchange::Buy:
            // A Buy step must be accepted, so the scripts can only buy products that are on sale.
            EXPECT_TRUE(store.BuyProductID(step.id, deliver));
            break;
        case Exchange::Paid:
            host->Inject("OnPurchaseSuccess", step.id);
            break;
        case Exchange::Failed:
            host->Inject("OnPurchaseFailed", "cancelled");
            break;
        case Exchange::Redelivered:
            // The same product id takes another path under this message: the manager credits the
            // gold itself and the waiting delivery function stays untouched.
            host->Inject("CheckPayCallBack", step.id);
            break;
        case Exchange::SendCode:
            store.UseRedemptionCode(step.id);
            break;
        case Exchange::CodeAccepted:
            host->Inject("UseRedemptionSuccess", step.id);
            break;
        case Exchange::CodeRefused:
            host->Inject("UseRedemptionFailed", "invalid");
            break;
        }
        // One frame per step lets each answer arrive before the next step is played, which keeps
        // the script's order strict.
        Step();
    }
    EXPECT_EQ(player.GetPlayerGold() - goldBefore, c.goldChange);
    EXPECT_EQ(delivered, c.delivered);
    EXPECT_EQ(Reports(), c.reports);
}

using E = Exchange;
// Each case lists its name, script, gold change, delivered products and reports. Gold without a
// delivered product means that the manager credited it itself: in SuccessAfterFailure the failure
// has ended the purchase, so 1300 arrives with an empty delivered list.
// RedeliveredDoublingPackTwice gives 1200 for the first order and 600 for the second, 1800 in all.
// Gift codes add gold but send no completion report, and an accepted code counts only while an
// answer to a sent code is awaited.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderScripts,
    ::testing::Values(
        OrderCase{"PaidPack", {{E::Buy, "2"}, {E::Paid, "2"}}, 1300, {"2"}, {{"2", false}}},
        OrderCase{"SecondSuccessIgnored",
                  {{E::Buy, "2"}, {E::Paid, "2"}, {E::Paid, "2"}},
                  1300,
                  {"2"},
                  {{"2", false}}},
        // A payment the host first reported failed is still paid for once it succeeds.
        OrderCase{"SuccessAfterFailure",
                  {{E::Buy, "2"}, {E::Failed, ""}, {E::Paid, "2"}},
                  1300,
                  {},
                  {{"2", false}}},
        // A re-delivery is credited on its own and leaves the purchase in progress alone.
        OrderCase{"RedeliveryDuringPurchase",
                  {{E::Buy, "2"}, {E::Redelivered, "3"}, {E::Paid, "2"}},
                  3500 + 1300,
                  {"2"},
                  {{"3", true}, {"2", false}}},
        OrderCase{"RedeliveryWithoutPurchase", {{E::Redelivered, "3"}}, 3500, {}, {{"3", true}}},
        // The doubling pack is worth twice its gold once, however its order reaches the game.
        OrderCase{"RedeliveredDoublingPackTwice",
                  {{E::Redelivered, "1"}, {E::Redelivered, "1"}},
                  1200 + 600,
                  {},
                  {{"1", true}, {"1", true}}},
        OrderCase{"DoublingPackPaidAfterFailure",
                  {{E::Buy, "1"}, {E::Failed, ""}, {E::Paid, "1"}, {E::Paid, "1"}},
                  1200,
                  {},
                  {{"1", false}}},
        // Left unreported, the host delivers that order again later.
        OrderCase{"SuccessForAnotherProduct", {{E::Buy, "2"}, {E::Paid, "3"}}, 0, {}, {}},
        OrderCase{"RedeliveryOfRowsNotForSale", {{E::Redelivered, "0"}, {E::Redelivered, ""}}, 0, {}, {}},
        OrderCase{"EmptySuccessDuringPurchase", {{E::Buy, "2"}, {E::Paid, ""}}, 0, {}, {}},
        OrderCase{"GiftCode", {{E::SendCode, "abc"}, {E::CodeAccepted, "gift_300"}}, 300, {}, {}},
        OrderCase{"GiftAnswerTwice",
                  {{E::SendCode, "abc"}, {E::CodeAccepted, "gift_300"}, {E::CodeAccepted, "gift_300"}},
                  300,
                  {},
                  {}},
        OrderCase{"GiftAnswerNobodyAskedFor", {{E::CodeAccepted, "gift_300"}}, 0, {}, {}},
        OrderCase{"GiftCodeForRowNotForSale", {{E::SendCode, "abc"}, {E::CodeAccepted, "0"}}, 0, {}, {}},
        OrderCase{"GiftCodeRefused",
                  {{E::SendCode, "abc"}, {E::CodeRefused, ""}, {E::CodeAccepted, "gift_300"}},
                  0,
                  {},
                  {}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// A pack paid while the game was not there to hear of it (the answer lost, the app stopped) is
// delivered by the stand-in host at the next start and credited exactly once.
TEST_F(PurchaserManagerTest, OrderPaidButNotDeliveredIsCreditedOnceAfterARestart)
{
    TempFolder data;
    DesktopHost::Paths paths;
    // This file carries the open order from one run's host to the next, as each start creates a
    // new DesktopHost over the same path.
    paths.orders = data / "host_orders.json";
    PlayerData& player = PlayerData::instance();
    const int goldBefore = player.GetPlayerGold();
    auto start = [&](const nlohmann::json& settings)
    {
        // Plays the part of the app stopping: the manager goes, and the delivery function it held
        // goes with it. The new host and the table are set before the two Initialize calls, as in
        // a real start.
        SingletonRegistry::ResetAll();
        auto desktop = std::make_shared<DesktopHost>(paths);
        desktop->PatchSettings(settings);
        InlandSdkTools::SetTransport(desktop);
        ConfigControl::instance().Use(TestStore());
        InlandSdkTools::instance().Initialize();
        PurchaserManager::instance().Initialize();
        return desktop;
    };
    // With "redeliver" the host takes the payment but gives no answer in this run. The delay of 2
    // frames is well within the 10 frames stepped after each start.
    const nlohmann::json quick = {{"answer_delay_frames", 2}, {"purchase_outcome", "redeliver"}};

    auto first = start(quick);
    int delivered = 0;
    EXPECT_TRUE(PurchaserManager::instance().BuyProductID("1", [&](const Product&) { ++delivered; }));
    Step(10);
    EXPECT_EQ(player.GetPlayerGold(), goldBefore) << "nothing reached the game yet";
    // The order stays open at the host because the game has not reported it complete.
    EXPECT_EQ(first->OpenOrders(), (std::vector<std::string>{"1"}));

    auto second = start(quick);
    Step(10);
    EXPECT_EQ(player.GetPlayerGold(), goldBefore + 1200) << "the first purchase of the doubling pack";
    // The first credit uses up the doubling, so a further order of this pack would bring 600.
    EXPECT_FALSE(player.BuyDoubleState("1"));
    EXPECT_TRUE(second->OpenOrders().empty()) << "reported complete";

    // A third start shows that the reported order is closed for good and is not credited again.
    auto third = start(quick);
    Step(10);
    EXPECT_EQ(player.GetPlayerGold(), goldBefore + 1200);
    EXPECT_EQ(delivered, 0) << "the old run's delivery function is gone";
}

TEST_F(PurchaserManagerTest, ProductsAreTheMoneyRowsInTableOrder)
{
    const std::vector<Product> products = PurchaserManager::instance().GetAllProduct();
    std::vector<std::string> ids;
    for (const Product& product : products)
    {
        ids.push_back(product.productId);
    }
    // The row "0" is left out while "gift_300" stays, so a price of zero alone does not exclude a
    // row.
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "gift_300"}));
    EXPECT_EQ(PurchaserManager::instance().GetProductsByID("0"), nullptr);
}

TEST_F(PurchaserManagerTest, PurchaseSendsThePackToTheHostAndRefusesUnknownOnes)
{
    PurchaserManager& store = PurchaserManager::instance();
    EXPECT_FALSE(store.BuyProductID("0", [](const Product&) {}));
    // A refused purchase must not leave the manager waiting for an answer.
    EXPECT_FALSE(store.buying);
    EXPECT_TRUE(store.BuyProductID("3", [](const Product&) {}));
    const auto pay = host->CallsOf("pay");
    ASSERT_EQ(pay.size(), 1u);
    // The arguments are price, product id, name, description and a null, compared with their
    // types: the price has to be a 32-bit integer.
    EXPECT_EQ(pay[0].args, (HostArgs{std::int32_t{30}, std::string("3"), std::string("3500 gold"),
                                     std::string("pack 3"), HostNull{}}));
    // No answer was injected, so the purchase is still in progress.
    EXPECT_TRUE(store.buying);
}

TEST_F(PurchaserManagerTest, PurchaseBeforeTheProductsAreBuiltSendsNothing)
{
    SingletonRegistry::ResetAll();
    // The same host is set again after the reset so that it would record a payment sent by
    // mistake. PurchaserManager is deliberately not initialised, which leaves it without products.
    InlandSdkTools::SetTransport(host);
    EXPECT_FALSE(PurchaserManager::instance().BuyProductID("2", [](const Product&) {}));
    EXPECT_EQ(host->CountOf("pay"), 0u);
}

} // namespace
