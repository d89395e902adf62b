#pragma once

#include "engine/core/Handle.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

#include <glm/vec3.hpp>

namespace engine
{

class Graphic;

// The shared part of the widgets a player presses: interactable, a colour tint on a target graphic
// (normal, pressed, disabled) and a short press scale on the widget's own object.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler
{
public:
    bool interactable = true;
    // Tinted by the state; the graphic on the widget's own object when not set.
    Handle<Graphic> targetGraphic;
    Colour normalColor = Colours::White;
    Colour pressedColor{0.85f, 0.85f, 0.85f, 1.0f};
    Colour disabledColor{0.7f, 0.7f, 0.7f, 0.6f};
    // Scale while pressed (1: none).
    float pressScale = 0.93f;

    // Its own flag and every CanvasGroup above it.
    bool IsInteractable() const;
    void SetInteractable(bool value);
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    Graphic* TargetGraphic() const;
    void ApplyState();

private:
    void Press(bool pressed);

    bool pressed_ = false;
    glm::vec3 restScale_{1.0f};
    Tween scaleTween_;
    int appliedState_ = -1;
};

} // namespace engine
