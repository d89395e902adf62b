/*
 * Keeps three lists of callbacks, due by frame count, by game time or on every advance, and runs
 * them in that order once per Update. Removal and the walk share the walking_ counter: during an
 * advance entries are only marked and Compact erases them at the end, outside one they are erased
 * at once. Callbacks may therefore add and remove entries, their own included, as the loops call a
 * copy and look the entry up again afterwards.
 */
#include "framework/Scheduler.h"

#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "framework/SingletonRegistry.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace
{
// Starts at 1, which leaves 0 to mean a callback without a serial.
std::uint64_t NextSerial()
{
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

double GameTime()
{
    return static_cast<double>(engine::Clock::Time());
}

// Skips marked entries, so a callback that was removed and added again in one advance resolves to
// the new entry.
template <typename Entry> auto FindLive(std::vector<Entry>& list, const Scheduler::OnScheduler& callback)
{
    return std::find_if(list.begin(), list.end(),
                        [&](const Entry& entry) { return !entry.removed && entry.Callback == callback; });
}

template <typename Entry> std::size_t CountLive(const std::vector<Entry>& list)
{
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [](const Entry& entry) { return !entry.removed; }));
}

// Removes one entry per call, the oldest live match; a callback added twice needs two removals.
template <typename Entry> bool RemoveFirst(std::vector<Entry>& list, const Scheduler::OnScheduler& callback,
                                          bool walking)
{
    auto found = FindLive(list, callback);
    if (found == list.end())
    {
        return false;
    }
    if (walking)
    {
        found->removed = true;
    }
    else
    {
        list.erase(found);
    }
    return true;
}

template <typename Entry> void DropRemoved(std::vector<Entry>& list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& entry) { return entry.removed; }),
               list.end());
}
} // namespace

Scheduler::OnScheduler::OnScheduler(std::function<void()> function)
    : serial_(NextSerial()), function_(std::move(function))
{
}

void Scheduler::OnScheduler::operator()() const
{
    if (function_)
    {
        function_();
    }
}

bool operator==(const Scheduler::OnScheduler& a, const Scheduler::OnScheduler& b)
{
    // A method callback never equals a plain one, as only one side has a method tag. Copies of a
    // plain callback carry the same serial; default-made callbacks have serial 0 and equal
    // nothing, not even themselves.
    if (a.method_ != nullptr || b.method_ != nullptr)
    {
        return a.method_ == b.method_ && a.target_ == b.target_;
    }
    return a.serial_ != 0 && a.serial_ == b.serial_;
}

namespace
{
std::unique_ptr<Scheduler>& InstanceSlot()
{
    static std::unique_ptr<Scheduler> instance;
    return instance;
}
} // namespace

Scheduler& Scheduler::Instance()
{
    auto& slot = InstanceSlot();
    if (!slot)
    {
        slot = std::make_unique<Scheduler>();
        // Once this empties the slot, a later Instance call builds a fresh scheduler and registers
        // its reset again.
        SingletonRegistry::Add([] { InstanceSlot().reset(); });
    }
    return *slot;
}

Scheduler::~Scheduler()
{
    _frameDelegates.clear();
    _timeSchedulers.clear();
    _updateScheduler.clear();
}

