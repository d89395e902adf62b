/*
 * Fills one store cell from a config row and keeps that row, so a later tap can raise it and a
 * caller can find the cell by the row's ID. The buy type decides where the amount and the price
 * text come from and how they are placed. Afterwards the badges, price text and ad amount can be
 * updated without a new SetValue. A missing widget is skipped.
 */
#include "screens/StoreItem.h"

#include "data/ConstData.h"
#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"

namespace
{
// The name completes the button's sprite name, so an ad row asks for "btn_Ad"; types without a
// case give "btn_None".
const char* BuyTypeName(GoldBuyType type)
{
    switch (type)
    {
    case GoldBuyType::Money:
        return "Money";
    case GoldBuyType::Ad:
        return "Ad";
    case GoldBuyType::Share:
        return "Share";
    default:
        return "None";
    }
}
} // namespace

void StoreItem::SetValue(const GoldStoreValue& row, bool doublestate)
{
    data = row;
    if (engine::Image* icon = img_icon.Get())
    {
        icon->SetSprite(row.Icon);
        icon->SetNativeSize();
    }
    engine::Image* buy = img_buy.Get();
    if (buy != nullptr)
    {
        buy->SetSprite(std::string("btn_") + BuyTypeName(row.BuyType()));
        buy->SetNativeSize();
    }
    // Packs show the row's own number; the share and ad cases replace it with the current share
    // setting or the player's current ad amount. Types without a case keep this number, an empty
    // price and a centred button.
    int amount = row.num;
    float buyX = 0.0f;
    std::string price;
    switch (row.BuyType())
    {
    case GoldBuyType::Money:
        buyX = kBuyImageMoneyX;
        price = engine::Format("￥{0}", row.price);
        break;
    case GoldBuyType::Share:
        amount = ConstData::Share_coin_num();
        price = LanguageManager::instance().GetTextById(kTextShare);
        CentrePrice();
        break;
    case GoldBuyType::Ad:
        amount = PlayerData::instance().GetCurCoinAdNum();
        price = LanguageManager::instance().GetTextById(kTextFree);
        CentrePrice();
        break;
    default:
        break;
    }
    if (buy != nullptr)
    {
        buy->GetObject()->GetTransform().SetLocalPosition({buyX, kBuyImageY, 0.0f});
    }
    if (engine::Text* number = text_itemnum.Get())
    {
        number->SetText(engine::Format("{0}", amount));
    }
    if (engine::Text* priceText = text_price.Get())
    {
        priceText->SetText(price);
    }
    UpdateDoubleState(doublestate);
    // The reminder is cleared on every fill, so a caller that wants it lit must call
    // UpdateTipState after SetValue.
    UpdateTipState(false);
}

// Called for share and ad rows only; a money row leaves the price label's alignment, size and
// position as they were.
void StoreItem::CentrePrice()
{
    engine::Text* price = text_price.Get();
    if (price == nullptr)
    {
        return;
    }
    price->alignment = engine::TextAnchor::MiddleCenter;
    price->fontSize = kPriceFontSize;
    if (auto* rect = price->GetObject()->GetComponent<engine::RectTransform>())
    {
        rect->SetPivot({0.5f, 0.5f});
    }
    price->GetObject()->GetTransform().SetLocalPosition({0.0f, kPriceY, 0.0f});
}

void StoreItem::UpdateDoubleState(bool state)
{
    if (engine::SceneObject* badge = obj_double.Get())
    {
        badge->SetActive(state);
    }
}

void StoreItem::UpdateTipState(bool state)
{
    if (engine::SceneObject* tip = obj_tip.Get())
    {
        tip->SetActive(state);
    }
}

void StoreItem::UpdateDes(const std::string& text)
{
    // The ad amount comes from the player data and may have changed since the cell was filled, so
    // it is read again with each new label.
    if (data.BuyType() == GoldBuyType::Ad)
    {
        if (engine::Text* number = text_itemnum.Get())
        {
            number->SetText(engine::Format("{0}", PlayerData::instance().GetCurCoinAdNum()));
        }
    }
    if (engine::Text* price = text_price.Get())
    {
        price->SetText(text);
    }
}

engine::Transform* StoreItem::GoldStoreIdEqual(int id) const
{
    // A matching row without an icon also gives null, so a caller can use the result without
    // checking the icon.
    engine::Image* icon = img_icon.Get();
    if (data.ID != id || icon == nullptr)
    {
        return nullptr;
    }
    return &icon->GetObject()->GetTransform();
}

std::string StoreItem::PriceText() const
{
    const engine::Text* price = text_price.Get();
    return price != nullptr ? price->text : std::string();
}

void StoreItem::OnClickedBuy()
{
    eventBuyGold.Raise(data);
}

void RegisterStoreItem()
{
    using S = StoreItem;
    // The strings are the names under which these members are looked up, so they must stay in step
    // with whatever refers to them by name.
    engine::TypeRegistry::Register<StoreItem>("StoreItem")
        .Field("img_icon", &S::img_icon)
        .Field("text_itemnum", &S::text_itemnum)
        .Field("btn_buy", &S::btn_buy)
        .Field("img_buy", &S::img_buy)
        .Field("text_price", &S::text_price)
        .Field("obj_double", &S::obj_double)
        .Field("obj_tip", &S::obj_tip)
        .Method("OnClickedBuy", &S::OnClickedBuy);
}
