#pragma once

#include <functional>

// Every lazily created game service registers how to forget itself here, so a test can start each
// case from a fresh set of services. The game itself never calls ResetAll.
class SingletonRegistry
{
public:
    static void Add(std::function<void()> reset);
    // Runs every registered reset, newest first, then forgets them; services register again on
    // their next first use.
    static void ResetAll();
};
