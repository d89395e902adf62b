#pragma once

#include "data/AchievementType.h"

// Progress of one achievement type.
class AchStatistic
{
public:
    explicit AchStatistic(int type);
    explicit AchStatistic(AchievementType type);

    int AchieveType = 0;
    AchievementType EAchieveType = AchievementType::None;

    int Progress() const { return progress_; }
    bool IsEqual(int type) const { return AchieveType == type; }
    bool ConditionSatisfy(AchievementType type) const { return EAchieveType == type; }
    // Adds and gives the new progress; it stops at the largest int rather than wrapping.
    int AddProgress(int factor);
    void SetProgress(int factor) { progress_ = factor; }

private:
    int progress_ = 0;
};
