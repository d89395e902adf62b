#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <glm/vec3.hpp>

namespace engine
{

class Collider;
class SceneObject;

// What a ray met; the pointers are good for the current frame.
struct RaycastHit
{
    SceneObject* object = nullptr;
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// Queries and settings of the scene's physics world.
class Physics
{
public:
    // The closest collider along the ray within maxDistance whose object's layer is in layerMask, as of
    // the last physics step (and colliders made since, where they were made).
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit, bool hitTriggers = true);
    // Whether objects on layers a and b collide (all pairs do until told otherwise).
    static void LayerCollision(int a, int b, bool collide);
    static bool GetLayerCollision(int a, int b);
    static void SetGravity(glm::vec3 gravity);
};

} // namespace engine
