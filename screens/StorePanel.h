#pragma once

#include "engine/core/Event.h"
#include "framework/BasePanel.h"

// The gold store. For now only the events other screens listen to; the store itself comes later.
class StorePanel : public BasePanel
{
public:
    // True while the store is open: play pauses.
    static inline engine::Event<bool> eventGamePause;
    // False when the store opens, true when it closes: the gold counter hides and shows its add button.
    static inline engine::Event<bool> eventUpdateAddBtnState;
};
