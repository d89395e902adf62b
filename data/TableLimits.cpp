/*
 * Keeps table numbers inside int bounds by doing the work in long long and narrowing only
 * afterwards.
 */
#include "data/TableLimits.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <limits>

int TableLimits::Clamp(long long value, int low, int high, std::string_view table, std::string_view cell)
{
    if (value >= low && value <= high)
    {
        return static_cast<int>(value);
    }
    const int held = static_cast<int>(std::clamp<long long>(value, low, high));
    engine::Log::Warning(engine::Format("{0}: {1} is {2}, outside {3} to {4}; {5} is used", table, cell,
                                        value, low, high, held));
    return held;
}

int TableLimits::SaturatingAdd(long long a, long long b)
{
    // The sum is formed in long long, so 2147483647 + 1 is held at 2147483647 instead of wrapping.
    return static_cast<int>(
        std::clamp<long long>(a + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
