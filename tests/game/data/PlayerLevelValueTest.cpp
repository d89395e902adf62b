/*
 * Pins the text form of a level record, five whole numbers joined by underscores, in both
 * directions. Parse is tolerant: a field that is missing or cannot be read keeps its default, and
 * the fields after it are still taken.
 */
#include "data/PlayerLevelValue.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace
{

struct ParseCase
{
    const char* text;
    PlayerLevelValue expected;
    bool warned;
};

PlayerLevelValue Record(int levelid, int usetime, int maxscore, int ispass, int starNum)
{
    PlayerLevelValue record;
    record.levelid = levelid;
    record.usetime = usetime;
    record.maxscore = maxscore;
    record.ispass = ispass;
    record.starNum = starNum;
    return record;
}

TEST(PlayerLevelValueTest, ParsesFieldByFieldKeepingTheDefaultOfWhatDoesNotRead)
{
    // A record that ends early passes without a warning, and so do blanks around a number, a plus
    // sign and a sixth field, which is ignored. A warning comes for a field that is there but is
    // blank or not a whole number. 99999999999 is too large for a 32-bit int, so that id stays at
    // 0.
    const ParseCase cases[] = {
        {"3007_12500_880_1_3", Record(3007, 12500, 880, 1, 3), false},
        {"3007_-1_0_0_0", Record(3007, -1, 0, 0, 0), false},
        // an older four-field record
        {"3007_12500_880_1", Record(3007, 12500, 880, 1, 0), false},
        {"3007", Record(3007, -1, 0, 0, 0), false},
        {"", Record(0, -1, 0, 0, 0), false},
        {" 42 _ +7_9_1_2", Record(42, 7, 9, 1, 2), false},
        {"1_2_3_4_5_6", Record(1, 2, 3, 4, 5), false},
        {"abc_12_x_1_2", Record(0, 12, 0, 1, 2), true},
        {"3007__880_1_2", Record(3007, -1, 880, 1, 2), true},
        {"3007_1.5_880_1_2", Record(3007, -1, 880, 1, 2), true},
        {"99999999999_1_2_1_1", Record(0, 1, 2, 1, 1), true},
    };
    for (const ParseCase& c : cases)
    {
        engine::LogCapture log;
        const PlayerLevelValue record = PlayerLevelValue::Parse(c.text);
        // Comparing the texts checks the five fields at once and shows both records on a failure.
        EXPECT_EQ(record.ToString(), c.expected.ToString()) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) > 0, c.warned) << c.text << "\n" << log.Text();
    }
}

TEST(PlayerLevelValueTest, WritesTheFiveFieldsAndReadsThemBack)
{
    const PlayerLevelValue record = Record(2004, 31000, 455, 1, 2);
    EXPECT_EQ(record.ToString(), "2004_31000_455_1_2");
    EXPECT_EQ(PlayerLevelValue::Parse(record.ToString()).ToString(), record.ToString());
    EXPECT_EQ(PlayerLevelValue::DefaultText(1002), "1002_-1_0_0_0");
    EXPECT_EQ(PlayerLevelValue().usetime, -1);
}

TEST(PlayerLevelValueTest, OnlyAPassedFlagOfOneCountsAsWon)
{
    // The flag has to equal 1; other nonzero values such as 2 and -1 do not count.
    for (auto [ispass, passed] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}})
    {
        EXPECT_EQ(Record(1, 1, 1, ispass, 0).IsPass(), passed) << ispass;
    }
}

} // namespace
