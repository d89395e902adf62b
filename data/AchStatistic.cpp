/*
 * Keeps a saturating progress count for one achievement type, given as a raw number or as the
 * enumerator.
 */
#include "data/AchStatistic.h"

#include <algorithm>
#include <cstdint>
#include <limits>

AchStatistic::AchStatistic(int type) : AchieveType(type), EAchieveType(static_cast<AchievementType>(type))
{
}

AchStatistic::AchStatistic(AchievementType type) : AchStatistic(static_cast<int>(type))
{
}

int AchStatistic::AddProgress(int factor)
{
    // The sum is taken in 64 bits, since adding two ints could overflow before the clamp.
    const std::int64_t sum = static_cast<std::int64_t>(progress_) + factor;
    progress_ = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
    return progress_;
}
