/*
 * Runs the gold store: the first opening builds the cells, and later openings only refresh the ad
 * and share offers. A tap arrives as an event from a cell and starts a share, a rewarded video or
 * a purchase, whose result comes back through a callback. The share and ad rows are remembered
 * between tap and result, while a purchase finds its row by product ID. Successful results meet in
 * UpdateGold, which credits the coins and starts their flight. A routine keeps the ad cell's
 * countdown current.
 */
#include "screens/StorePanel.h"

#include "data/ConfigControl.h"
#include "data/ConstData.h"
#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/AppConst.h"
#include "framework/CommonFunc.h"
#include "framework/LanguageManager.h"
#include "framework/MainMono.h"
#include "framework/Scheduler.h"
#include "framework/UIPanelManager.h"
#include "platform/GameADManager.h"
#include "platform/PurchaserManager.h"
#include "screens/GameGoldPanel.h"
#include "screens/StoreItem.h"

#include <chrono>
#include <cstdio>

namespace
{
// An empty reference gives a null transform, which spares callers a check before they pass it on
// as a parent.
engine::Transform* TransformOf(const engine::ObjectRef& ref)
{
    engine::SceneObject* object = ref.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

void OpenAlert(int textId)
{
    UIPanelManager::instance().OpenPanel(PanelName::Alert, {LanguageManager::instance().GetTextById(textId)});
}

void Analytics(const char* eventId)
{
    InlandSdkTools::instance().CustomEvent(eventId);
}
} // namespace

void StorePanel::OnStart()
{
    BasePanel::OnStart();
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
    {
        canvas->overrideSorting = true;
    }
}

void StorePanel::OnEnable()
{
    // Connections are made on each enable and dropped on each disable; without the clear in
    // OnDisable the list would grow and one tap could be handled more than once.
    subscriptions_.push_back(StoreItem::eventBuyGold.Connect([this](const GoldStoreValue& row) { StoreItem_eventBuyGold(row); }));
    subscriptions_.push_back(GameADManager::eventAwardVideoCallBack.Connect(
        [this](const std::string& name) { GameADManager_eventAwardVideoCallBack(name); }));
    subscriptions_.push_back(PlayerData::eventUpdateAdCount.Connect([this] { UpdateAdBtnState(); }));
}

void StorePanel::OnDisable()
{
    subscriptions_.clear();
}

// --- opening and closing -----------------------------------------------------------------------

void StorePanel::OnOpenPanel(const PanelArgs& obj)
{
    BasePanel::OnOpenPanel(obj);
    // OnClosePanel raises the same two events with the opposite values, so a change to one side
    // needs the matching change on the other.
    eventGamePause.Raise(true);
    eventUpdateAddBtnState.Raise(false);
    // The cells must exist before the refreshes below: UpdateShareBtnState returns early while
    // there is no cell list.
    IniValue();
    UpdateShareBtnState();
    UpdateAdBtnState();
    if (GameADManager::instance().AwardADWaitTime() <= 0)
    {
        Analytics("Rewardad_Free_Show");
    }
}

void StorePanel::OnClosePanel(const PanelArgs& obj)
{
    BasePanel::OnClosePanel(obj);
    eventGamePause.Raise(false);
    eventUpdateAddBtnState.Raise(true);
    StoreItem* ad = item_ad.Get();
    // The label tells whether the offer was on view: a cell still showing a countdown does not
    // count as a free offer closed.
    if (ad != nullptr && ad->PriceText() == LanguageManager::instance().GetTextById(StoreItem::kTextFree) &&
        FreeOfferReady())
    {
        Analytics("Rewardad_Free_Close");
    }
}

bool StorePanel::FreeOfferReady()
{
    return GameADManager::instance().HasAwardVideoAD("free") && PlayerData::instance().CanGetAdGift();
}

// --- building the cells ------------------------------------------------------------------------

engine::SceneObject* StorePanel::NewRow()
{
    // A failed creation leaves row_ null and adds nothing to rows_, so LayOut never meets a null
    // row.
    row_ = CommonFunc::CreateObject(TransformOf(trans_groupparent), obj_group.Get());
    if (row_ != nullptr)
    {
        row_->SetActive(true);
        rows_.push_back(row_);
    }
    return row_;
}

void StorePanel::Place(engine::SceneObject* cell)
{
    // A full row, or none yet, takes a new one; an empty row is reused rather than left blank.
    if (row_ == nullptr || row_->ChildCount() >= ONEPAGENUM)
    {
        NewRow();
    }
    CommonFunc::ResetParent(cell, row_ != nullptr ? &row_->GetTransform() : nullptr);
}

StoreItem* StorePanel::NewCell()
{
    // The cell starts without a parent so that Place can count the row's children before this one
    // joins them.
    engine::SceneObject* cell = CommonFunc::CreateObject(nullptr, obj_item.Get());
    if (cell == nullptr)
    {
        return nullptr;
    }
    Place(cell);
    cell->SetActive(true);
    return cell->GetComponent<StoreItem>();
}

void StorePanel::ShowCell(StoreItem* cell, bool shown)
{
    if (cell != nullptr)
    {
        cell->GetObject()->SetActive(shown);
    }
}

void StorePanel::IniValue()
{
    // The list doubles as the built flag. It is set before the loops, so an opening that finds no
    // rows still counts as built and is not repeated.
    if (!allstoreitem)
    {
        allstoreitem.emplace();
        GameADManager& ads = GameADManager::instance();
        PlayerData& player = PlayerData::instance();
        const auto& rows = ConfigControl::instance().GoldStoreConf().GetAllValue();
        // Which packs are for sale is fixed by the payment switch at the first opening.
        if (PayState())
        {
            for (const GoldStoreValue& row : rows)
            {
                if (row.BuyType() != GoldBuyType::Money)
                {
                    continue;
                }
                if (StoreItem* cell = NewCell())
                {
                    allstoreitem->emplace_back(cell);
                    // The badge shows whether this product's double is still open; UpdateGold
                    // redraws it after a purchase.
                    cell->SetValue(row, player.BuyDoubleState(row.productID));
                }
            }
        }
        // The free and share offers start a row of their own.
        if (row_ != nullptr && row_->ChildCount() > 0)
        {
            // Clearing row_ makes the next Place start a new row; the finished one stays in rows_
            // for the layout.
            row_ = nullptr;
        }
        for (const GoldStoreValue& row : rows)
        {
            const GoldBuyType type = row.BuyType();
            // Money rows were dealt with above, or are left out when payment is off; gift-code
            // rows get no cell.
            if (type == GoldBuyType::Money || type == GoldBuyType::CDKey)
            {
                continue;
            }
            StoreItem* cell = nullptr;
            if (type == GoldBuyType::Ad || type == GoldBuyType::Share)
            {
                // These two cells already exist as fields of the panel and are moved into the row
                // rather than created, so each offer has a single cell.
                cell = (type == GoldBuyType::Ad ? item_ad : item_share).Get();
                if (cell != nullptr)
                {
                    Place(cell->GetObject());
                }
            }
            else
            {
                cell = NewCell();
            }
            if (cell == nullptr)
            {
                engine::Log::Warning(engine::Format("StorePanel: no cell for gold-store row {0}", row.ID));
                continue;
            }
            allstoreitem->emplace_back(cell);
            cell->SetValue(row, false);
            if (type == GoldBuyType::Ad)
            {
                ShowCell(cell, ads.IncludeAD() && ads.IncentiveAd());
            }
            else if (type == GoldBuyType::Share)
            {
                ShowCell(cell, InlandSdkTools::instance().ShowState("share") && player.CanGetShareGift());
                // This has to follow SetValue, which switches the reminder off.
                cell->UpdateTipState(true);
            }
            else
            {
                ShowCell(cell, true);
            }
        }
        LayOut();
    }
    // Runs at every opening, not just the first. On opening, UpdateAdBtnState follows and adds the
    // ad availability checks to this one.
    ShowCell(item_ad.Get(), PlayerData::instance().CanGetAdGift());
}

// Called once, after the build, so showing or hiding a cell later does not move its neighbours.
void StorePanel::LayOut()
{
    // Rows from the top of the parent down, cells centred in their row.
    for (std::size_t r = 0; r < rows_.size(); ++r)
    {
        rows_[r]->GetTransform().SetLocalPosition({0.0f, -kRowStep * static_cast<float>(r), 0.0f});
        const int count = rows_[r]->ChildCount();
        for (int index = 0; index < count; ++index)
        {
            // Subtracting half of count - 1 centres the row on zero: three cells sit at -1, 0 and
            // 1 steps, two at -0.5 and 0.5.
            const float x = (static_cast<float>(index) - static_cast<float>(count - 1) / 2.0f) * kCellStep;
            rows_[r]->GetChild(index)->GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
        }
    }
}

// --- taps and results --------------------------------------------------------------------------

bool StorePanel::PayState()
{
    return InlandSdkTools::instance().ShowState("pay_estimate");
}

void StorePanel::StoreItem_eventBuyGold(const GoldStoreValue& row)
{
    GameADManager& ads = GameADManager::instance();
    switch (row.BuyType())
    {
    case GoldBuyType::Share:
        // The share callback carries no result, so the start time is kept to measure how long the
        // player was away. Time, row and callback are set before Share is called, in case the
        // answer comes quickly.
        share_opentime = InlandSdkTools::NowTime();
        value_Share = row;
        shareTapped_ = true;
        MainMono::SetShareCallBack([this] { ShareCallBack(); });
        InlandSdkTools::instance().Share(AppConst::productName);
        break;
    case GoldBuyType::Ad:
        // Taps during the countdown do nothing and are not reported.
        if (ads.AwardADWaitTime() > 0)
        {
            return;
        }
        if (ads.HasAwardVideoAD("free"))
        {
            Analytics("Rewardad_Free_Click");
        }
        Analytics("Game_AD_Store");
        // The video callback brings only a name, so the row must be stored before playback for
        // UpdateGold to find it.
        value_Ad = row;
        ads.PlayAwardVideo(AwardAdType::free);
        break;
    case GoldBuyType::Money:
        // The switch is read again at the tap because the cells were built from its value at the
        // first opening and may outlast it.
        if (PayState())
        {
            PurchaserManager::instance().BuyProductID(row.productID, [this](const Product& product) { BuyBack(product); });
        }
        break;
    default:
        break;
    }
}

void StorePanel::GameADManager_eventAwardVideoCallBack(const std::string& name)
{
    // The event carries the names of other rewarded videos too; only the store's own may pay out
    // here.
    if (name != "free")
    {
        return;
    }
    // The gift is claimed and its amount returned in one call; zero or less means nothing was
    // granted, and the player gets an alert instead of coins.
    const int n = PlayerData::instance().GetAdGift();
    if (n <= 0)
    {
        OpenAlert(kTextNoFreeGold);
    }
    else
    {
        UpdateGold(value_Ad, 1, n);
    }
    // Refreshes the cell after either outcome, which also restarts the countdown if another gift
    // can be had.
    UpdateAdBtnState();
}

void StorePanel::ShareCallBack()
{
    const auto away = InlandSdkTools::NowTime() - share_opentime;
    // The comparison is strict, so an absence of exactly kShareAwaySeconds does not count. A
    // shorter one ends without coins or an alert.
    if (away > std::chrono::seconds(kShareAwaySeconds))
    {
        if (PlayerData::instance().GetShareGift())
        {
            UpdateGold(value_Share, 1, 0);
        }
        else
        {
            OpenAlert(kTextNoShares);
        }
    }
    UpdateShareBtnState();
}

void StorePanel::BuyBack(const Product& product)
{
    for (const GoldStoreValue& row : ConfigControl::instance().GoldStoreConf().GetAllValue())
    {
        if (row.productID == product.productId)
        {
            // The double state is read before UpdateGold, which uses it up. The row is found by
            // the paid product, so the result does not depend on which cell was tapped last.
            UpdateGold(row, PlayerData::instance().BuyDoubleState(product.productId) ? 2 : 1, 0);
            return;
        }
    }
    engine::Log::Warning("StorePanel: paid product " + product.productId + " has no store row; nothing credited");
}

// Works out the amount by type: a share uses the current setting, an ad uses num, and other rows
// use their own number. A pack of 100 with doubleNum 2 credits 200. Outside ad rows num is
// ignored.
void StorePanel::UpdateGold(const GoldStoreValue& row, int doubleNum, int num)
{
    PlayerData& player = PlayerData::instance();
    int base = row.num;
    if (row.BuyType() == GoldBuyType::Share)
    {
        base = ConstData::Share_coin_num();
    }
    else if (row.BuyType() == GoldBuyType::Ad)
    {
        base = num;
    }
    const int gold = base * doubleNum;
    player.SetPlayerGold(gold, true);
    // The double is spent only when it was applied. This must come before the cell loop, which
    // redraws the badge from the new state.
    if (player.BuyDoubleState(row.productID) && doubleNum > 1)
    {
        player.SetDoubleState(row.productID);
    }
    engine::ObjectRef origin;
    if (allstoreitem)
    {
        for (const auto& handle : *allstoreitem)
        {
            StoreItem* cell = handle.Get();
            if (engine::Transform* icon = cell != nullptr ? cell->GoldStoreIdEqual(row.ID) : nullptr)
            {
                cell->UpdateDoubleState(player.BuyDoubleState(row.productID));
                origin = engine::ObjectRef(&icon->GetObject());
                break;
            }
        }
    }
    // Without a cell the coins still fly, from the counter's centre: the delayed credit only shows
    // on the counter once coins land.
    Scheduler::Instance().AddFrame(1, false, Scheduler::OnScheduler([gold, origin] {
        // The lambda holds copies of the amount and the object reference, not the panel, so it can
        // run a frame later without relying on the panel. The reference is resolved only then.
        GameGoldPanel::FlyGoldToCounter(gold, origin.Get());
    }));
}

// --- ad and share cells ------------------------------------------------------------------------

void StorePanel::UpdateAdBtnState()
{
    GameADManager& ads = GameADManager::instance();
    const bool canGet = PlayerData::instance().CanGetAdGift();
    ShowCell(item_ad.Get(), ads.IncludeAD() && ads.IncentiveAd() && canGet);
    if (canGet)
    {
        // The old routine is stopped first so that two countdowns never write to the same label.
        // With no gift left none is started.
        StopRoutine("AwardADCountDown");
        StartRoutine(AwardADCountDown(), "AwardADCountDown");
    }
}

engine::Routine StorePanel::AwardADCountDown()
{
    // Each pass reads the remaining time afresh instead of counting down itself, so a late wake-up
    // cannot make the label drift.
    while (GameADManager::instance().AwardADWaitTime() > 0)
    {
        UpdatePlayAdState();
        co_await engine::WaitRealSeconds{1.0f};
    }
    // One more update after the wait has run out turns the countdown into the free label.
    UpdatePlayAdState();
}

void StorePanel::UpdatePlayAdState()
{
    StoreItem* ad = item_ad.Get();
    if (ad == nullptr)
    {
        return;
    }
    const int w = GameADManager::instance().AwardADWaitTime();
    if (w > 0)
    {
        char countdown[16];
        // Minutes and seconds are padded to two digits: 125 seconds gives "02:05". Minutes are not
        // wrapped into hours, so 6000 gives "100:00".
        std::snprintf(countdown, sizeof countdown, "%02d:%02d", w / 60, w % 60);
        ad->UpdateDes(countdown);
        ad->UpdateTipState(false);
        return;
    }
    const std::string freeText = LanguageManager::instance().GetTextById(StoreItem::kTextFree);
    // The old label is compared before it is overwritten, so the event is reported on the change
    // from countdown to free and not on later refreshes. An opening with no wait reports it in
    // OnOpenPanel.
    if (ad->PriceText() != freeText && FreeOfferReady())
    {
        Analytics("Rewardad_Free_Show");
    }
    ad->UpdateDes(freeText);
    ad->UpdateTipState(PlayerData::instance().CanGetAdGift());
}

void StorePanel::UpdateShareBtnState()
{
    PlayerData& player = PlayerData::instance();
    // Goes on only when the share gifts are used up, so this method hides the cell and never shows
    // it again. Before the first share tap value_Share holds no chosen row, and its ID must not be
    // matched.
    if (player.CanGetShareGift() || !allstoreitem || !shareTapped_)
    {
        return;
    }
    for (const auto& handle : *allstoreitem)
    {
        StoreItem* cell = handle.Get();
        if (cell != nullptr && cell->data.ID == value_Share.ID)
        {
            ShowCell(cell, InlandSdkTools::instance().ShowState("share") && player.CanGetShareGift());
        }
    }
}

void RegisterStorePanel()
{
    using S = StorePanel;
    // The base is registered as well as the panel's own fields; the cell lists, rows and
    // remembered offers are run-time state and are left out.
    engine::TypeRegistry::Register<StorePanel>("StorePanel")
        .Base<BasePanel>()
        .Field("obj_item", &S::obj_item)
        .Field("obj_group", &S::obj_group)
        .Field("trans_groupparent", &S::trans_groupparent)
        .Field("item_ad", &S::item_ad)
        .Field("item_share", &S::item_share);
}
