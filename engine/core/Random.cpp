/*
 * Runs one process-wide generator: Seed fills four state words, Next advances them, and Range and
 * Value shape its output. The same seed gives the same results only if the calls also come in the
 * same order, since each draw shifts all later ones. The state has no lock.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine
{

namespace
{
// splitmix64 seeds xoshiro256**: small, fast and the same everywhere.
std::uint64_t g_seed = 1;
std::uint64_t g_state[4];

std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

// Seeds before main starts, because with an all-zero state Next would return 0 for ever.
struct AutoSeed
{
    AutoSeed() { Random::Seed(1); }
} g_autoSeed;
} // namespace

void Random::Seed(std::uint64_t seed)
{
    g_seed = seed;
    std::uint64_t x = seed;
    for (auto& word : g_state)
    {
        word = SplitMix(x);
    }
}

std::uint64_t Random::CurrentSeed()
{
    return g_seed;
}

std::uint64_t Random::Next()
{
    const std::uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
    const std::uint64_t t = g_state[1] << 17;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = Rotl(g_state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
    {
        return minInclusive;
    }
    // Widened first, as the distance between two ints can exceed an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t value = Next();
    // With a span of 10 the limit leaves out the top 6 values, which would favour the results 0 to
    // 5. A redraw uses up one more number.
    while (value >= limit)
    {
        value = Next();
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(value % span));
}

float Random::Value()
{
    // 24 random bits: every result is exact in a float and below 1.
    return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max)
{
    // Written as a negation so that a NaN bound also returns min.
    if (!(max > min))
    {
        return min;
    }
    const float value = min + (max - min) * Value();
    // Rounding can lift the result to max itself; the next float towards min keeps the range
    // half-open.
    return value < max ? value : std::nextafter(max, min);
}

} // namespace engine
