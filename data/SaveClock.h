#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// The local date-time the save works with, and its stored text. The text is culture-free
// ("2024-12-31 23:59:59"), so a change of device language never makes a stored date unreadable.
class SaveClock
{
public:
    using Time = std::chrono::local_seconds;

    // The device's local date-time now.
    static Time Now();
    // Tests fix the clock; an empty function restores the device clock.
    static void SetNowSource(std::function<Time()> source);

    static std::string ToText(Time time);
    // None for a text that is not a valid date-time in the stored form.
    static std::optional<Time> Parse(const std::string& text);

    static int Year(Time time);
    // 1 to 366.
    static int DayOfYear(Time time);
    // Earlier by calendar day: an earlier year, or the same year and an earlier day of the year.
    static bool IsEarlierDay(Time a, Time b);
    static bool IsSameDay(Time a, Time b);

    // A local date-time from its parts (tests and tools).
    static Time Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
};
