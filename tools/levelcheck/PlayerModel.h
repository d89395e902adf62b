#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The level checker's simulated players, apart from the field they play on.
//   oracle: fires the moment the aiming rule allows, nothing in flight.
//   human:  aims by the same rule, but plans each shot a reaction delay ahead of what it sees and
//           presses with a normal timing error.
//   blind:  presses at a steady pace with jitter and never looks at the rings.
struct PlayerOptions
{
    enum class Kind
    {
        Oracle,
        Human,
        Blind,
    };

    Kind kind = Kind::Oracle;
    double reaction = 0.2;  // seconds from seeing the field to the earliest press
    double timingSd = 0.06; // seconds, standard deviation of a press about the aimed moment
    double period = 0.5;    // seconds between a blind player's presses
    double jitter = 0.05;   // seconds, standard deviation of a blind player's press interval

    static std::optional<Kind> KindByName(const std::string& name)
    {
        if (name == "oracle")
        {
            return Kind::Oracle;
        }
        if (name == "human")
        {
            return Kind::Human;
        }
        if (name == "blind")
        {
            return Kind::Blind;
        }
        return std::nullopt;
    }

    static const char* Name(Kind kind)
    {
        switch (kind)
        {
        case Kind::Human: return "human";
        case Kind::Blind: return "blind";
        default: return "oracle";
        }
    }
};

// A run's seed from the base seed, the run and the level, so a level plays the same whichever
// process or order it is played in.
inline std::uint64_t RunSeed(std::uint64_t base, int run, int levelId)
{
    std::uint64_t x = base * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(run) * 0xBF58476D1CE4E5B9ull +
                      static_cast<std::uint64_t>(levelId) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x == 0 ? 1 : x;
}

// Where a human aims in a look-ahead of the aiming rule: open[i] tells whether a ball fired
// first + i * step seconds from now meets a free line or a breakable arc first. The human takes the
// first opening at least `wanted` seconds long (else the longest one seen) and aims at its middle,
// but never more than `latest` seconds into it. Empty when nothing opens.
inline std::optional<double> AimInOpenings(const std::vector<bool>& open, double first, double step, double wanted,
                                           double latest)
{
    std::size_t bestStart = 0;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < open.size();)
    {
        if (!open[i])
        {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < open.size() && open[end])
        {
            ++end;
        }
        const std::size_t length = end - i;
        // A run that reaches the end of the look-ahead may go on: it counts as long enough.
        const bool enough = static_cast<double>(length) * step >= wanted || end == open.size();
        if (length > bestLength || enough)
        {
            bestStart = i;
            bestLength = length;
        }
        if (enough)
        {
            break;
        }
        i = end;
    }
    if (bestLength == 0)
    {
        return std::nullopt;
    }
    const double start = first + static_cast<double>(bestStart) * step;
    const double span = static_cast<double>(bestLength - 1) * step;
    return start + std::min(span / 2.0, latest);
}
