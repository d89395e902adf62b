#pragma once

#include "engine/tween/TweenState.h"
#include "engine/tween/TweenTarget.h"

#include <memory>

namespace engine
{

class Scene;

// Owns and runs every tween. Tweens made during an update (in a callback) first run in the next one. Making
// a tween adds the pass to the live scene's frame, so the scene's frames drive them.
class Tweens
{
public:
    // One pass: every tween advances by dt, or by unscaledDt when it runs on real time.
    static void Update(float dt, float unscaledDt);
    // Adds the pass to the scene's frame after Update and routines, with the clock's frame times (once per
    // scene; true when added now).
    static bool Install(Scene& scene);

    // Ends every tween of the target (with `complete`: at its end value, with OnComplete); returns how many.
    static int KillTarget(TweenTarget target, bool complete = false);
    static void KillAll(bool complete = false);
    static bool IsTweening(TweenTarget target);
    // Tweens not yet ended.
    static int Count();
    // Drops every tween without callbacks (tests, scene reloads).
    static void Reset();

private:
    friend class Tween;
    static TweenState& Add(std::unique_ptr<TweenState> state);
    static TweenState* Find(TweenId id);
    static void Finish(TweenState& state, bool complete);
};

} // namespace engine
