/*
 * Carries a store purchase from request to delivery and credits the gold. Initialize must build
 * the product table first, because buying and crediting both look products up there. A purchase
 * leaves its state in buying, pendingProductId_ and BuyCallBack, and the host's answer comes back
 * later through the events subscribed in the constructor. New and re-delivered orders meet in
 * AddGoodsByProductID, which delivers first and reports to the host last. Gift codes take a
 * separate path guarded by redemptionPending_ and report no order.
 */
#include "platform/PurchaserManager.h"

#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/LanguageManager.h"
#include "framework/PanelName.h"
#include "framework/UIPanelManager.h"
#include "platform/InlandSdkTools.h"
#include "screens/GameGoldPanel.h"

PurchaserManager::PurchaserManager()
{
    // Callbacks can reach the manager before Initialize has run; with no product table the lookup
    // finds nothing, so nothing is credited or reported. Each lambda captures this, so none may
    // run after the manager is gone.
    connections_[0] = InlandSdkTools::eventOnPurchaseSuccess.Connect([this](const std::string& id)
                                                                     { OnPurchaseSuccess(id); });
    connections_[1] = InlandSdkTools::eventOnPurchaseFailed.Connect([this](const std::string& msg)
                                                                    { OnPurchaseFailed(msg); });
    connections_[2] = InlandSdkTools::eventCheckPayCallBack.Connect([this](const std::string& id)
                                                                    { CheckPayCallBack(id); });
    connections_[3] = InlandSdkTools::eventUseRedemptionSuccess.Connect([this](const std::string& id)
                                                                        { UseRedemptionSuccess(id); });
    connections_[4] = InlandSdkTools::eventUseRedemptionFailed.Connect([this](const std::string& msg)
                                                                       { UseRedemptionFailed(msg); });
}

void PurchaserManager::Initialize()
{
    // A second build would replace the vector and leave pointers handed out by GetProductsByID
    // dangling.
    if (StoreProduct)
    {
        return;
    }
    std::vector<Product> products;
    for (const GoldStoreValue& row : ConfigControl::instance().GoldStoreConf().GetAllValue())
    {
        // A row with productID "0" yields no product, so it can't be bought or found by id: rows
        // "0", "3" and "4" give two products.
        if (row.productID != "0")
        {
            products.push_back(IniProduct(row.productID, row.productType, row.productName, row.productDesc,
                                          row.price, row.num));
        }
    }
    // Set even when no row qualified, so an empty table still counts as initialized.
    StoreProduct = std::move(products);
    engine::Log::Info(engine::Format("PurchaserManager: {0} products", StoreProduct->size()));
}

Product PurchaserManager::IniProduct(const std::string& productId, const std::string& productType,
                                     const std::string& productName, const std::string& productDesc,
                                     int price, int num)
{
    Product product;
    product.productId = productId;
    product.productType = productType;
    product.productName = productName;
    product.productDesc = productDesc;
    product.price = price;
    product.num = num;
    return product;
}

// The pointer refers to an element inside StoreProduct, so it holds only while that vector is
// unchanged, and the caller must not delete it.
const Product* PurchaserManager::GetProductsByID(const std::string& storeid) const
{
    if (!StoreProduct)
    {
        return nullptr;
    }
    for (const Product& product : *StoreProduct)
    {
        if (product.productId == storeid)
        {
            return &product;
        }
    }
    return nullptr;
}

// Returns copies, which stay usable whatever later happens to StoreProduct.
std::vector<Product> PurchaserManager::GetAllProduct() const
{
    if (!StoreProduct)
    {
        engine::Log::Info("需要修改的地方");
        return {};
    }
    return *StoreProduct;
}

// True means only that the request went out; payment is known when OnPurchaseSuccess runs. Both
// false returns come before any purchase state is touched, so callBack is then dropped and never
// called.
bool PurchaserManager::BuyProductID(const std::string& storeid, std::function<void(const Product&)> callBack)
{
    if (!StoreProduct)
    {
        engine::Log::Info("BuyProductID FAIL. Not initialized.");
        return false;
    }
    const Product* product = GetProductsByID(storeid);
    if (product == nullptr)
    {
        engine::Log::Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not "
                          "available for purchase");
        return false;
    }
    // All three are set before the host is asked, because OnPurchaseSuccess checks buying and the
    // pending id, and AddGoodsByProductID needs the function.
    BuyCallBack = std::move(callBack);
    buying = true;
    pendingProductId_ = product->productId;
    InlandSdkTools::instance().BuyProduct(product->price, product->productId, product->productName,
                                          product->productDesc, product->productCategory);
    engine::Log::Info(engine::Format("Purchasing product asychronously: '{0}'", product->productName));
    return true;
}

void PurchaserManager::OnPurchaseSuccess(const std::string& productId)
{
    engine::Log::Info("购买成功回调" + productId);
    // The first accepted success clears buying, so a duplicate of it ends here and is not credited
    // twice.
    if (!buying)
    {
        return;
    }
    // A success naming another product than the one being bought is not this purchase's: left
    // unreported, the host delivers it again through CheckPayCallBack.
    if (!productId.empty() && productId != pendingProductId_)
    {
        engine::Log::Info(
            engine::Format("PurchaserManager: success for {0} while {1} is being bought; left open",
                           productId, pendingProductId_));
        return;
    }
    AddGoodsByProductID(productId, false);
    buying = false;
    pendingProductId_.clear();
}

