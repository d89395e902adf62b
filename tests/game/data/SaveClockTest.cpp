/*
 * Pins how SaveClock writes and reads a date and time, how it compares days and how its current
 * time can be replaced. Apart from the last check, the times are built from fixed calendar parts,
 * so the results do not depend on the day of the run.
 */
#include "data/SaveClock.h"

#include <gtest/gtest.h>

namespace
{

TEST(SaveClockTest, TextReadsBackToTheSameMoment)
{
    // A year's last second, a year's first second and a leap day are where a conversion slip would
    // change the date.
    for (SaveClock::Time time : {SaveClock::Make(2024, 12, 31, 23, 59, 59), SaveClock::Make(2025, 1, 1, 0, 0, 0),
                                 SaveClock::Make(2024, 2, 29, 7, 5, 3)})
    {
        const std::string text = SaveClock::ToText(time);
        ASSERT_TRUE(SaveClock::Parse(text).has_value()) << text;
        EXPECT_EQ(*SaveClock::Parse(text), time) << text;
    }
    // Single digits are padded with zeros, so the fields keep their width.
    EXPECT_EQ(SaveClock::ToText(SaveClock::Make(2024, 2, 9, 7, 5, 3)), "2024-02-09 07:05:03");
}

TEST(SaveClockTest, RefusesTextsThatAreNotADateTime)
{
    // Digits in the right places are not enough: 2023 has no February 29, hours end at 23, and
    // text after a complete time is refused too.
    for (const char* text : {"", "yesterday", "2024-13-01 00:00:00", "2023-02-29 10:00:00", "2024-01-01 24:00:00",
                             "2024-01-01", "2024-01-01 10:00:00 extra", "12/31/2024 11:59:59 PM"})
    {
        EXPECT_FALSE(SaveClock::Parse(text).has_value()) << text;
    }
}

TEST(SaveClockTest, DaysCompareByYearAndDayOfYear)
{
    struct Case
    {
        SaveClock::Time a, b;
        int dayOfYearA;
        bool earlier, same;
    };
    // Hours play no part, so 0 and 23 o'clock on January 1 are the same day. In the leap year
    // 2024, March 1 is day 31 + 29 + 1 = 61 and March 9 is day 69. March 10, 2023 is also day 69,
    // from 31 + 28 + 10, so the year has to be compared first.
    const Case cases[] = {
        {SaveClock::Make(2024, 1, 1, 0), SaveClock::Make(2024, 1, 1, 23), 1, false, true},
        {SaveClock::Make(2024, 12, 31, 23), SaveClock::Make(2025, 1, 1, 0), 366, true, false},
        {SaveClock::Make(2023, 12, 31, 23), SaveClock::Make(2023, 12, 30, 0), 365, false, false},
        {SaveClock::Make(2024, 3, 1), SaveClock::Make(2024, 3, 2), 61, true, false},
        // the same day of the year one year apart is not the same day
        {SaveClock::Make(2023, 3, 10), SaveClock::Make(2024, 3, 9), 69, true, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SaveClock::DayOfYear(c.a), c.dayOfYearA) << SaveClock::ToText(c.a);
        EXPECT_EQ(SaveClock::IsEarlierDay(c.a, c.b), c.earlier) << SaveClock::ToText(c.a);
        EXPECT_EQ(SaveClock::IsSameDay(c.a, c.b), c.same) << SaveClock::ToText(c.a);
    }
}

TEST(SaveClockTest, ANowSourceFixesTheClockUntilCleared)
{
    const SaveClock::Time fixed = SaveClock::Make(2030, 6, 1, 8);
    SaveClock::SetNowSource([fixed] { return fixed; });
    EXPECT_EQ(SaveClock::Now(), fixed);
    // The source is shared by the whole process and no fixture clears it here, so the test hands
    // the real clock back itself.
    SaveClock::SetNowSource({});
    EXPECT_GE(SaveClock::Year(SaveClock::Now()), 2024);
}

} // namespace
