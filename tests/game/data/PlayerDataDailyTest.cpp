/*
 * Tests the parts of the player save that depend on the date: the sign-in calendar, coin ads with
 * their waiting times, share gifts and login days, followed by the rating and first-purchase
 * marks. Tests move the fixture's clock through now, call Save() and compare the results with the
 * raw keys in KeyValueStore. Counters start afresh when a call finds that a new day has begun, so
 * no separate reset is needed. Each feature has its own rule for a clock that was set back and for
 * stored text that cannot be read.
 */
#include "game/data/SaveFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using std::chrono::days;
using std::chrono::seconds;

class PlayerDataDailyTest : public SaveFixture
{
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        // Share gifts are capped at 3 a day here, which the share test counts up to.
        UseConstants({{"Share_limit", "3"}});
        UseAchievements({{"sign", AchievementType::Signin, 1000}});
    }
    static std::string SignRecord() { return KeyValueStore::GetString("key_DailyReward_new", ""); }
};

TEST_F(PlayerDataDailyTest, SigningInMovesOneCalendarDayPerDay)
{
    auto signs = Count(PlayerData::eventUpdateSign);
    EXPECT_TRUE(Save().CanGetSign());
    EXPECT_EQ(Save().GetSignDayIdx(), 1);
    EXPECT_TRUE(Save().ReceiveAward());
    // The record holds the time of signing and, after the underscore, the day that is due next, so
    // signing day 1 stores 2.
    EXPECT_EQ(SignRecord(), SaveClock::ToText(now) + "_2");
    EXPECT_FALSE(Save().CanGetSign());
    EXPECT_EQ(Save().GetSignDayIdx(), 1) << "today's day while signed";
    EXPECT_FALSE(Save().ReceiveAward());
    EXPECT_EQ(signs->count, 1);

    now += std::chrono::hours(13); // just past midnight
    EXPECT_TRUE(Save().CanGetSign());
    // The stored 2 is shown as it is once the date has changed; on the day of signing itself one
    // is taken off, which is why the same record gave 1 before.
    EXPECT_EQ(Save().GetSignDayIdx(), 2);

    now += days(5); // missed days do not reset the calendar
    EXPECT_TRUE(Save().ReceiveAward());
    // Day 2 was taken just now, so the record says 3 and the calendar shows 3 - 1 = 2.
    EXPECT_EQ(Save().GetSignDayIdx(), 2);
    EXPECT_EQ(Tracker().GetAchieveProgress(static_cast<int>(AchievementType::Signin)), 2);
}

TEST_F(PlayerDataDailyTest, TheCalendarIsFinishedWithItsLastDay)
{
    for (int day = 1; day <= 7; ++day)
    {
        EXPECT_TRUE(Save().CanShowDailyReward()) << day;
        EXPECT_EQ(Save().GetSignDayIdx(), day);
        EXPECT_TRUE(Save().ReceiveAward()) << day;
        now += days(1);
    }
    // Taking day 7 sets a stored flag of its own, and that flag ends the calendar for good instead
    // of starting again at day 1.
    EXPECT_FALSE(Save().CanShowDailyReward());
    EXPECT_EQ(KeyValueStore::GetInt("key_OverDailyReward_new", 0), 1);
}

TEST_F(PlayerDataDailyTest, SignInComparesTheYearFirst)
{
    struct Case
    {
        SaveClock::Time signed_;
        SaveClock::Time today;
        bool can;
        int dayShown; // the record says day 4 is next
    };
    // The shown day drops from 4 to 3 only if the record carries today's date. With a clock set
    // back the player cannot sign, yet the day stays at 4. The first row fails if month or day is
    // compared before the year, since 1 January looks earlier than 31 December.
    const Case cases[] = {
        {SaveClock::Make(2024, 12, 31, 22), SaveClock::Make(2025, 1, 1, 8), true, 4},
        {SaveClock::Make(2024, 12, 31, 8), SaveClock::Make(2024, 12, 31, 22), false, 3},
        {SaveClock::Make(2025, 1, 1, 8), SaveClock::Make(2024, 12, 31, 22), false, 4}, // clock set back
        {SaveClock::Make(2024, 3, 9), SaveClock::Make(2024, 3, 8), false, 4},
    };
    for (const Case& c : cases)
    {
        KeyValueStore::SetString("key_DailyReward_new", SaveClock::ToText(c.signed_) + "_4");
        now = c.today;
        EXPECT_EQ(Save().CanGetSign(), c.can) << SaveClock::ToText(c.signed_);
        EXPECT_EQ(Save().GetSignDayIdx(), c.dayShown) << SaveClock::ToText(c.signed_);
    }
}

