/*
 * Forwards queries and settings to the world held by PhysicsSystem, and turns the body a ray met
 * into its collider and object.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine
{

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                      bool hitTriggers)
{
    // Cleared first, so a miss never leaves an earlier result in hit.
    hit = RaycastHit{};
    RayHit rayHit;
    if (!PhysicsSystem::World().Raycast(origin, direction, maxDistance, layerMask, rayHit, hitTriggers))
    {
        return false;
    }
    Collider* collider = PhysicsSystem::ColliderOf(rayHit.body);
    // A body with no collider to report counts as a miss, so a true result always comes with a
    // non-null collider.
    if (collider == nullptr)
    {
        return false;
    }
    hit.collider = collider;
    hit.object = collider->GetObject();
    hit.point = rayHit.point;
    hit.normal = rayHit.normal;
    hit.distance = rayHit.distance;
    return true;
}

void Physics::LayerCollision(int a, int b, bool collide)
{
    PhysicsSystem::World().SetLayerCollision(a, b, collide);
}

bool Physics::GetLayerCollision(int a, int b)
{
    return PhysicsSystem::World().GetLayerCollision(a, b);
}

void Physics::SetGravity(glm::vec3 gravity)
{
    PhysicsSystem::World().SetGravity(gravity);
}

} // namespace engine
