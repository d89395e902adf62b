#pragma once

#include "gameplay/ArcTypeEnum.h"

// One arc slot of a ring. hitNum: -1 gap, 0 unbreakable, 1 plain, 4 gold, other values above 1 colour.
struct ArcItemData
{
    int hitNum = 0;
    ArcTypeEnum arcType = ArcTypeEnum::Nomal;
    int levelId = 0;

    bool operator==(const ArcItemData&) const = default;
};
