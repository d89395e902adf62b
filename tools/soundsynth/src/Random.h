#pragma once

#include <cstdint>

namespace soundsynth
{

// Seeded generator (splitmix64): the same seed renders the same sound on every machine.
class Random
{
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Uniform(double low, double high) { return low + (high - low) * Unit(); }
    // Uniform whole number in [low, high].
    int Int(int low, int high) { return low + static_cast<int>(Unit() * (high - low + 1)); }
    // White noise sample in [-1, 1).
    float Noise() { return static_cast<float>(Unit() * 2.0 - 1.0); }

private:
    std::uint64_t state_;
};

}
