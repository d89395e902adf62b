/*
 * Holds an on/off state, shows it by enabling one of two graphics, and keeps its group informed.
 * Clicks pass the interactable and group checks before reaching SetIsOn; direct calls to SetIsOn
 * skip those checks.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine
{

void Toggle::SetIsOn(bool value, bool notify)
{
    if (value == isOn)
    {
        // No event for an unchanged value, but the graphics are brought in line in case isOn was
        // written directly.
        ShowState();
        return;
    }
    isOn = value;
    if (isOn)
    {
        if (ToggleGroup* owner = group.Get())
        {
            // The group switches the others off here, so their events run before this toggle's
            // own.
            owner->NotifyToggleOn(*this);
        }
    }
    ShowState();
    if (notify)
    {
        onValueChanged.Invoke(isOn);
    }
}

void Toggle::OnPointerClick(PointerEventData& data)
{
    if (!IsActiveAndEnabled() || !IsInteractable())
    {
        return;
    }
    const ToggleGroup* owner = group.Get();
    if (isOn && owner != nullptr && !owner->allowSwitchOff)
    {
        return;
    }
    SetIsOn(!isOn);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    if (ToggleGroup* owner = group.Get())
    {
        owner->Register(*this);
    }
    ShowState();
}

void Toggle::OnDisable()
{
    Selectable::OnDisable();
    if (ToggleGroup* owner = group.Get())
    {
        owner->Unregister(*this);
    }
}

void Toggle::ShowState()
{
    if (Graphic* on = graphic.Get())
    {
        on->SetEnabled(isOn);
    }
    if (Graphic* off = offGraphic.Get())
    {
        off->SetEnabled(!isOn);
    }
}

} // namespace engine
