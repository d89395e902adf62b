#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/CenterTypeEnum.h"

// One stage of a big level: which small level it plays and how its rings move.
struct LevelData
{
    LevelData() = default;
    // idx is the stage number (1 to 4); veerlevel and expandlevel are the big level's parsed veer list and
    // expand entries (stage number to "a&b").
    LevelData(int idx, int lvid, const std::vector<int>& veerlevel, const std::map<int, std::string>& expandlevel,
              CenterTypeEnum center);

    int LevelID = 0;
    bool IsVeer = false;
    bool IsExpand = false;
    int SmallIdx = 0;
    int BigIdx = 0;
    CenterTypeEnum CenterType = CenterTypeEnum::Sphere;
};
