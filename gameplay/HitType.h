#pragma once

// Rating of a break streak.
enum class HitType : int
{
    None = 0,
    Good = 1,
    Cool = 2,
    Perfect = 3,
};
