#pragma once

#include "data/BulletSkinConfig.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"
#include "framework/BasePanel.h"
#include "framework/UITips.h"

#include <optional>
#include <vector>

namespace engine
{
class Animator;
class Button;
class GridRecycler;
class RawImage;
} // namespace engine
class DragOnePage;
class LocalisedText;
class PointItem;
class SkinBulletItem;
class SkinGroupItem;

// The ball-skin shop: a page per shop row with its skins. A page with a price sells one of its
// still-locked skins by a short lottery; the other pages show how their skins are earned. Tapping an
// owned skin equips it, an owned skin's effect can be bought, and the chosen skin turns in a preview.
// The shop hides the screen that opened it and brings it back when it closes.
class SkinPanel : public BasePanel
{
public:
    engine::Handle<LocalisedText> text_title;
    engine::Handle<LocalisedText> text_describe;
    engine::Handle<engine::RawImage> skinImg;
    engine::Handle<engine::Button> btn_buyeffect;
    engine::Handle<engine::Button> btn_ad;
    engine::Handle<engine::Button> btn_buy;
    engine::Handle<LocalisedText> text_SkinPrice;
    engine::Handle<LocalisedText> text_AdPrice;
    engine::Handle<LocalisedText> text_EffectPrice;
    engine::ObjectRef obj_EffectChoose;
    engine::Handle<engine::Animator> ani_buy;
    engine::Handle<engine::Animator> ani_buyeffect;
    engine::Handle<engine::Animator> ani_ad;
    engine::Handle<engine::GridRecycler> infinityGridLayoutGroup;
    engine::Handle<DragOnePage> drageOnePage;
    engine::ObjectRef obj_lock;
    engine::Handle<engine::Button> btn_left;
    engine::Handle<engine::Button> btn_right;
    engine::ObjectRef obj_pointItem;
    // Distance between neighbouring page dots.
    float pointSpacing = 36.0f;

    std::optional<std::vector<engine::Handle<SkinGroupItem>>> allGroupItem;
    int groupCount = 0;
    PanelName lastPanelName = PanelName::None;
    float time_animator = 0.0f;
    std::vector<engine::Handle<PointItem>> points;

    // Kept while the application runs: the page and cell of the last tapped skin, and the skin shown last.
    static inline int lastChooseGroup = -1;
    static inline int lastChooseIdx = -1;
    static inline std::optional<BulletSkinValue> lastChooseSkin;

    bool buy_ing() const { return _buying_lock; }
    void buy_ing(bool value);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnOpenPanel(const PanelArgs& obj) override;
    void OnClosePanel(const PanelArgs& obj) override;

    void UpdateChildrenCallback(int index, engine::SceneObject* cell);
    void UpdateOnePageEnd();
    void UpdateBtnState(int cur);
    void UpdateSkinGroupValue(int cur);
    void ChooseGroup(int skinid);
    void UpdateShowChooseSkin(const BulletSkinValue* skin);
    void UpdateBtnBuyState();
    void UpdateBtnBuyEffectState();
    void UpdateAdBtnState();
    void UpdatePlayAdState();
    void SkinBulletItem_eventChooseSkin(int idx, const BulletSkinValue& skin);
    void GameADManager_eventAwardVideoCallBack(const std::string& name);
    void UpdateAchievenProgress();
    bool UnlockSkin(int skinid);
    void BuyGold(UITips::TipsBtnType type);
    static void StartVibrator(long time, int amplitude);

    // Buttons.
    void OnClickedBuy();
    void OnClickedBuyEffect();
    void OnClickedAds();
    void OnClickedLeft();
    void OnClickedRight();
    void OnClickedClose();

    int CurPage() const;
    SkinGroupItem* PageAt(int idx) const;
    bool Drawing() const { return IsRoutineRunning("BuyAnimator"); }

private:
    void InitGroupItem();
    void IniPointItem(int count);
    engine::Routine AnimatorProgress();
    engine::Routine BuyAnimator();
    engine::Routine AwardADCountDown();
    void PlayPulse(engine::Animator* animator, bool affordable);

    bool _buying_lock = false;
    std::vector<engine::Connection> subscriptions_;
};

void RegisterSkinPanel();