TEST_F(PlayerDataDailyTest, AnUnreadableSignInRecordLetsThePlayerSignAndKeepsTheDay)
{
    struct Case
    {
        const char* record;
        int day;
    };
    // Date and day are read separately: a bad date still keeps its day 3, while a bad or missing
    // day falls back to 1.
    const Case cases[] = {{"12/03/2024 10:00:00_3", 3}, {"garbage", 1}, {"2024-03-01 10:00:00_x", 1}};
    for (const Case& c : cases)
    {
        KeyValueStore::SetString("key_DailyReward_new", c.record);
        LogCapture log;
        EXPECT_TRUE(Save().CanGetSign()) << c.record;
        EXPECT_EQ(Save().GetSignDayIdx(), c.day) << c.record;
        EXPECT_GT(log.Count(LogLevel::Warning), 0) << c.record;
    }
    // The last record left the calendar at day 1, so signing now replaces the broken text with a
    // valid record for day 2.
    EXPECT_TRUE(Save().ReceiveAward());
    EXPECT_EQ(SignRecord(), SaveClock::ToText(now) + "_2");
}

TEST_F(PlayerDataDailyTest, CoinAdsPayMoreAndWaitLongerEachTimeOfTheDay)
{
    auto ads = Count(PlayerData::eventUpdateAdCount);
    const int golds[] = {100, 200, 300, 400, 500};
    const int waits[] = {30, 60, 180, 300, 300};
    for (int n = 0; n < 5; ++n)
    {
        // A running wait does not make this false: the loop collects all five gifts without a tick
        // in between, so a caller has to check GetCoinAdNeedTime itself.
        EXPECT_TRUE(Save().CanGetAdGift()) << n;
        // This announces the next payment and must be read before GetAdGift, which raises the
        // count and sets the wait that follows.
        EXPECT_EQ(Save().GetCurCoinAdNum(), golds[n]);
        EXPECT_EQ(Save().GetAdGift(), golds[n]);
        EXPECT_EQ(Save().GetCoinAdNeedTime(), waits[n]) << n;
        EXPECT_EQ(KeyValueStore::GetInt("key_AdCount", -1), n + 1);
    }
    // The sixth request pays 0 and raises no event, so the event count stays at 5.
    EXPECT_FALSE(Save().CanGetAdGift());
    EXPECT_EQ(Save().GetAdGift(), 0);
    EXPECT_EQ(ads->count, 5);

    now += days(1);
    // The new day clears count and wait together, and the payments begin again at 100.
    EXPECT_TRUE(Save().CanGetAdGift());
    EXPECT_EQ(Save().GetCoinAdNeedTime(), 0);
    EXPECT_EQ(Save().GetAdGift(), 100);
    EXPECT_EQ(Save().idx_ShopAdCount(), 0) << "the skin shop counts on its own";
}

TEST_F(PlayerDataDailyTest, TheWaitCountsDownOncePerTickAndStopsAtZero)
{
    Save().GetAdGift();
    Save().GetAdGift();
    // The second gift replaces the 30 of the first with 60; the waits do not add up to 90.
    EXPECT_EQ(Save().GetCoinAdNeedTime(), 60);
    for (int tick = 0; tick < 60; ++tick)
    {
        now += seconds(1);
        Save().UpdateNeedTime();
    }
    EXPECT_EQ(Save().GetCoinAdNeedTime(), 0);
    // One tick more must not push the wait below zero. The -1 default in the next check tells a
    // stored 0 from a missing key.
    Save().UpdateNeedTime();
    EXPECT_EQ(Save().GetCoinAdNeedTime(), 0);
    EXPECT_EQ(KeyValueStore::GetInt("key_GetCoinAdNeedTime", -1), 0);
    EXPECT_EQ(Save().idx_AdCount(), 2);
}

