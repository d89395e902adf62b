#pragma once

#include "data/CubePropType.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec3.hpp>

#include <vector>

// Carries the prop cubes across the field: one cube per type, sent on one straight crossing.
class GamePropCube : public engine::Component
{
public:
    // One cube per CubePropType, indexed by its value.
    std::vector<engine::ObjectRef> allcube;
    glm::vec3 pos_from{-360.0f, 0.0f, 0.0f};
    glm::vec3 pos_to{360.0f, 0.0f, 0.0f};
    float movetime = 3.0f;

    void SetCubeByType(CubePropType type);
    // The same, by the type's number (how the level controller calls it by name).
    void SetCubeByIndex(int type);
    void ClearCube();
    void TestCubeGold();
    void TestCubeBullet();
    void TestCubePropReplace();
    void TipGuide();
};

void RegisterGamePropCube();
