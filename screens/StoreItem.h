#pragma once

#include "data/GoldStoreConfig.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <string>

namespace engine
{
class Button;
class Image;
class Text;
class Transform;
} // namespace engine

// One cell of the gold store: a row's icon, amount and buy button with its price, the
// first-purchase double badge and the red reminder badge. A tap tells the store which row it was.
class StoreItem : public engine::Component
{
public:
    static inline engine::Event<const GoldStoreValue&> eventBuyGold;

    // Where the buy button's image sits: beside the price for a pack, centred for the others.
    static constexpr float kBuyImageMoneyX = -35.0f;
    static constexpr float kBuyImageY = -85.0f;
    static constexpr float kPriceY = -35.0f;
    static constexpr int kPriceFontSize = 22;
    static constexpr int kTextShare = 112;
    static constexpr int kTextFree = 109;

    GoldStoreValue data;
    engine::Handle<engine::Image> img_icon;
    engine::Handle<engine::Text> text_itemnum;
    engine::Handle<engine::Button> btn_buy;
    engine::Handle<engine::Image> img_buy;
    engine::Handle<engine::Text> text_price;
    engine::ObjectRef obj_double;
    engine::ObjectRef obj_tip;

    void SetValue(const GoldStoreValue& row, bool doublestate);
    void UpdateDoubleState(bool state);
    void UpdateTipState(bool state);
    void UpdateDes(const std::string& text);
    // The icon's transform when the cell shows the row with that id.
    engine::Transform* GoldStoreIdEqual(int id) const;
    // The price text as shown (the countdown or the "free" label of the ad cell).
    std::string PriceText() const;

    void OnClickedBuy();

private:
    void CentrePrice();
};

void RegisterStoreItem();
