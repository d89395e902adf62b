#pragma once

#include "engine/core/Handle.h"
#include "engine/time/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class Component;

// The routines of the scene, each owned by a component; the scene steps them once per frame.
// Component::StartRoutine and friends are the way in; this class is the engine side.
class RoutineRunner
{
public:
    // Runs the first step at once; 0 when the routine is already over after it.
    std::uint64_t Start(Component& owner, Routine routine, const std::string& name);
    void Stop(const Component& owner, const std::string& name);
    void Stop(std::uint64_t id);
    void StopAll(const Component& owner);
    bool IsRunning(const Component& owner, const std::string& name) const;
    std::size_t Count() const;

    void Run();
    void Clear();

private:
    struct Entry
    {
        std::uint64_t id;
        Handle<Component> owner;
        const Component* ownerAddress;
        std::string name;
        Routine routine;
        bool stopped = false;
    };
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int running_ = 0;
};

} // namespace engine
