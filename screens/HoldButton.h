#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

// A button held down: onDown runs at the press, onUp at the release (over it or not); the template
// names the handlers.
//   { "type": "HoldButton", "fields": { "onDown": [ { "target": "#NewGamePanel", "method": "OnClickedExpediteDown" } ],
//                                       "onUp": [ ... ] } }
class HoldButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler
{
public:
    engine::UIEvent<> onDown;
    engine::UIEvent<> onUp;

    bool IsHeld() const { return held_; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    // A hidden button cannot be released: it lets go now.
    void OnDisable() override;

private:
    bool held_ = false;
};

void RegisterHoldButton();
