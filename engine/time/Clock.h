#pragma once

#include <cstdint>

namespace engine
{

// The one clock of the game. The app loop (or a test) calls Advance once per frame, before the scene
// update; headless runs advance by FixedDelta, a window by the measured frame time, clamped.
class Clock
{
public:
    // Seconds of the current frame, scaled by TimeScale.
    static float DeltaTime();
    // Game time in seconds, scaled; the sum of every DeltaTime.
    static double Time();
    static float UnscaledDeltaTime();
    // Unscaled seconds since start (the sum of every unscaled step, so headless runs stay exact).
    static double RealTime();
    // Frames advanced since start; the first frame is 1.
    static std::uint64_t FrameCount();

    static float TimeScale();
    // Negative scales count as 0.
    static void SetTimeScale(float scale);

    static constexpr float FixedDelta() { return 1.0f / 60.0f; }
    // The longest step a window frame may take (a breakpoint or a dragged window must not jump).
    static constexpr float MaxDelta() { return 0.1f; }

    // Starts a new frame of dt unscaled seconds (negative counts as 0).
    static void Advance(float dt);
    // Back to zero time, frame 0, scale 1 (tests).
    static void Reset();
};

} // namespace engine
