#pragma once

#include <string>

// The game events an achievement row counts; the row's `type` column holds the number.
enum class AchievementType : int
{
    None = 0,
    LevelPass = 1,
    BulletNum = 2,
    GoldGetNum = 3,
    GoldSpendNum = 4,
    BatterySkinNum = 5,
    BulletSkinNum = 6,
    SkillUseNum = 7,
    PropUseNum = 8,
    CubeKillNum = 9,
    GoldCenterLevel = 10,
    ColorArcNum = 11,
    IncentivizedADNum = 12,
    AllFinished = 13,
    AllStarNum = 14,
    PassConstellation = 15,
    Signin = 16,
};

// The enumerator's name, as the progress keys spell it; a value without an enumerator reads as
// its number.
std::string AchievementTypeName(AchievementType type);
