#pragma once

#include <cstdint>

namespace engine
{

// The game's one random generator, seeded from --seed, so a headless run with the same input script
// gives the same frames. Results are the same on every platform (no standard distributions).
class Random
{
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [min, max).
    static float Range(float min, float max);
    // A float in [0, 1).
    static float Value();
    // The raw next 64 bits.
    static std::uint64_t Next();
};

} // namespace engine
