#pragma once

// Where an achievement row stands; rows only move forward: Uncompleted, Completed, GotReward.
enum class AchievementState : int
{
    Completed = 1,   // done, gold not claimed yet
    Uncompleted = 2,
    GotReward = 3,
};
