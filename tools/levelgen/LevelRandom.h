#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// A small deterministic generator (splitmix64), so the same seed gives the same levels on every
// compiler and library.
class LevelRandom
{
public:
    explicit LevelRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
    float Range(float low, float high) { return low + (high - low) * Unit(); }
    // Uniform in [low, high].
    int Int(int low, int high) { return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1)); }
    bool Chance(float chance) { return Unit() < chance; }
    // Standard normal (Box-Muller on two uniform draws).
    double Normal()
    {
        const double u = (static_cast<double>(Next() >> 11) + 0.5) / static_cast<double>(1ull << 53);
        const double v = static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53);
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

    template <typename T> const T& Pick(const std::vector<T>& items) { return items[Next() % items.size()]; }

    template <typename T> void Shuffle(std::vector<T>& items)
    {
        for (std::size_t i = items.size(); i > 1; --i)
        {
            std::swap(items[i - 1], items[Next() % i]);
        }
    }

private:
    std::uint64_t state_;
};
