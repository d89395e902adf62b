/*
 * Keeps scheduled calls in one list and fires them by game time. Add appends an entry, the cancel
 * methods only mark entries, and Run fires what is due and then erases the marked ones. Called
 * functions may add, cancel or clear while Run is working, so it goes by sequence numbers rather
 * than by positions in the list.
 */
#include "engine/time/DelayedCalls.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/time/Clock.h"

#include <algorithm>

namespace engine
{

void DelayedCalls::Add(Component& target, const std::string& name, float delay, float interval,
                       std::function<void()> function)
{
    // A negative delay counts as 0, which makes the call due at the next Run.
    const double due = Clock::Time() + std::max(0.0f, delay);
    entries_.push_back(Entry{nextSequence_++, Handle<Component>(&target), &target, name, due, interval,
                             std::move(function), false});
}

void DelayedCalls::Cancel(const Component& target, const std::string& name)
{
    for (Entry& entry : entries_)
    {
        if (entry.owner == &target && entry.name == name)
        {
            entry.cancelled = true;
        }
    }
}

void DelayedCalls::CancelAll(const Component& target)
{
    for (Entry& entry : entries_)
    {
        if (entry.owner == &target)
        {
            entry.cancelled = true;
        }
    }
}

bool DelayedCalls::IsPending(const Component& target, const std::string& name) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        // The handle is tested besides the address, so an entry whose component is gone does not
        // count as pending.
        return !entry.cancelled && entry.owner == &target && entry.name == name && entry.target;
    });
}

bool DelayedCalls::IsPending(const Component& target) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return !entry.cancelled && entry.owner == &target && entry.target; });
}

std::size_t DelayedCalls::Count() const
{
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return !entry.cancelled; }));
}

void DelayedCalls::Run()
{
    const double now = Clock::Time() + 1e-9;
    struct Due
    {
        double due;
        std::uint64_t sequence;
    };
    // This snapshot fixes what fires in this Run: entries added by the calls below are not in it
    // and wait for a later one.
    std::vector<Due> due;
    for (const Entry& entry : entries_)
    {
        if (!entry.cancelled && entry.due <= now)
        {
            due.push_back(Due{entry.due, entry.sequence});
        }
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (const Due& item : due)
    {
        // Earlier calls may have cancelled this one or added entries (which moves the vector).
        auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& entry) { return entry.sequence == item.sequence; });
        if (found == entries_.end() || found->cancelled)
        {
            continue;
        }
        Component* target = found->target.Get();
        if (target == nullptr)
        {
            found->cancelled = true;
            continue;
        }
        // Copied out first, because the call may add entries and move the vector, which leaves
        // found dangling.
        std::function<void()> function = found->function;
        const std::string name = found->name;
        if (found->interval >= 0.0f)
        {
            // Counting from the old due time avoids drift: due 2.0 with interval 1 gives 3.0 even
            // when run at 2.016. With interval 0.01 the sum 2.01 is already past, so the next is
            // 2.016001 and missed repeats are dropped. The added 1e-6 exceeds the 1e-9 slack
            // above, so a repeat does not fire again while game time stands still.
            found->due = std::max(found->due + found->interval, Clock::Time() + 1e-6);
        }
        else
        {
            // Marked before the call, so the function no longer sees itself as pending and can
            // schedule the same name again.
            found->cancelled = true;
        }
        if (function)
        {
            function();
        }
        else
        {
            TypeRegistry::Call(*target, name);
        }
    }
    std::erase_if(entries_, [](const Entry& entry) { return entry.cancelled; });
}

void DelayedCalls::Clear()
{
    entries_.clear();
}

} // namespace engine
