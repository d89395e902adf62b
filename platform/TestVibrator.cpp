/*
 * Lets a developer try out vibration settings by hand. Slider changes refresh the labels, while
 * the start control launches a routine that reads both sliders and sends a series of pulses to
 * CommonFunc. The routine's name ties stopping and starting together, so one burst runs at a time.
 */
#include "platform/TestVibrator.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const char* kBurst = "BuyAnimator";

// The slider's value cut to a whole number, as the plug-in takes it.
std::int64_t Whole(const engine::Handle<engine::Slider>& slider)
{
    // The fraction is dropped, not rounded: 120.7 gives 120. An unset slider gives 0.
    return slider ? static_cast<std::int64_t>(slider->Value()) : 0;
}

void Show(const engine::Handle<engine::Slider>& slider, const engine::Handle<engine::Text>& label)
{
    if (slider && label)
    {
        char text[32];
        // %g drops trailing zeros, so 250 shows as "250" and 120.5 as "120.5", although the pulse
        // itself uses 120.
        std::snprintf(text, sizeof text, "%g", static_cast<double>(slider->Value()));
        label->SetText(text);
    }
}
} // namespace

void TestVibrator::OnCreate()
{
    if (engine::Slider* slider = slider_milliseconds.Get())
    {
        slider->onValueChanged.AddListener([this](float) { OnValueChange_Sider_milliseconds(); });
    }
    if (engine::Slider* slider = slider_amplitude.Get())
    {
        slider->onValueChanged.AddListener([this](float) { OnValueChange_Sider_amplitude(); });
    }
}

void TestVibrator::OnStart()
{
    // The listeners run only on a change, so the labels are filled once here with the starting
    // values.
    OnValueChange_Sider_milliseconds();
    OnValueChange_Sider_amplitude();
}

void TestVibrator::OnValueChange_Sider_milliseconds()
{
    Show(slider_milliseconds, text_sider_milliseconds);
}

void TestVibrator::OnValueChange_Sider_amplitude()
{
    Show(slider_amplitude, text_sider_amplitude);
}

void TestVibrator::StartVibrator()
{
    // Without this stop, a second press would interleave two bursts.
    StopRoutine(kBurst);
    StartRoutine(BuyAnimator(), kBurst);
}

void TestVibrator::StartVibrator(std::int64_t time, std::int32_t amplitude)
{
    CommonFunc::StartVibrator(static_cast<long>(time), amplitude);
}

engine::Routine TestVibrator::BuyAnimator()
{
    // Read once: moving a slider during a burst changes the next burst only.
    const std::int64_t time = Whole(slider_milliseconds);
    const auto amplitude = static_cast<std::int32_t>(Whole(slider_amplitude));
    // Runs nine times, each pulse followed by a gap; the tenth pulse comes after the loop so that
    // no wait trails it. The waits add up to 0.9 s.
    for (int pulse = 1; pulse < kPulses; ++pulse)
    {
        StartVibrator(time, amplitude);
        co_await engine::WaitSeconds{kGap};
    }
    StartVibrator(time, amplitude);
}

void RegisterTestVibrator()
{
    // StartVibrator is overloaded, so the cast selects the version without arguments, the one that
    // plays a whole burst.
    engine::TypeRegistry::Register<TestVibrator>("TestVibrator")
        .Field("slider_milliseconds", &TestVibrator::slider_milliseconds)
        .Field("text_sider_milliseconds", &TestVibrator::text_sider_milliseconds)
        .Field("slider_amplitude", &TestVibrator::slider_amplitude)
        .Field("text_sider_amplitude", &TestVibrator::text_sider_amplitude)
        .Method("OnValueChange_Sider_milliseconds", &TestVibrator::OnValueChange_Sider_milliseconds)
        .Method("OnValueChange_Sider_amplitude", &TestVibrator::OnValueChange_Sider_amplitude)
        .Method("StartVibrator", static_cast<void (TestVibrator::*)()>(&TestVibrator::StartVibrator));
}
