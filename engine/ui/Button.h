#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine
{

// A pressable element: onClick runs when a press is released over it without a drag in between.
//
// In a template: { "type": "Button", "fields": { "onClick": [ { "target": "#UITips", "method": "OnClickedOk" } ],
//   "interactable": true, "pressScale": 0.93 } }
class Button : public Selectable, public IPointerClickHandler
{
public:
    UIEvent<> onClick;

    // Clicks it as a player would (when active, enabled and interactable).
    void Press();
    void OnPointerClick(PointerEventData& data) override;
};

} // namespace engine
