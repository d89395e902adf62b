#pragma once

#include "data/SaveClock.h"

#include <array>
#include <optional>
#include <string>

// One daily counter of rewarded ads with its growing wait: the gold offers of the store and the
// gold counter have one, the skin shop its own. Values load on first use and every change is
// stored at once.
class AdGiftCounter
{
public:
    static constexpr int kMaxPerDay = 5;
    using Table = std::array<int, kMaxPerDay>;

    struct Keys
    {
        std::string time;
        std::string count;
        std::string wait;
    };

    // waits[n]: seconds to wait once n ads were rewarded today; golds[n]: gold of ad n + 1.
    AdGiftCounter(Keys keys, Table waits, Table golds);

    // Fewer than five ads rewarded today (after the day roll-over); the wait is not looked at.
    bool CanGetGift();
    // Records one more rewarded ad and gives the gold of the ad just watched; none when refused.
    std::optional<int> TakeGift();
    // The gold the next ad pays.
    int CurrentGold();
    int NeedTime();
    // One second of waiting.
    void Tick();

    int Count();
    // Sets today's count; below five the wait becomes that count's wait. Stores everything.
    void SetCount(int value);
    SaveClock::Time LastTime();

    // The day roll-over: a later calendar day starts the count again (a clock set back keeps it).
    void UpdateCount();
    // Reads the stored values (after the roll-over).
    void Load();
    // Stores count, wait and the current time.
    void Save();

private:
    void EnsureLoaded();

    Keys keys_;
    Table waits_;
    Table golds_;
    bool loaded_ = false;
    std::string lastTime_;
    int count_ = -1;
    int wait_ = -1;
};
