/*
 * Converts local date-times to stored text and back, and compares them by calendar day. Now asks
 * the replaceable source first and otherwise builds the time from the device clock through Make.
 * Parse ends in Make too, but checks each part beforehand because Make checks nothing. The day
 * comparisons use Year and DayOfYear, so the time of day has no effect.
 */
#include "data/SaveClock.h"

#include <cstdio>
#include <ctime>

namespace
{
// Shared by Now and SetNowSource; while it holds an empty function, Now reads the device clock.
std::function<SaveClock::Time()>& NowSource()
{
    static std::function<SaveClock::Time()> source;
    return source;
}

std::chrono::year_month_day DateOf(SaveClock::Time time)
{
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(time));
}
} // namespace

SaveClock::Time SaveClock::Now()
{
    if (NowSource())
    {
        return NowSource()();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 11 become 2024 and 12.
    return Make(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

void SaveClock::SetNowSource(std::function<Time()> source)
{
    NowSource() = std::move(source);
}

SaveClock::Time SaveClock::Make(int year, int month, int day, int hour, int minute, int second)
{
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    return std::chrono::local_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::seconds(second);
}

std::string SaveClock::ToText(Time time)
{
    // Rounding down keeps the remainder between 00:00:00 and 23:59:59, even for times before 1970.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss clock(time - day);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long>(clock.seconds().count()));
    return text;
}

std::optional<SaveClock::Time> SaveClock::Parse(const std::string& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    // %n is not counted among the 6 fields; comparing it with the length rejects text after the
    // seconds.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second,
                    &consumed) != 6 ||
        consumed != static_cast<int>(text.size()))
    {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Without date.ok(), 2023-02-30 would roll over to 2 March in Make.
    if (year < 1 || !date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    {
        return std::nullopt;
    }
    return Make(year, month, day, hour, minute, second);
}

int SaveClock::Year(Time time)
{
    return static_cast<int>(DateOf(time).year());
}

int SaveClock::DayOfYear(Time time)
{
    const std::chrono::year_month_day date = DateOf(time);
    const std::chrono::local_days first{date.year() / std::chrono::January / 1};
    // 2024-12-31 lies 365 days after 1 January, so it gives 366.
    return static_cast<int>((std::chrono::floor<std::chrono::days>(time) - first).count()) + 1;
}

bool SaveClock::IsEarlierDay(Time a, Time b)
{
    // The year must decide first: from 2024-12-31 to 2025-01-01 the day number drops from 366 to
    // 1.
    return Year(a) < Year(b) || (Year(a) == Year(b) && DayOfYear(a) < DayOfYear(b));
}

bool SaveClock::IsSameDay(Time a, Time b)
{
    return Year(a) == Year(b) && DayOfYear(a) == DayOfYear(b);
}
