#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

#include <cstdint>

namespace engine
{
class Slider;
class Text;
} // namespace engine

// A developer panel for the vibration plug-in: two sliders (pulse length in milliseconds and
// amplitude) with their labels, and a start control that plays ten pulses 0.1 s apart.
class TestVibrator : public engine::Component
{
public:
    static constexpr int kPulses = 10;
    static constexpr float kGap = 0.1f;

    engine::Handle<engine::Slider> slider_milliseconds;
    engine::Handle<engine::Text> text_sider_milliseconds;
    engine::Handle<engine::Slider> slider_amplitude;
    engine::Handle<engine::Text> text_sider_amplitude;

    void OnCreate() override;
    void OnStart() override;
    void OnValueChange_Sider_milliseconds();
    void OnValueChange_Sider_amplitude();
    // Abandons a running burst and starts a new one with the sliders' values now.
    void StartVibrator();
    // One pulse through the game's vibration plug-in.
    static void StartVibrator(std::int64_t time, std::int32_t amplitude);

private:
    engine::Routine BuyAnimator();
};

void RegisterTestVibrator();
