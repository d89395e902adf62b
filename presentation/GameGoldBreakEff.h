#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

// The gold pieces that burst from a gold break and fly to the gold counter. For now only the event
// the counter listens to; the flight itself comes with the break effects.
class GameGoldBreakEff : public engine::Component
{
public:
    // Raised once per piece as it turns towards the counter.
    static inline engine::Event<> eventUpdateGold;
};
