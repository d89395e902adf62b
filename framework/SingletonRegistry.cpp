/*
 * Keeps the reset callbacks in one list behind one lock and runs them on request.
 */
#include "framework/SingletonRegistry.h"

#include <mutex>
#include <utility>
#include <vector>

namespace
{
std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::function<void()>>& Resets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void SingletonRegistry::Add(std::function<void()> reset)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    Resets().push_back(std::move(reset));
}

void SingletonRegistry::ResetAll()
{
    std::vector<std::function<void()>> resets;
    {
        std::lock_guard<std::mutex> guard(RegistryLock());
        // Swapping the list out lets the callbacks run without the lock, so a reset that calls Add
        // does not deadlock.
        resets.swap(Resets());
    }
    // Newest first: a service made later may lean on one made earlier.
    for (auto it = resets.rbegin(); it != resets.rend(); ++it)
    {
        (*it)();
    }
}
