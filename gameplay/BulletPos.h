#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec3.hpp>

// Keeps an interface element over the launcher's place on the screen.
class BulletPos : public engine::Component
{
public:
    glm::vec3 screepos{0.0f};
    glm::vec3 endpos{0.0f};
    engine::ObjectRef Rtrans;

    void LateUpdate() override;
};

void RegisterBulletPos();
