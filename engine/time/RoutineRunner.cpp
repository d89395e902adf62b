#include "engine/time/RoutineRunner.h"

#include "engine/scene/Component.h"

#include <algorithm>

namespace engine
{

std::uint64_t RoutineRunner::Start(Component& owner, Routine routine, const std::string& name)
{
    if (!routine.Valid())
    {
        return 0;
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = Handle<Component>(&owner);
    entry->ownerAddress = &owner;
    entry->name = name;
    entry->routine = std::move(routine);
    Entry* added = entry.get();
    // Listed before the first step, so the routine can stop itself (or its component) from there.
    entries_.push_back(std::move(entry));
    ++running_;
    const bool alive = added->routine.Start();
    --running_;
    if (!alive || added->stopped)
    {
        added->stopped = true;
        Sweep();
        return 0;
    }
    return added->id;
}

void RoutineRunner::Stop(const Component& owner, const std::string& name)
{
    for (auto& entry : entries_)
    {
        if (entry->ownerAddress == &owner && entry->name == name)
        {
            entry->stopped = true;
        }
    }
    Sweep();
}

void RoutineRunner::Stop(std::uint64_t id)
{
    for (auto& entry : entries_)
    {
        if (entry->id == id)
        {
            entry->stopped = true;
        }
    }
    Sweep();
}

void RoutineRunner::StopAll(const Component& owner)
{
    for (auto& entry : entries_)
    {
        if (entry->ownerAddress == &owner)
        {
            entry->stopped = true;
        }
    }
    Sweep();
}

bool RoutineRunner::IsRunning(const Component& owner, const std::string& name) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return !entry->stopped && entry->ownerAddress == &owner && entry->name == name && entry->owner;
    });
}

std::size_t RoutineRunner::Count() const
{
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->stopped; }));
}

void RoutineRunner::Run()
{
    ++running_;
    // Routines started during the pass are stepped too; their first wait is never over this frame.
    for (std::size_t i = 0; i < entries_.size(); ++i)
    {
        Entry& entry = *entries_[i];
        if (entry.stopped)
        {
            continue;
        }
        if (!entry.owner)
        {
            entry.stopped = true;
            continue;
        }
        if (!entry.routine.Step())
        {
            entry.stopped = true;
        }
    }
    --running_;
    Sweep();
}

void RoutineRunner::Sweep()
{
    // A routine frame is freed only when no routine is running: the stopped one may be on the stack.
    if (running_ > 0)
    {
        return;
    }
    std::vector<std::unique_ptr<Entry>> stopped;
    for (auto& entry : entries_)
    {
        if (entry->stopped)
        {
            stopped.push_back(std::move(entry));
        }
    }
    std::erase_if(entries_, [](const auto& entry) { return !entry; });
    // Freeing a frame runs its locals' destructors, which may stop or start routines.
    stopped.clear();
}

void RoutineRunner::Clear()
{
    for (auto& entry : entries_)
    {
        entry->stopped = true;
    }
    Sweep();
}

} // namespace engine
