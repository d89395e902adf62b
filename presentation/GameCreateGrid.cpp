/*
 * Lets its scene object be switched off by a call to the registered method name CloseSelf.
 */
#include "presentation/GameCreateGrid.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

void GameCreateGrid::CloseSelf()
{
    gameObject()->SetActive(false);
}

void RegisterGameCreateGrid()
{
    engine::TypeRegistry::Register<GameCreateGrid>("GameCreateGrid").Method("CloseSelf", &GameCreateGrid::CloseSelf);
}
