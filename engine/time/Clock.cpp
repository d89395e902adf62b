/*
 * Keeps the frame times as file-local state that Advance moves forward, so the time getters give
 * the same values until the next Advance. A new time scale shows in DeltaTime only from that next
 * step.
 */
#include "engine/time/Clock.h"

namespace engine
{

namespace
{
float g_delta = 0.0f;
float g_unscaledDelta = 0.0f;
double g_time = 0.0;
double g_realTime = 0.0;
std::uint64_t g_frame = 0;
float g_scale = 1.0f;
} // namespace

float Clock::DeltaTime() { return g_delta; }
double Clock::Time() { return g_time; }
float Clock::UnscaledDeltaTime() { return g_unscaledDelta; }
double Clock::RealTime() { return g_realTime; }
std::uint64_t Clock::FrameCount() { return g_frame; }
float Clock::TimeScale() { return g_scale; }

void Clock::SetTimeScale(float scale)
{
    g_scale = scale > 0.0f ? scale : 0.0f;
}

void Clock::Advance(float dt)
{
    // Written as a negated test so that NaN also becomes 0 and cannot poison the running sums.
    if (!(dt > 0.0f))
    {
        dt = 0.0f;
    }
    g_unscaledDelta = dt;
    g_delta = dt * g_scale;
    g_time += g_delta;
    g_realTime += dt;
    ++g_frame;
}

void Clock::Reset()
{
    g_delta = 0.0f;
    g_unscaledDelta = 0.0f;
    g_time = 0.0;
    g_realTime = 0.0;
    g_frame = 0;
    g_scale = 1.0f;
}

} // namespace engine
