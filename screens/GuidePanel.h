#pragma once

#include "data/GuideConfig.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "framework/BasePanel.h"

#include <optional>

namespace engine
{
class Button;
class RectTransform;
} // namespace engine

class CircleMaskImage;
class CircleShaderController;
class LocalisedText;

// The tutorial overlay: dims the screen, shows the step's text in a bubble, frames the step's
// marker with the spotlight (touches pass only there) and finishes the step from its button.
class GuidePanel : public BasePanel
{
public:
    static constexpr int kNoStep = 0;

    // Never raised: the tutorial does not pause play.
    static inline engine::Event<bool> eventGamePause;

    engine::Handle<CircleMaskImage> img_bg;
    engine::Handle<LocalisedText> text_des;
    // The bubble that carries text_des; the text's own object when not set.
    engine::ObjectRef trans_bubble;
    engine::Handle<CircleShaderController> circleShader;
    engine::Handle<engine::RectTransform> Rtrans_guidePos;
    engine::ObjectRef guide_put;
    engine::Handle<engine::Button> btn_close;
    // "Tap to continue", shown while the button finishes the step.
    engine::ObjectRef obj_continue;

    std::optional<GuideValue> guideVal;
    engine::ObjectRef obj_clone;

    // args[0]: the step id.
    void OnOpenPanel(const PanelArgs& obj) override;
    void OnClosePanel(const PanelArgs& obj) override;
    void OnStart() override;

    void OnClickedClose();
    void FinishGuide();
    // Places the spotlight, the clone and the bubble for the step.
    void Guide(int guideId);
    // The shown step, kNoStep when none.
    int GetCurGuideIdx() const { return guideVal ? guideVal->id : kNoStep; }

    // Step 17 lets every touch through to the game and shows the hold hint.
    void SetTouchThrough(bool through);
    bool IsTouchThrough() const;

private:
    engine::SceneObject* Bubble() const;
    void PlaceAtFieldMarker(engine::SceneObject& marker);
    void PlaceAtInterfaceMarker(engine::SceneObject& marker);
    void CloneMarkerParent(engine::SceneObject& marker);
    void DestroyClone();
};

void RegisterGuidePanel();
