#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "framework/BasePanel.h"

#include <string>
#include <vector>

namespace engine
{
class Image;
class Text;
} // namespace engine

// The offer to multiply a gold reward by watching a video: after the gold centre of a level
// ("success", the plain gold already paid) and when the day's sign-in gold is claimed ("signin",
// paid here: multiplied after a video, plain on close). Every close is announced.
class GetMorePanel : public BasePanel
{
public:
    static constexpr int kTextSuccessTitle = 160;
    static constexpr int kTextSigninTitle = 161;
    static constexpr int kTextSuccessBody = 162;
    static constexpr int kTextSigninBody = 163;

    static inline engine::Event<> eventCloseGetMore;

    std::string eventtype;
    int goldnum = 0;
    engine::Handle<engine::Text> text_num;
    engine::Handle<engine::Image> img_icon;
    engine::Handle<engine::Text> text_title;
    engine::Handle<engine::Text> text_content;
    engine::Handle<engine::Text> text_double;
    engine::ObjectRef trans_goldFly;

    void OnEnable() override;
    void OnDisable() override;

    void OnOpenPanel(const PanelArgs& args) override;
    void ClosePanel() override;
    void UpdateDes();
    void AdCallBack(const std::string& scene);
    void GameADManager_eventAwardVideoClose() { ClosePanel(); }

    // Buttons.
    void OnClickedAds();
    void OnClickedClose();

private:
    std::vector<engine::Connection> subscriptions_;
};

// A reward notice: "you got {0} gold". Nothing in the game opens it.
class GetRewardPanel : public BasePanel
{
public:
    static constexpr int kTextTitle = 60;
    static constexpr int kTextBody = 61;

    engine::Handle<engine::Text> text_title;
    engine::Handle<engine::Text> text_content;

    void OnOpenPanel(const PanelArgs& args) override;
};

void RegisterGetMorePanel();
