/*
 * Gives access to a route point's grid object and to the dissolve effect below it. Both may be
 * null, so callers have to check.
 */
#include "gameplay/C3LevelPathItem.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/GridDissolve.h"

engine::SceneObject* C3LevelPathItem::GridObject() const
{
    engine::Animator* grid = centergrid.Get();
    return grid != nullptr ? grid->gameObject() : nullptr;
}

GridDissolve* C3LevelPathItem::Dissolve()
{
    // Found once and then kept. While nothing has been found the handle stays empty, so each call
    // searches again, inactive children included.
    if (_dissolve.IsNull())
    {
        if (engine::SceneObject* grid = GridObject())
        {
            _dissolve = grid->GetComponentInChildren<GridDissolve>(true);
        }
    }
    return _dissolve.Get();
}

void RegisterC3LevelPathItem()
{
    engine::TypeRegistry::Register<C3LevelPathItem>("C3LevelPathItem")
        .Field("point_center", &C3LevelPathItem::point_center)
        .Field("point_battery", &C3LevelPathItem::point_battery)
        .Field("eff_path", &C3LevelPathItem::eff_path)
        .Field("centergrid", &C3LevelPathItem::centergrid)
        .Field("obj_word", &C3LevelPathItem::obj_word)
        .Field("obj_rongjie", &C3LevelPathItem::obj_rongjie);
}
