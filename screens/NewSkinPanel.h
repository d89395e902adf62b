#pragma once

#include "data/BulletSkinConfig.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "framework/BasePanel.h"
#include "framework/UITips.h"

#include <glm/vec2.hpp>

#include <optional>
#include <vector>

class BulletEffect;
class LocalisedText;
namespace engine
{
class RawImage;
}

// Turns the previewed skin model with a finger (or the mouse); the model's own spinning pauses
// while the pointer is held.
class SkinFingerTouch : public engine::Component
{
public:
    engine::Handle<BulletEffect> cur_skin;
    glm::vec2 startPos{0.0f};
    glm::vec2 curPos{0.0f};
    glm::vec2 deltaPos{0.0f};

    void SetValue();
    void Update() override;

private:
    void EnableRotators(bool enabled);
    bool held_ = false;
};

// The single-skin dialog: offers a locked skin for one level in exchange for a rewarded video,
// presents a newly won skin, or shows a skin with its page's price and the way to the shop.
class NewSkinPanel : public BasePanel
{
public:
    int skinid = 0;
    engine::Handle<LocalisedText> text_des;
    engine::Handle<LocalisedText> text_price;
    engine::ObjectRef obj_buy;
    engine::ObjectRef obj_tryout;
    engine::ObjectRef obj_close;
    engine::ObjectRef obj_ok;
    engine::Handle<engine::RawImage> img_preview;
    bool skinState = false;
    std::optional<BulletSkinValue> skinvalue;
    engine::Handle<SkinFingerTouch> finger;

    // Level starts still to pass before the next try-out offer; a declined offer sets it to
    // SkinTryoutTipTime. Not stored.
    static inline int SkinTryout = 0;
    static constexpr int SkinTryoutTipTime = 3;
    static inline engine::Event<> eventNewSkinPanelClose;

    // The try-out offer at the start of a big level's first stage (the caller checks that rewarded
    // offers are allowed): the skin offered, or nullopt while the pacing holds one back.
    static std::optional<int> ConsiderTryOut();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnOpenPanel(const PanelArgs& obj) override;
    void ClosePanel() override;
    void GameADManager_eventAwardVideoCallBack(const std::string& name);
    void BuyGold(UITips::TipsBtnType type);

    // Buttons.
    void OnClickedTryout();
    void OnClickedUse();
    void OnClickedClose();
    void OnClickedBuy();

private:
    std::vector<engine::Connection> subscriptions_;
};

void RegisterNewSkinPanel();