TEST_F(PlayerDataDailyTest, AWaitRunningPastMidnightStartsTheNewDayAfresh)
{
    struct Case
    {
        bool shop;
    };
    for (Case c : {Case{false}, Case{true}})
    {
        KeyValueStore::DeleteAll();
        // Clearing the store is not enough, because the live object may still hold the counters of
        // the previous round.
        PlayerData::Release();
        now = SaveClock::Make(2024, 5, 6, 23, 59, 50);
        c.shop ? Save().GetShopAdGift() : Save().GetAdGift();
        // Fifteen ticks lead from 23:59:50 to 00:00:05. Plain counting would leave 30 - 15 = 15
        // seconds, so a wait of 0 shows that the change of day cleared it.
        for (int tick = 0; tick < 15; ++tick)
        {
            now += seconds(1);
            c.shop ? Save().UpdateShopNeedTime() : Save().UpdateNeedTime();
        }
        EXPECT_EQ(c.shop ? Save().idx_ShopAdCount() : Save().idx_AdCount(), 0) << c.shop;
        EXPECT_EQ(c.shop ? Save().GetCurCoinShopAdNum() : Save().GetCurCoinAdNum(), 100) << c.shop;
        EXPECT_EQ(c.shop ? Save().GetCoinShopAdNeedTime() : Save().GetCoinAdNeedTime(), 0) << c.shop;
    }
}

TEST_F(PlayerDataDailyTest, AdCountersSurviveARestartAndKeepTheirDayRules)
{
    struct Case
    {
        SaveClock::Time stored;
        SaveClock::Time today;
        int count; // stored 2
    };
    // A later day resets count and wait, also across New Year, but an earlier date keeps them. In
    // the fourth row both dates are day 69 of their year, because 2024 has a 29 February, and the
    // count of 2 stays.
    const Case cases[] = {
        {SaveClock::Make(2024, 3, 10, 9), SaveClock::Make(2024, 3, 10, 20), 2},
        {SaveClock::Make(2024, 3, 10, 9), SaveClock::Make(2024, 3, 11, 0), 0},
        {SaveClock::Make(2024, 3, 10, 9), SaveClock::Make(2024, 3, 9, 9), 2},  // clock set back
        {SaveClock::Make(2023, 3, 10, 9), SaveClock::Make(2024, 3, 9, 9), 2},  // same day of the year a year on
        {SaveClock::Make(2023, 12, 31, 9), SaveClock::Make(2024, 1, 2, 9), 0},
    };
    for (const Case& c : cases)
    {
        KeyValueStore::SetString("key_ShopAdTime", SaveClock::ToText(c.stored));
        KeyValueStore::SetInt("key_ShopAdCount", 2);
        KeyValueStore::SetInt("key_GetCoinShopAdNeedTime", 45);
        now = c.today;
        // Dropping the object makes the next Save() load the keys written above, as after a
        // restart.
        PlayerData::Release();
        EXPECT_EQ(Save().CanGetShopAdGift(), true);
        EXPECT_EQ(Save().idx_ShopAdCount(), c.count) << SaveClock::ToText(c.today);
        EXPECT_EQ(Save().GetCoinShopAdNeedTime(), c.count == 0 ? 0 : 45) << SaveClock::ToText(c.today);
    }
}

TEST_F(PlayerDataDailyTest, OutOfRangeStoredAdValuesAreClamped)
{
    KeyValueStore::SetString("key_AdTime", SaveClock::ToText(now));
    KeyValueStore::SetInt("key_AdCount", 9);
    KeyValueStore::SetInt("key_GetCoinAdNeedTime", -7);
    LogCapture log;
    // A stored count of 9 acts as the full daily number, so nothing more is paid, and the negative
    // wait reads as 0.
    EXPECT_FALSE(Save().CanGetAdGift());
    EXPECT_EQ(Save().GetCurCoinAdNum(), 0);
    EXPECT_EQ(Save().GetCoinAdNeedTime(), 0);
    EXPECT_GT(log.Count(LogLevel::Warning), 0);

    KeyValueStore::SetString("key_ShopAdTime", "not a date");
    KeyValueStore::SetInt("key_ShopAdCount", -3);
    // With an unreadable date and a negative count the shop ads start at the first payment, and
    // taking it writes a valid time.
    EXPECT_TRUE(Save().CanGetShopAdGift());
    EXPECT_EQ(Save().GetShopAdGift(), 100);
    EXPECT_EQ(KeyValueStore::GetString("key_ShopAdTime", ""), SaveClock::ToText(now));
}

