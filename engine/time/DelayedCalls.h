#pragma once

#include "engine/core/Handle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine
{

class Component;

// Delayed calls by name per component, on game time; the scene owns one and runs it each frame.
// Component::Invoke and friends are the way in; this class is the engine side.
class DelayedCalls
{
public:
    // interval < 0: once. A function of null calls the component's registered method `name`.
    void Add(Component& target, const std::string& name, float delay, float interval, std::function<void()> function);
    void Cancel(const Component& target, const std::string& name);
    void CancelAll(const Component& target);
    bool IsPending(const Component& target, const std::string& name) const;
    bool IsPending(const Component& target) const;
    std::size_t Count() const;

    // Calls what is due by game time, earliest first (ties in the order scheduled). A call scheduled
    // while this runs is first due in a later frame; a repeating call fires at most once per frame.
    void Run();
    void Clear();

private:
    struct Entry
    {
        std::uint64_t sequence;
        Handle<Component> target;
        const Component* owner; // for matching after the target is gone
        std::string name;
        double due;
        float interval;
        std::function<void()> function;
        bool cancelled;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextSequence_ = 1;
};

} // namespace engine
