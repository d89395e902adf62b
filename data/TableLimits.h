#pragma once

#include <string_view>

// Bounds on table numbers that the game adds and multiplies, far above what any content needs, so
// that no type-valid table value can overflow a score or a ball stock.
namespace TableLimits
{
inline constexpr int kMaxBalls = 9999;   // a big level's ball stock
inline constexpr int kMaxScore = 100000; // one score, bonus or game value

// The value within [low, high]; a warning names the cell when it was outside.
int Clamp(long long value, int low, int high, std::string_view table, std::string_view cell);
// a + b, held at the int range instead of overflowing.
int SaturatingAdd(long long a, long long b);
} // namespace TableLimits
