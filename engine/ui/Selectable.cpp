/*
 * Turns a pressed flag and the interactable checks into one visual state, shown as a tint and a
 * scale tween. Pointer events and SetInteractable change the flag through Press, which ends in
 * ApplyState; LateUpdate calls ApplyState again each frame. The last applied state is remembered,
 * so the repeated calls touch the graphic only on a change.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine
{

// Walks from the widget's own object up to the root; one enabled CanvasGroup that is not
// interactable is enough to block it.
bool Selectable::IsInteractable() const
{
    if (!interactable)
    {
        return false;
    }
    for (const SceneObject* object = GetObject(); object != nullptr; object = object->Parent())
    {
        for (const CanvasGroup* group : object->GetComponents<CanvasGroup>())
        {
            if (group->Enabled() && !group->interactable)
            {
                return false;
            }
        }
    }
    return true;
}

void Selectable::SetInteractable(bool value)
{
    interactable = value;
    if (!value)
    {
        Press(false);
    }
    ApplyState();
}

Graphic* Selectable::TargetGraphic() const
{
    if (Graphic* graphic = targetGraphic.Get())
    {
        return graphic;
    }
    return GetComponent<Graphic>();
}

void Selectable::ApplyState()
{
    // Disabled wins over pressed: a widget held down while a group above turns off gets state 2,
    // not 1.
    const int state = !IsInteractable() ? 2 : pressed_ ? 1 : 0;
    if (state == appliedState_)
    {
        return;
    }
    appliedState_ = state;
    if (Graphic* graphic = TargetGraphic())
    {
        graphic->SetTint(state == 2 ? disabledColor : state == 1 ? pressedColor : normalColor);
    }
}

void Selectable::Press(bool pressed)
{
    if (pressed == pressed_)
    {
        return;
    }
    SceneObject* object = GetObject();
    if (pressed)
    {
        // While a tween runs the current scale is in between, say 0.95; taking that as the rest
        // scale would leave the widget smaller after each quick press.
        if (!scaleTween_.IsActive())
        {
            restScale_ = object->GetTransform().LocalScale();
        }
        pressed_ = true;
        if (pressScale != 1.0f)
        {
            scaleTween_.Kill();
            scaleTween_ = Tween::ScaleLocal(object, restScale_ * pressScale, 0.06f).SetEase(Ease::OutQuad).SetUnscaled();
        }
    }
    else
    {
        pressed_ = false;
        if (pressScale != 1.0f)
        {
            scaleTween_.Kill();
            scaleTween_ = Tween::ScaleLocal(object, restScale_, 0.12f).SetEase(Ease::OutBack).SetUnscaled();
        }
    }
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData& data)
{
    if (IsInteractable())
    {
        Press(true);
    }
}

void Selectable::OnPointerUp(PointerEventData& data)
{
    // Not guarded by IsInteractable, so a widget disabled while held still returns to its rest
    // scale.
    Press(false);
}

void Selectable::OnEnable()
{
    // -1 matches no real state, which forces the tint to be applied again.
    appliedState_ = -1;
    ApplyState();
}

void Selectable::OnDisable()
{
    if (pressed_)
    {
        pressed_ = false;
        // Sets the scale back at once instead of tweening, so the widget is not left shrunken
        // while disabled.
        scaleTween_.Kill();
        if (pressScale != 1.0f && GetObject() != nullptr)
        {
            GetObject()->GetTransform().SetLocalScale(restScale_);
        }
    }
}

void Selectable::LateUpdate()
{
    // Interactable may change through a CanvasGroup above.
    ApplyState();
}

} // namespace engine
