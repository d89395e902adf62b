#pragma once

#include "data/GoldStoreConfig.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"
#include "framework/BasePanel.h"
#include "platform/InlandSdkTools.h"

#include <optional>
#include <vector>

class StoreItem;
struct Product;

// The gold store: the gold-store rows as cells in rows of four. Packs are bought with (simulated)
// money, the ad cell gives escalating free gold per video with a cooldown between videos, and the
// share cell pays when the player comes back from sharing. Play pauses while it is open and the
// gold counter hides its add button.
class StorePanel : public BasePanel
{
public:
    static constexpr int ONEPAGENUM = 4;
    // Seconds a share must keep the player away before it pays.
    static constexpr int kShareAwaySeconds = 5;
    static constexpr int kTextNoFreeGold = 63;
    static constexpr int kTextNoShares = 64;
    // Where the rows and cells stand under the rows' parent (the template has no layout of its own).
    static constexpr float kRowStep = 270.0f;
    static constexpr float kCellStep = 206.0f;

    // True while the store is open: play pauses.
    static inline engine::Event<bool> eventGamePause;
    // False when the store opens, true when it closes: the gold counter hides and shows its add button.
    static inline engine::Event<bool> eventUpdateAddBtnState;

    engine::ObjectRef obj_item;
    engine::ObjectRef obj_group;
    engine::ObjectRef trans_groupparent;
    engine::Handle<StoreItem> item_ad;
    engine::Handle<StoreItem> item_share;
    // Unset until the first opening.
    std::optional<std::vector<engine::Handle<StoreItem>>> allstoreitem;
    GoldStoreValue value_Ad;
    GoldStoreValue value_Share;
    InlandSdkTools::DateTime share_opentime{};

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnOpenPanel(const PanelArgs& obj) override;
    void OnClosePanel(const PanelArgs& obj) override;

    void StoreItem_eventBuyGold(const GoldStoreValue& row);
    void GameADManager_eventAwardVideoCallBack(const std::string& name);
    void BuyBack(const Product& product);
    void UpdateGold(const GoldStoreValue& row, int doubleNum, int num);
    static bool PayState();
    void ShareCallBack();
    void UpdateAdBtnState();
    void UpdatePlayAdState();
    void UpdateShareBtnState();

private:
    void IniValue();
    engine::SceneObject* NewRow();
    StoreItem* NewCell();
    void Place(engine::SceneObject* cell);
    void LayOut();
    engine::Routine AwardADCountDown();
    void ShowCell(StoreItem* cell, bool shown);
    bool FreeOfferReady();

    bool shareTapped_ = false;
    engine::SceneObject* row_ = nullptr;
    std::vector<engine::SceneObject*> rows_;
    std::vector<engine::Connection> subscriptions_;
};

void RegisterStorePanel();
