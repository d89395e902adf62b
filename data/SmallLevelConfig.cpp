#include "data/SmallLevelConfig.h"

#include <set>

#include "data/TableLookup.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

const CircleData* SmallLevelConfig::GetValueById(int id) const
{
    return TableLookup::First(dataMaps, [&](const CircleData& row) { return row.id == id; });
}

std::vector<CircleData> SmallLevelConfig::GetAllValue() const
{
    return dataMaps;
}

OneCircleData SmallLevelConfig::GetCircleByIdx(const CircleData& row, int idx) const
{
    const std::vector<OneCircleData>& rings = row.AllCircle();
    if (idx < 1 || idx > static_cast<int>(rings.size()))
    {
        return OneCircleData();
    }
    return rings[static_cast<std::size_t>(idx - 1)];
}

bool SmallLevelConfig::Reaches(int fromId, int toId) const
{
    std::set<int> seen;
    std::vector<int> open{toId};
    while (!open.empty())
    {
        int id = open.back();
        open.pop_back();
        if (id == fromId)
        {
            return true;
        }
        if (!seen.insert(id).second)
        {
            continue;
        }
        const CircleData* row = GetValueById(id);
        if (row == nullptr)
        {
            continue;
        }
        for (const OneCircleData& ring : row->AllCircle())
        {
            for (const ArcItemData& arc : ring.HitState)
            {
                if (arc.arcType == ArcTypeEnum::Level)
                {
                    open.push_back(arc.levelId);
                }
            }
        }
    }
    return false;
}

const CircleData* SmallLevelConfig::GetNestedValue(int fromId, int toId) const
{
    const CircleData* row = GetValueById(toId);
    if (row == nullptr)
    {
        engine::Log::Error(engine::Format("Small level {0} nests small level {1}, which does not exist", fromId, toId));
        return nullptr;
    }
    if (Reaches(fromId, toId))
    {
        engine::Log::Error(engine::Format("Small level {0} nests small level {1}, which leads back to it; the slot holds no stage",
                                          fromId, toId));
        return nullptr;
    }
    return row;
}
