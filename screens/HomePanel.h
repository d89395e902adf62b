#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "framework/BasePanel.h"
#include "screens/PanelType.h"

#include <vector>

namespace engine
{
class Animator;
}

// The title screen: Play starts the next level, and the buttons open the level list, the skin shop,
// the achievements and the sign-in. It shows three reminder badges and turns the back key into a
// request to leave the game. While it is open the 3D home model stands in the scene.
class HomePanel : public BasePanel
{
public:
    engine::Handle<engine::Animator> animator_home;
    engine::Handle<engine::Animator> animator_achievement;
    engine::ObjectRef obj_tip_achievement;
    engine::ObjectRef obj_tip_skin;
    engine::ObjectRef BtnMore;
    engine::ObjectRef obj_sign;
    engine::ObjectRef obj_SignTrue;
    engine::ObjectRef obj_signTip;
    engine::ObjectRef obj_signFalse;
    PanelType curtype = PanelType::Home;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnOpenPanel(const PanelArgs& obj) override;
    void OnClosePanel(const PanelArgs& obj) override;

    void PlayAnimator(PanelType type);
    void UpdateAchievenProgress();
    void PlayerData_eventUpdateSkinTip();
    void UpdateSignState();

    // Buttons.
    void OnClickedPlay();
    void OnClickedlevel();
    void OnClickedSkin();
    void OnClickedAchievement();
    void OnClickedRank() {}
    void BtnEvntMore();
    // An event of the home view's animation.
    void OnAnimatorEnd();
    void CheckBackKey();

private:
    std::vector<engine::Connection> subscriptions_;
};

void RegisterHomePanel();
