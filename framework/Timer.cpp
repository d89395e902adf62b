#include "framework/Timer.h"

#include "framework/VoExtension.h"

#include <algorithm>

namespace
{
bool Contains(const std::vector<Timer::TimeDataPtr>& list, const Timer::TimeDataPtr& t)
{
    return std::find(list.begin(), list.end(), t) != list.end();
}

void AddOnce(std::vector<Timer::TimeDataPtr>& list, const Timer::TimeDataPtr& t)
{
    if (!Contains(list, t))
    {
        list.push_back(t);
    }
}

void Erase(std::vector<Timer::TimeDataPtr>& list, const Timer::TimeDataPtr& t)
{
    list.erase(std::remove(list.begin(), list.end(), t), list.end());
}

Timer::TimeDataPtr FindIn(const std::vector<Timer::TimeDataPtr>& list, std::uint32_t id)
{
    return VoExtension::Hashset::HashSetExtention::Find(list, [id](const Timer::TimeDataPtr& t) { return t->id == id; });
}
} // namespace

void Timer::TimeData::Reset()
{
    usedtime = 0.0f;
    repeatCur = 0;
    enable = true;
}

bool Timer::TimeData::UpdateTime(float dt)
{
    if (!enable)
    {
        return false;
    }
    // The period that filled up in the last advance fires now, one frame after the moment.
    if (usedtime >= duration)
    {
        Excute();
        ++repeatCur;
        if (repeatCur >= repeatMax)
        {
            return true;
        }
        usedtime -= duration;
        return false;
    }
    usedtime += dt;
    return false;
}

bool Timer::TimeData0::Excute()
{
    if (func)
    {
        func();
    }
    return true;
}

std::shared_ptr<Timer::TimeData0> Timer::TimeData0::create(float d, std::function<void()> func)
{
    auto t = std::make_shared<TimeData0>();
    t->duration = d;
    t->func = std::move(func);
    return t;
}

std::uint32_t Timer::AddTimer(float delay, std::function<void()> func)
{
    return AddSchedule(delay, 1, std::move(func));
}

std::uint32_t Timer::AddSchedule(float interval, int repeatMaxTimes, std::function<void()> func)
{
    auto t = TimeData0::create(interval, std::move(func));
    t->repeatMax = repeatMaxTimes;
    return Add0(t);
}

std::uint32_t Timer::Add0(const TimeDataPtr& t)
{
    if (!t)
    {
        return 0;
    }
    t->id = generiteId();
    if (isRuntime && t->pos == TimePos::Runlist)
    {
        // Already in the running set: it keeps its place there under the new id.
        return t->id;
    }
    if (isRuntime)
    {
        t->pos = TimePos::Addlist;
        AddOnce(addlist, t);
        hasAdd = true;
    }
    else
    {
        t->pos = TimePos::Runlist;
        AddOnce(times, t);
    }
    return t->id;
}

std::uint32_t Timer::generiteId()
{
    return ++id_count;
}

Timer::TimeDataPtr Timer::Find(std::uint32_t id) const
{
    if (auto found = FindIn(times, id))
    {
        return found;
    }
    return FindIn(addlist, id);
}

void Timer::SetActive(std::uint32_t id, bool b)
{
    if (auto t = Find(id))
    {
        t->enable = b;
    }
}

void Timer::RemoveTimer(std::uint32_t id)
{
    if (auto t = Find(id))
    {
        Delete(t);
    }
}

void Timer::Delete(const TimeDataPtr& t)
{
    if (!t || t->pos == TimePos::Removelist)
    {
        return;
    }
    if (!isRuntime)
    {
        // Outside an advance nothing walks the set, so it can leave at once.
        Detach(t);
        return;
    }
    // A timer still waiting to join is dropped before it ever runs.
    Erase(addlist, t);
    hasAdd = !addlist.empty();
    t->pos = TimePos::Removelist;
    dellist.push_back(t);
    hasDel = true;
}

void Timer::Detach(const TimeDataPtr& t)
{
    Erase(times, t);
    Erase(addlist, t);
    hasAdd = !addlist.empty();
    t->pos = TimePos::Space;
}

std::uint32_t Timer::Run(const TimeDataPtr& t)
{
    if (!t || t->state == TimeState::Run)
    {
        return 0;
    }
    return Add0(t);
}

void Timer::Restart(const TimeDataPtr& t)
{
    if (!t)
    {
        return;
    }
    t->Reset();
    if (t->state != TimeState::Run)
    {
        Run(t);
    }
}

void Timer::ClearAll()
{
    for (auto* list : {&dellist, &times, &addlist})
    {
        for (const auto& t : *list)
        {
            t->pos = TimePos::Space;
        }
        list->clear();
    }
    hasAdd = false;
    hasDel = false;
}

bool Timer::Update(float dt)
{
    isRuntime = true;
    hasDel = false;

    // The actions may add, remove or clear timers; the walk goes over the set as it stood.
    const std::vector<TimeDataPtr> walk = times;
    for (const auto& t : walk)
    {
        // Gone through ClearAll during this walk.
        if (t->pos == TimePos::Space)
        {
            continue;
        }
        if (t->UpdateTime(dt))
        {
            Delete(t);
        }
    }

    isRuntime = false;
    bool result = true;
    if (hasDel)
    {
        for (const auto& t : dellist)
        {
            if (t->pos == TimePos::Removelist)
            {
                t->pos = TimePos::Space;
            }
        }
        VoExtension::ICollectionExtension::Remove(times, dellist, hasDel);
        result = !times.empty();
    }
    if (hasAdd)
    {
        for (const auto& t : addlist)
        {
            t->pos = TimePos::Runlist;
        }
        // No timer in addlist is in the running set (Add0 keeps running ones in place).
        VoExtension::ICollectionExtension::Add(times, addlist, hasAdd);
        return true;
    }
    return result;
}
