#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine
{

class ToggleGroup;

// An on/off switch: a click flips it (inside a group that allows no switching off, a toggle that is
// on stays on). `graphic` shows while on, `offGraphic` while off.
//
// In a template: { "type": "Toggle", "fields": { "isOn": true, "graphic": "Check#Image",
//   "offGraphic": "Off#Image", "group": "..#ToggleGroup", "onValueChanged": [ ... ] } }
class Toggle : public Selectable, public IPointerClickHandler
{
public:
    bool isOn = true;
    Handle<Graphic> graphic;
    Handle<Graphic> offGraphic;
    Handle<ToggleGroup> group;
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    // notify false: no onValueChanged (setting the state from saved data).
    void SetIsOn(bool value, bool notify = true);
    void OnPointerClick(PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowState();
};

} // namespace engine
