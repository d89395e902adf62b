/*
 * Runs a button that stays on for a limited time. SetValue switches the look and starts or stops a
 * countdown routine; the routine moves the slider and, at the end, calls SetValue itself to switch
 * off before it notifies OnFalse. The counting_ flag ties the two together, telling SetValue
 * whether a routine must be stopped.
 */
#include "screens/GameBtn.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace
{
constexpr const char* kCountdown = "UpdateSlider";
}

void GameBtn::OnStart()
{
    if (engine::Image* light = img_light.Get())
    {
        // The lambdas hold a handle rather than the raw pointer, so a step after the image is gone
        // reads 0 and writes nothing.
        engine::Handle<engine::Image> handle = img_light;
        engine::Tween::To<float>([handle] { return handle ? handle->GetColor().a : 0.0f; },
                                 [handle](float a) {
                                     if (handle)
                                     {
                                         handle->SetAlpha(a);
                                     }
                                 },
                                 light_color.a, light_time, light)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void GameBtn::SetValue(bool state)
{
    if (engine::Button* button = btn.Get())
    {
        button->SetInteractable(state);
    }
    if (engine::Image* light = img_light.Get())
    {
        light->SetEnabled(state);
    }
    const glm::vec4 tint = state ? glm::vec4(1.0f) : color_false;
    for (const auto& handle : imgs)
    {
        if (engine::Image* image = handle.Get())
        {
            image->SetColor(tint);
        }
    }
    // Stopping the old countdown first means that switching on again restarts from the full
    // waitTime.
    if (counting_)
    {
        StopRoutine(kCountdown);
        counting_ = false;
    }
    if (!state)
    {
        SetSlider(0.0f);
    }
    else if (GetObject()->ActiveInHierarchy())
    {
        counting_ = true;
        StartRoutine(UpdateSlider(), kCountdown);
    }
}

void GameBtn::SetSlider(float value)
{
    if (engine::Slider* slider = slider_pro.Get())
    {
        slider->SetValueWithoutNotify(value);
    }
}

engine::Routine GameBtn::UpdateSlider()
{
    float remaining = waitTime;
    while (remaining > engine::Clock::DeltaTime())
    {
        remaining -= engine::Clock::DeltaTime();
        // With a waitTime of 5 and 4 seconds left the slider stands at 0.8.
        SetSlider(waitTime > 0.0f ? remaining / waitTime : 0.0f);
        co_await engine::NextFrame{};
    }
    SetSlider(0.0f);
    // Cleared before SetValue(false), which would otherwise stop this very routine before OnFalse
    // is reached.
    counting_ = false;
    SetValue(false);
    if (OnFalse)
    {
        OnFalse();
    }
}

void RegisterGameBtn()
{
    engine::TypeRegistry::Register<GameBtn>("GameBtn")
        .Field("btn", &GameBtn::btn)
        .Field("imgs", &GameBtn::imgs)
        .Field("color_false", &GameBtn::color_false)
        .Field("slider_pro", &GameBtn::slider_pro)
        .Field("img_light", &GameBtn::img_light)
        .Field("light_color", &GameBtn::light_color)
        .Field("light_time", &GameBtn::light_time)
        .Field("waitTime", &GameBtn::waitTime);
}
