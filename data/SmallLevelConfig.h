#pragma once

#include <vector>

#include "framework/BaseArchive.h"
#include "gameplay/CircleData.h"

// The small levels: the stages that big levels and nested slots play.
class SmallLevelConfig : public Config::BaseArchive<SmallLevelConfig>
{
public:
    static constexpr const char* kName = "SmallLevelConfig";

    std::vector<CircleData> dataMaps;

    const CircleData* GetValueById(int id) const;
    std::vector<CircleData> GetAllValue() const;
    // Ring idx (1-based) of the row; an empty ring record when there is no such ring.
    OneCircleData GetCircleByIdx(const CircleData& row, int idx) const;

    // The row a nested slot of row fromId opens, or none when it is missing or would lead back to
    // fromId (a loop of nested stages would never end).
    const CircleData* GetNestedValue(int fromId, int toId) const;
    // Whether row toId is fromId or reaches it through nested slots.
    bool Reaches(int fromId, int toId) const;
};
