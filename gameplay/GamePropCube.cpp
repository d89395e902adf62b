/*
 * Sends one prop cube at a time across the field. A launch hides all cubes, picks the one for the
 * requested type, tweens it from one side to the other and hides it again on arrival. The
 * registered methods and the test calls all go through SetCubeByType, so each of them also ends a
 * crossing under way.
 */
#include "gameplay/GamePropCube.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "gameplay/NewCircleControl.h"

void GamePropCube::SetCubeByType(CubePropType type)
{
    ClearCube();
    const int index = static_cast<int>(type);
    // The type may come from a plain number, so it is range-checked before indexing; an empty slot
    // ends in the same warning.
    engine::SceneObject* cube =
        index >= 0 && index < static_cast<int>(allcube.size()) ? allcube[static_cast<std::size_t>(index)].Get() : nullptr;
    if (cube == nullptr)
    {
        engine::Log::Warning(engine::Format("GamePropCube: no cube of type {0}", index));
        return;
    }
    if (type == CubePropType::Bullet && NewCircleControl::HasInstance())
    {
        // Done while the cube is still inactive, so it never shows with its former material.
        if (auto* renderer = cube->GetComponentInChildren<engine::MeshRenderer>(true))
        {
            renderer->SetSharedMaterial(NewCircleControl::instance().GetColorMaterial(true, true, false));
        }
    }
    engine::Tweens::KillTarget(cube);
    const bool fromRight = engine::Random::Range(0, 2) == 0;
    const glm::vec3 start = fromRight ? pos_to : pos_from;
    const glm::vec3 end = fromRight ? pos_from : pos_to;
    cube->GetTransform().SetLocalPosition(start);
    cube->SetActive(true);
    const engine::ObjectRef ref(cube);
    // With the defaults the cube covers 720 units in 3 s, 240 per second. The callback runs much
    // later, so it holds a reference it can test instead of a raw pointer.
    engine::Tween::MoveLocal(cube, end, movetime).SetEase(engine::Ease::Linear).OnComplete([ref] {
        if (engine::SceneObject* obj = ref.Get())
        {
            obj->SetActive(false);
        }
    });
}

void GamePropCube::SetCubeByIndex(int type)
{
    SetCubeByType(static_cast<CubePropType>(type));
}

void GamePropCube::ClearCube()
{
    for (const engine::ObjectRef& ref : allcube)
    {
        if (engine::SceneObject* cube = ref.Get())
        {
            // A tween left running would go on moving the hidden cube.
            engine::Tweens::KillTarget(cube);
            cube->SetActive(false);
        }
    }
}

void GamePropCube::TestCubeGold()
{
    SetCubeByType(CubePropType::Gold);
}

void GamePropCube::TestCubeBullet()
{
    SetCubeByType(CubePropType::Bullet);
}

void GamePropCube::TestCubePropReplace()
{
    SetCubeByType(CubePropType::PropReplace);
}

void GamePropCube::TipGuide()
{
}

void RegisterGamePropCube()
{
    // By name, "SetCubeByType" reaches the int version, not the enum one.
    engine::TypeRegistry::Register<GamePropCube>("GamePropCube")
        .Field("allcube", &GamePropCube::allcube)
        .Field("pos_from", &GamePropCube::pos_from)
        .Field("pos_to", &GamePropCube::pos_to)
        .Field("movetime", &GamePropCube::movetime)
        .Method("SetCubeByType", &GamePropCube::SetCubeByIndex)
        .Method("ClearCube", &GamePropCube::ClearCube)
        .Method("TestCubeGold", &GamePropCube::TestCubeGold)
        .Method("TestCubeBullet", &GamePropCube::TestCubeBullet)
        .Method("TestCubePropReplace", &GamePropCube::TestCubePropReplace)
        .Method("TipGuide", &GamePropCube::TipGuide);
}
