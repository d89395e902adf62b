#pragma once

#include "data/AchievementConfig.h"
#include "data/AchievementState.h"

#include <string>

// Run-time state of one achievement row.
class AchievementInfo
{
public:
    AchievementInfo(AchievementValue data, AchievementState state);

    AchievementValue Data;
    unsigned int uid = 0; // the row id as a number; 0 when the id is not one
    AchievementState IsCompleted = AchievementState::Uncompleted;

    const std::string& ID() const { return Data.id; }
};
