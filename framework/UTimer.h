#pragma once

#include "framework/SingletonMono.h"
#include "framework/Timer.h"

#include <climits>
#include <cstdint>
#include <functional>

// Advances the one shared Timer every frame while it has work: it switches itself on when a timer
// is added and off after an advance whose removals emptied the set.
class UTimer : public SingletonMono<UTimer>
{
public:
    // The shared set, made on first use.
    static Timer& timer();

    static std::uint32_t AddTimer(float delay, std::function<void()> func);
    static std::uint32_t AddTimerRepeat(float delay, int repeatMax, std::function<void()> func);
    // Repeats without end.
    static std::uint32_t AddTimerRepeat(float delay, std::function<void()> func);
    static void Remove(std::uint32_t id);
    static void Run(const Timer::TimeDataPtr& t);
    static void Restart(const Timer::TimeDataPtr& t);

    void OnStart() override;
    void Update() override;

private:
    static void Wake();
};

void RegisterUTimer();

// The call forms on a timer itself: UTimerExtension::Run(t) is UTimer::Run(t).
struct UTimerExtension
{
    static void Run(const Timer::TimeDataPtr& self) { UTimer::Run(self); }
    static void Restart(const Timer::TimeDataPtr& self) { UTimer::Restart(self); }
};
