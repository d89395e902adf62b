/*
 * Counts the rewarded ads of a day and looks up the gold and the wait that belong to the count.
 * Values load on first use through EnsureLoaded, except that Tick does nothing until then.
 * TakeGift checks the day first, then SetCount picks the new wait and Save writes count, wait and
 * time together.
 */
#include "data/AdGiftCounter.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

#include <algorithm>

using engine::KeyValueStore;

AdGiftCounter::AdGiftCounter(Keys keys, Table waits, Table golds)
    : keys_(std::move(keys)), waits_(waits), golds_(golds)
{
}

void AdGiftCounter::EnsureLoaded()
{
    if (loaded_)
    {
        return;
    }
    loaded_ = true;
    lastTime_ = KeyValueStore::GetString(keys_.time, "");
    if (!SaveClock::Parse(lastTime_))
    {
        if (!lastTime_.empty())
        {
            engine::Log::Warning(
                engine::Format("Saved date \"{0}\" under {1} is unreadable; today is used", lastTime_, keys_.time));
        }
        // With today as the last date, the roll-over check sees no new day and the stored count is
        // kept.
        lastTime_ = SaveClock::ToText(SaveClock::Now());
    }
    const int storedCount = KeyValueStore::GetInt(keys_.count, 0);
    count_ = std::clamp(storedCount, 0, kMaxPerDay);
    if (count_ != storedCount)
    {
        engine::Log::Warning(engine::Format("Saved ad count {0} under {1} is out of range; {2} is used", storedCount,
                                            keys_.count, count_));
    }
    wait_ = std::max(KeyValueStore::GetInt(keys_.wait, 0), 0);
}

bool AdGiftCounter::CanGetGift()
{
    UpdateCount();
    return count_ < kMaxPerDay;
}

std::optional<int> AdGiftCounter::TakeGift()
{
    if (!CanGetGift())
    {
        return std::nullopt;
    }
    // Read before SetCount moves the count: the first ad pays golds_[0] and leaves count 1 with
    // waits_[1]. CanGetGift has already kept the index below five.
    const int gold = golds_[static_cast<std::size_t>(count_)];
    SetCount(count_ + 1);
    return gold;
}

int AdGiftCounter::CurrentGold()
{
    EnsureLoaded();
    return count_ < kMaxPerDay ? golds_[static_cast<std::size_t>(count_)] : 0;
}

int AdGiftCounter::NeedTime()
{
    EnsureLoaded();
    return wait_;
}

void AdGiftCounter::Tick()
{
    if (!loaded_ || wait_ <= 0)
    {
        return;
    }
    // A wait that runs past midnight must not carry yesterday's count into the new day: the save
    // below moves the stored day forward, so the roll-over has to look first.
    UpdateCount();
    // Checked again because a roll-over replaces the wait with waits_[0], which may be 0.
    if (wait_ > 0)
    {
        --wait_;
        Save();
    }
}

int AdGiftCounter::Count()
{
    EnsureLoaded();
    return count_;
}

void AdGiftCounter::SetCount(int value)
{
    EnsureLoaded();
    count_ = std::clamp(value, 0, kMaxPerDay);
    // The table has no wait for a full count, so at five the previous wait stays.
    if (count_ < kMaxPerDay)
    {
        wait_ = waits_[static_cast<std::size_t>(count_)];
    }
    Save();
}

SaveClock::Time AdGiftCounter::LastTime()
{
    EnsureLoaded();
    return SaveClock::Parse(lastTime_).value_or(SaveClock::Now());
}

void AdGiftCounter::UpdateCount()
{
    const SaveClock::Time last = LastTime();
    const SaveClock::Time now = SaveClock::Now();
    if (SaveClock::IsEarlierDay(now, last))
    {
        return;
    }
    if (SaveClock::DayOfYear(last) != SaveClock::DayOfYear(now))
    {
        // SetCount also saves the current time, so the next check finds the same day and does not
        // reset again.
        SetCount(0);
    }
}

void AdGiftCounter::Load()
{
    // Dropping the flag makes EnsureLoaded read the store again, replacing the values in memory.
    loaded_ = false;
    EnsureLoaded();
    UpdateCount();
}

void AdGiftCounter::Save()
{
    // Without loading first, a save on a fresh object would store the initial -1 values.
    EnsureLoaded();
    lastTime_ = SaveClock::ToText(SaveClock::Now());
    KeyValueStore::Batch batch;
    KeyValueStore::SetInt(keys_.count, count_);
    KeyValueStore::SetInt(keys_.wait, wait_);
    KeyValueStore::SetString(keys_.time, lastTime_);
}
