#pragma once

#include <string>

// Ownership of one ball skin, as the save knows it.
struct BulletState
{
    int skinId = 0;
    bool isUnlock_Skin = false;
    bool isUnlock_Effect = false;
    int skinType = 0;        // the skin's shop group
    std::string achieveId;   // the achievement that unlocks it, "-1" for none
};