void PurchaserManager::OnPurchaseFailed(const std::string& msg)
{
    engine::Log::Info("购买失败回调" + msg);
    // Only the delivery function goes. buying and pendingProductId_ stay, so a success that
    // follows the failure is still accepted and then credited through CreditPack.
    BuyCallBack = nullptr;
}

void PurchaserManager::AddGoodsByProductID(const std::string& productId, bool state)
{
    if (productId.empty())
    {
        // Without an id there is no product to credit and no order to report, so the player just
        // gets an alert.
        OpenAlert(kTextEmptyOrder);
        return;
    }
    const Product* product = GetProductsByID(productId);
    if (product == nullptr)
    {
        // Returning before reportOrderComplete matters: the host must not be told that an order is
        // complete when nothing was delivered.
        engine::Log::Info(engine::Format("PurchaserManager: no product {0}; nothing credited", productId));
        return;
    }
    // A re-delivery never takes the pending purchase's delivery function: that one belongs to the
    // order still in progress.
    if (!state && BuyCallBack)
    {
        // Taken out of the member before the call so that it serves one delivery only. The
        // explicit null is needed because a moved-from std::function is not guaranteed to be
        // empty.
        auto callBack = std::move(BuyCallBack);
        BuyCallBack = nullptr;
        callBack(*product);
    }
    else
    {
        // A re-delivered order, or one paid after the host first reported it failed: paid as the
        // store pays a pack, with the coins flying from the counter's centre.
        ShowGiftFlight(CreditPack(product->productId, product->num));
    }
    // Reported only once the gold is stored, so a crash in between makes the host deliver again.
    InlandSdkTools::instance().reportOrderComplete(product->productId, state);
}

// Doubling depends on the product's state before this purchase: with num 60 an unused double
// credits 120 and is then marked as used, so the next purchase of that product credits 60.
int PurchaserManager::CreditPack(const std::string& productId, int num)
{
    PlayerData& player = PlayerData::instance();
    const bool doubled = player.BuyDoubleState(productId);
    const int gold = doubled ? num * 2 : num;
    // The gold and the used-up double land together or not at all.
    engine::KeyValueStore::Batch batch;
    player.SetPlayerGold(gold, true);
    if (doubled)
    {
        player.SetDoubleState(productId);
    }
    // The batch ends with this scope, before AddGoodsByProductID goes on to report the order.
    return gold;
}

void PurchaserManager::CheckPayCallBack(const std::string& productId)
{
    engine::Log::Info("PurchaserManager: order delivered again: " + productId);
    // There is no check of buying here, since a re-delivery can arrive with no purchase in
    // progress. True keeps BuyCallBack untouched and tells the host that this is a re-order.
    AddGoodsByProductID(productId, true);
}

void PurchaserManager::UseRedemptionCode(const std::string& code)
{
    // Set before the code is sent, because both answer handlers ignore an answer while this is
    // false.
    redemptionPending_ = true;
    InlandSdkTools::instance().UseCDKEY(code);
}

void PurchaserManager::UseRedemptionSuccess(const std::string& productId)
{
    engine::Log::Info("CDKEY兑换成功" + productId);
    // One code, one reward: answers nobody waits for grant nothing.
    if (!redemptionPending_)
    {
        engine::Log::Info("PurchaserManager: gift-code answer with no code sent; ignored");
        return;
    }
    // Cleared before the lookup, so an answer naming an unknown product also ends the wait and a
    // later answer grants nothing.
    redemptionPending_ = false;
    const Product* product = GetProductsByID(productId);
    if (product == nullptr)
    {
        return;
    }
    // Gift codes pay the plain num: CreditPack is bypassed, so a code neither gets the
    // first-purchase double nor uses it up.
    PlayerData::instance().SetPlayerGold(product->num, true);
    ShowGiftFlight(product->num);
}

void PurchaserManager::UseRedemptionFailed(const std::string& msg)
{
    engine::Log::Info("CDKEY兑换失败:" + msg);
    if (!redemptionPending_)
    {
        engine::Log::Info("PurchaserManager: gift-code answer with no code sent; ignored");
        return;
    }
    // Ends the wait, so a repeated refusal opens no second alert.
    redemptionPending_ = false;
    OpenAlert(kTextCodeRefused);
}

void PurchaserManager::TestProduct()
{
    redemptionPending_ = true;
    UseRedemptionSuccess("4");
}

void PurchaserManager::OpenAlert(int textId)
{
    UIPanelManager::instance().OpenPanel(PanelName::Alert, {LanguageManager::instance().GetTextById(textId)});
}

// Callers store the gold first and pass the same amount here, so the coins shown match what was
// credited.
void PurchaserManager::ShowGiftFlight(int num)
{
    GameGoldPanel::FlyGoldToCounter(num, GameGoldPanel::centerTrans.Get());
}
