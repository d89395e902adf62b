/*
 * Builds a route by drawing one point per stage from four pools, with stages 2 and 3 sharing a
 * single draw. Starting a new route first hides the path effects of all pools; the grids are left
 * alone until ClearGrid is called.
 */
#include "gameplay/C3LevelPath.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/C3LevelPathItem.h"

namespace
{
using Pool = std::vector<engine::Handle<C3LevelPathItem>>;

// An index outside the pool gives null, which is how a draw from an empty pool ends up as a stage
// without a point.
C3LevelPathItem* At(const Pool& pool, int index)
{
    return index >= 0 && index < static_cast<int>(pool.size()) ? pool[static_cast<std::size_t>(index)].Get() : nullptr;
}

int Draw(const Pool& pool)
{
    return engine::Random::Range(0, static_cast<int>(pool.size()));
}
} // namespace

void C3LevelPath::OnStart()
{
    // Stages 2 and 3 are drawn as a pair by index.
    if (point1.empty() || point2.empty() || point3.size() < point2.size())
    {
        engine::Log::Error("C3LevelPath: the route pools need points for stages 1 and 2, and pool 3 as long as pool 2");
    }
}

std::vector<C3LevelPathItem*> C3LevelPath::GetLevelPath(int num)
{
    ClearPath();
    // A negative num gives an empty route. A num of 6 gives six entries, the last two null,
    // because there are only four pools.
    std::vector<C3LevelPathItem*> path(static_cast<std::size_t>(std::max(num, 0)), nullptr);
    if (num >= 1)
    {
        path[0] = At(point1, Draw(point1));
    }
    int paired = 0;
    if (num >= 2)
    {
        // Kept for stage 3: a draw of 2 gives point2[2] and then point3[2]. Points of pool 3
        // beyond the length of pool 2 are therefore not drawn.
        paired = Draw(point2);
        path[1] = At(point2, paired);
    }
    if (num >= 3)
    {
        path[2] = At(point3, paired);
    }
    if (num >= 4)
    {
        path[3] = At(point4, Draw(point4));
    }
    return path;
}

void C3LevelPath::ClearPath()
{
    for (const Pool* pool : {&point1, &point2, &point3, &point4})
    {
        for (const auto& ref : *pool)
        {
            if (C3LevelPathItem* item = ref.Get(); item != nullptr && item->eff_path)
            {
                item->eff_path->SetActive(false);
            }
        }
    }
}

void C3LevelPath::ClearGrid()
{
    for (const Pool* pool : {&point1, &point2, &point3, &point4})
    {
        for (const auto& ref : *pool)
        {
            if (C3LevelPathItem* item = ref.Get())
            {
                if (engine::SceneObject* grid = item->GridObject())
                {
                    grid->SetActive(false);
                }
            }
        }
    }
}

void RegisterC3LevelPath()
{
    engine::TypeRegistry::Register<C3LevelPath>("C3LevelPath")
        .Field("point1", &C3LevelPath::point1)
        .Field("point2", &C3LevelPath::point2)
        .Field("point3", &C3LevelPath::point3)
        .Field("point4", &C3LevelPath::point4)
        .Method("ClearPath", &C3LevelPath::ClearPath)
        .Method("ClearGrid", &C3LevelPath::ClearGrid);
}