TEST_F(PlayerDataDailyTest, ShareGiftsStopAtTheDailyLimit)
{
    auto shares = Count(PlayerData::eventUpdateShareCount);
    for (int n = 0; n < 3; ++n)
    {
        EXPECT_TRUE(Save().GetShareGift()) << n;
    }
    EXPECT_FALSE(Save().CanGetShareGift());
    EXPECT_FALSE(Save().GetShareGift());
    EXPECT_EQ(shares->count, 3);
    EXPECT_EQ(KeyValueStore::GetInt("key_shareCount", -1), 3);

    now += days(1);
    EXPECT_TRUE(Save().CanGetShareGift());
    EXPECT_EQ(Save().idx_shareCount(), 0);

    // a clock set back locks share gifts for that day
    Save().GetShareGift();
    // The stored share time now lies in the future. The count then reads as the limit of 3,
    // although just one gift was taken that day; the ad counters keep their real count in this
    // case.
    now -= days(2);
    EXPECT_FALSE(Save().CanGetShareGift());
    EXPECT_EQ(Save().idx_shareCount(), 3);
}

TEST_F(PlayerDataDailyTest, ANegativeShareLimitMeans200)
{
    UseConstants({{"Share_limit", "-1"}});
    EXPECT_EQ(Save().maxidx_shareCount(), 200);
}

TEST_F(PlayerDataDailyTest, AnUnreadableShareTimeIsSetToNow)
{
    KeyValueStore::SetString("key_shareTime", "31.12.2023 23:00");
    KeyValueStore::SetInt("key_shareCount", 2);
    LogCapture log;
    EXPECT_TRUE(Save().CanGetShareGift());
    EXPECT_EQ(Save().idx_shareCount(), 2);
    // The first check already wrote the current time back, so later reads find a valid text and
    // the warning comes once. The count of 2 is kept.
    EXPECT_EQ(KeyValueStore::GetString("key_shareTime", ""), SaveClock::ToText(now));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Text();
}

TEST_F(PlayerDataDailyTest, LoginTimeCountsWholeDays)
{
    EXPECT_EQ(Save().GetLoginTime(), 0);
    EXPECT_EQ(Save().GetLastLoginTime(), SaveClock::ToText(now));
    Save().SaveLoginTime();
    // Only full 24-hour spans count: 3 days and 20 hours give 3, even though a fourth midnight has
    // passed.
    now += days(3) + std::chrono::hours(20);
    EXPECT_EQ(Save().GetLoginTime(), 3);
    KeyValueStore::SetString("key_lastLoginTime", "Sunday");
    LogCapture log;
    EXPECT_EQ(Save().GetLoginTime(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(PlayerDataDailyTest, RatingAndFirstPurchaseDouble)
{
    auto rates = Count(PlayerData::eventUpdateRate);
    host->Answer("showMarket", true);
    EXPECT_TRUE(Save().GetGotoMarket());
    Save().SetGotoMarket();
    EXPECT_FALSE(Save().GetGotoMarket());
    EXPECT_EQ(rates->count, 1);
    // Without this the stored rating mark alone would give false, and the host's answer would not
    // be tested.
    KeyValueStore::DeleteKey("key_GotoMarket");
    host->Answer("showMarket", false);
    EXPECT_FALSE(Save().GetGotoMarket());

    // Only product 1 offers the double; other ids, the empty one included, do not.
    for (const char* product : {"1", "2", ""})
    {
        EXPECT_EQ(Save().BuyDoubleState(product), std::string(product) == "1") << product;
    }
    // Marking product 2 must leave the offer of product 1 open.
    Save().SetDoubleState("2");
    EXPECT_TRUE(Save().BuyDoubleState("1"));
    Save().SetDoubleState("1");
    EXPECT_FALSE(Save().BuyDoubleState("1"));
}

} // namespace
