#pragma once

#include <glm/vec3.hpp>

namespace engine
{

class SceneObject;

// One contact as the physics step reports it to both objects' components.
struct Collision
{
    SceneObject* other = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

} // namespace engine
