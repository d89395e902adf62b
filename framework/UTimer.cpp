/*
 * Puts a static front on one shared Timer and drives it from a component's Update. Calls that add
 * or start work first wake the component, then pass the work to the Timer; Update disables the
 * component once the Timer reports nothing left, so idle frames cost nothing.
 */
#include "framework/UTimer.h"

#include "engine/core/TypeRegistry.h"
#include "engine/time/Clock.h"
#include "framework/SingletonRegistry.h"

#include <memory>

namespace
{
std::unique_ptr<Timer>& SharedTimer()
{
    static std::unique_ptr<Timer> t;
    return t;
}
} // namespace

Timer& UTimer::timer()
{
    auto& t = SharedTimer();
    if (!t)
    {
        t = std::make_unique<Timer>();
        // Registered with each creation, so a timer made again after a reset gets its own cleanup.
        SingletonRegistry::Add([] { SharedTimer().reset(); });
    }
    return *t;
}

void UTimer::Wake()
{
    instance().SetEnabled(true);
}

std::uint32_t UTimer::AddTimer(float delay, std::function<void()> func)
{
    // Without this a component that Update had switched off would never advance the new timer.
    Wake();
    return timer().AddTimer(delay, std::move(func));
}

std::uint32_t UTimer::AddTimerRepeat(float delay, int repeatMax, std::function<void()> func)
{
    Wake();
    return timer().AddSchedule(delay, repeatMax, std::move(func));
}

std::uint32_t UTimer::AddTimerRepeat(float delay, std::function<void()> func)
{
    // The endless form is a repeat limit of INT_MAX.
    return AddTimerRepeat(delay, INT_MAX, std::move(func));
}

void UTimer::Remove(std::uint32_t id)
{
    timer().RemoveTimer(id);
}

void UTimer::Run(const Timer::TimeDataPtr& t)
{
    Wake();
    timer().Run(t);
}

void UTimer::Restart(const Timer::TimeDataPtr& t)
{
    Wake();
    timer().Restart(t);
}

void UTimer::OnStart()
{
    SingletonMono<UTimer>::OnStart();
    // The set may already hold the timers whose adding created this component: keep it.
    timer();
}

void UTimer::Update()
{
    if (!timer().Update(engine::Clock::DeltaTime()))
    {
        SetEnabled(false);
    }
}

void RegisterUTimer()
{
    engine::TypeRegistry::Register<UTimer>("UTimer");
}
