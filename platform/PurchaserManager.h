#pragma once

#include "engine/core/Event.h"
#include "framework/SingleInstance.h"
#include "platform/Product.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Turns the gold store's real-money rows into products, starts purchases on the host, delivers a
// paid order to the screen that bought it and then reports the order complete. It also credits
// orders the host delivers again and redeems gift codes. The host checks payments and codes; the
// game only ever receives a product id.
class PurchaserManager : public SingleInstance<PurchaserManager>
{
  public:
    static constexpr int kTextEmptyOrder = 75;
    static constexpr int kTextCodeRefused = 100;

    PurchaserManager();

    // Builds StoreProduct once, from the tables; the start-up object calls it.
    void Initialize();
    bool IsInitialized() const { return StoreProduct.has_value(); }

    // Starts a purchase; true when the host was asked. callBack receives the product once paid.
    bool BuyProductID(const std::string& storeid, std::function<void(const Product&)> callBack);

    // Host callbacks.
    void OnPurchaseSuccess(const std::string& productId);
    void OnPurchaseFailed(const std::string& msg);
    void CheckPayCallBack(const std::string& productId);
    void UseRedemptionSuccess(const std::string& productId);
    void UseRedemptionFailed(const std::string& msg);

    // Credits the product, then reports the order complete; state is the re-order flag.
    void AddGoodsByProductID(const std::string& productId, bool state);
    void UseRedemptionCode(const std::string& code);
    // Credits a pack's gold with the delay flag, twice num on the first purchase of the doubling
    // product (which uses the double up); the gold credited.
    static int CreditPack(const std::string& productId, int num);

    // First product with that id in table order; null when none.
    const Product* GetProductsByID(const std::string& storeid) const;
    static Product IniProduct(const std::string& productId, const std::string& productType,
                              const std::string& productName, const std::string& productDesc, int price,
                              int num);
    // Empty (with a log line) before Initialize.
    std::vector<Product> GetAllProduct() const;
    void TestProduct();

    std::optional<std::vector<Product>> StoreProduct;
    bool buying = false;
    std::function<void(const Product&)> BuyCallBack;

    // The product of the purchase in progress; empty when none is.
    const std::string& PendingProductId() const { return pendingProductId_; }
    bool RedemptionPending() const { return redemptionPending_; }

  private:
    static void OpenAlert(int textId);
    static void ShowGiftFlight(int num);

    std::string pendingProductId_;
    bool redemptionPending_ = false;
    engine::Connection connections_[5];
};