void Scheduler::Update()
{
    if (walking_ > 0)
    {
        engine::Log::Warning("Scheduler::Update called from inside a scheduled callback; ignored");
        return;
    }
    ++walking_;
    ++_curFrame;

    // Walk from the end: entries added by a callback land past the walked range and wait for the
    // next advance. Entries are reached by index because a callback may grow the list.
    for (std::size_t i = _frameDelegates.size(); i-- > 0;)
    {
        if (_frameDelegates[i].removed || _frameDelegates[i].RealFrame > _curFrame)
        {
            continue;
        }
        // Called through a copy, since an AddFrame inside the callback can reallocate the list and
        // move the stored one.
        OnScheduler callback = _frameDelegates[i].Callback;
        callback();
        FrameScheduler& entry = _frameDelegates[i];
        if (entry.removed)
        {
            continue;
        }
        if (entry.IsLoop)
        {
            // A loop of 3 frames added at frame 10 runs at 13, 16 and 19. With 0 frames the due
            // frame never moves, so it runs on every advance.
            entry.RealFrame += entry.Frame;
        }
        else
        {
            entry.removed = true;
        }
    }

    for (std::size_t i = _timeSchedulers.size(); i-- > 0;)
    {
        if (_timeSchedulers[i].removed || _timeSchedulers[i].RealTime > GameTime())
        {
            continue;
        }
        OnScheduler callback = _timeSchedulers[i].Callback;
        callback();
        // A callback that removed its own entry (and maybe added a new one) leaves nothing to do.
        TimeScheduler& entry = _timeSchedulers[i];
        if (entry.removed)
        {
            continue;
        }
        if (entry.IsLoop)
        {
            // Counts from the planned time, not the actual one, so delays do not add up: a 0.5
            // second loop due at 2.0 and run at 2.03 is next due at 2.5. After a long frame it
            // catches up by one call per advance.
            entry.RealTime += entry.Time;
        }
        else
        {
            entry.removed = true;
        }
    }

    // Upward, re-reading the size: an updator added here runs in this same advance.
    for (std::size_t i = 0; i < _updateScheduler.size(); ++i)
    {
        if (_updateScheduler[i].removed)
        {
            continue;
        }
        OnScheduler callback = _updateScheduler[i].Callback;
        callback();
    }

    --walking_;
    Compact();
}

void Scheduler::Compact()
{
    DropRemoved(_frameDelegates);
    DropRemoved(_timeSchedulers);
    DropRemoved(_updateScheduler);
}

void Scheduler::AddFrame(std::uint32_t frame, bool loop, OnScheduler callback)
{
    ++_curAllotID;
    FrameScheduler entry;
    entry.ID = _curAllotID;
    entry.Frame = frame;
    entry.RealFrame = _curFrame + frame;
    entry.IsLoop = loop;
    entry.Callback = std::move(callback);
    _frameDelegates.push_back(std::move(entry));
}

bool Scheduler::RemoveFrame(const OnScheduler& callback)
{
    return RemoveFirst(_frameDelegates, callback, walking_ > 0);
}

void Scheduler::AddTimer(float time, bool loop, OnScheduler callback)
{
    // The same callback with the same time and loop flag is held only once; a different time makes
    // a second timer. An entry marked as removed does not count, so a callback can remove its
    // timer and add it again.
    if (IsAddTimer(time, loop, callback))
    {
        return;
    }
    ++_curAllotID;
    TimeScheduler entry;
    entry.ID = _curAllotID;
    entry.Time = time;
    entry.RealTime = GameTime() + static_cast<double>(time);
    entry.IsLoop = loop;
    entry.Callback = std::move(callback);
    _timeSchedulers.push_back(std::move(entry));
}

bool Scheduler::IsAddTimer(float time, bool loop, const OnScheduler& callback) const
{
    return std::any_of(_timeSchedulers.begin(), _timeSchedulers.end(), [&](const TimeScheduler& entry) {
        return !entry.removed && entry.Callback == callback && entry.Time == time && entry.IsLoop == loop;
    });
}

bool Scheduler::RemoveTimer(const OnScheduler& callback)
{
    if (!callback)
    {
        return false;
    }
    return RemoveFirst(_timeSchedulers, callback, walking_ > 0);
}

// Duplicates are kept: a callback added twice runs twice per advance.
void Scheduler::AddUpdator(OnScheduler callback)
{
    _updateScheduler.push_back(Updator{std::move(callback), false});
}

bool Scheduler::RemoveUpdator(const OnScheduler& callback)
{
    return RemoveFirst(_updateScheduler, callback, walking_ > 0);
}

// Entries removed during the current advance are already left out, though still in the list.
std::size_t Scheduler::FrameCount() const
{
    return CountLive(_frameDelegates);
}

std::size_t Scheduler::TimerCount() const
{
    return CountLive(_timeSchedulers);
}

std::size_t Scheduler::UpdatorCount() const
{
    return CountLive(_updateScheduler);
}
