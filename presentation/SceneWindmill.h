#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

// A spinner: turns its transform by vec3 degrees per second, times speed.
class SceneWindmill : public engine::Component
{
public:
    float speed = 1.0f;
    glm::vec3 vec3{0.0f, 0.0f, 30.0f};

    void Update() override;
};

void RegisterSceneWindmill();
