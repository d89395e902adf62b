#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine
{
class Animator;
}

class GridDissolve;

// One route point: where a stage's centre stands, where the launcher rig stands, its grid, path
// effect and the anchor of the level label.
class C3LevelPathItem : public engine::Component
{
public:
    engine::ObjectRef point_center;
    engine::ObjectRef point_battery;
    engine::ObjectRef eff_path;
    engine::Handle<engine::Animator> centergrid;
    engine::ObjectRef obj_word;
    engine::ObjectRef obj_rongjie;

    // The grid's object (null without a grid).
    engine::SceneObject* GridObject() const;
    // The grid's dissolve effect, found among the grid's children on first use.
    GridDissolve* Dissolve();

private:
    engine::Handle<GridDissolve> _dissolve;
};

void RegisterC3LevelPathItem();
