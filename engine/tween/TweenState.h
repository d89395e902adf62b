#pragma once

#include "engine/tween/Easing.h"
#include "engine/tween/TweenTarget.h"

#include <cstdint>
#include <functional>

namespace engine
{

using TweenId = std::uint64_t;

enum class LoopType
{
    Restart,
    Yoyo,
};

// The running state of one tween, owned by Tweens; callers hold a Tween.
struct TweenState
{
    TweenId id = 0;
    TweenTarget target;
    float duration = 0.0f;
    float delay = 0.0f;
    // Passes to play; -1 plays forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool paused = false;
    // Reads the start values when the tween starts (after its delay).
    std::function<void()> begin;
    // Sets the value for eased progress (and the plain progress of the pass, which jumps use).
    std::function<void(float eased, float progress)> apply;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    double time = 0.0;
    bool started = false;
    bool killed = false;
};

} // namespace engine
