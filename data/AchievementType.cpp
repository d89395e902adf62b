/*
 * Turns an achievement type into its name through a table indexed by the type's number.
 */
#include "data/AchievementType.h"

#include <array>

std::string AchievementTypeName(AchievementType type)
{
    // The order must follow the enumerators' numbers, so entry 3 is GoldGetNum. Progress keys
    // contain these names, so changing one abandons the count stored under it.
    static constexpr std::array<const char*, 17> names = {
        "None",         "LevelPass",     "BulletNum",       "GoldGetNum",        "GoldSpendNum",
        "BatterySkinNum", "BulletSkinNum", "SkillUseNum",   "PropUseNum",        "CubeKillNum",
        "GoldCenterLevel", "ColorArcNum", "IncentivizedADNum", "AllFinished",    "AllStarNum",
        "PassConstellation", "Signin"};
    const int value = static_cast<int>(type);
    if (value < 0 || value >= static_cast<int>(names.size()))
    {
        return std::to_string(value);
    }
    return names[static_cast<std::size_t>(value)];
}
