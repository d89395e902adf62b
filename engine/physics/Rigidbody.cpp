/*
 * Passes velocity, force and impulse calls on to the physics body held by the object's first
 * collider. The body is looked up afresh on each such call, after a refresh of the object, so no
 * body id is stored here that could go stale. A linear velocity with no dynamic body to take it is
 * parked in the pending fields, while angular velocity, forces and impulses are dropped in that
 * case. Enabling, disabling, destroying or changing the kinematic flag leads to a refresh by
 * PhysicsSystem.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace engine
{

namespace
{

// The body of the object's first collider, brought up to date, or 0.
BodyId CurrentBody(const Rigidbody& rigidbody)
{
    SceneObject* object = rigidbody.GetObject();
    if (object == nullptr)
    {
        return 0;
    }
    PhysicsSystem::RefreshObject(*object);
    Collider* collider = object->GetComponent<Collider>();
    return collider != nullptr ? collider->Body() : 0;
}

// Id 0 stands for no body. A disabled body counts as not dynamic, so a velocity set on it is
// parked too.
bool IsDynamicBody(BodyId body)
{
    PhysicsWorld& world = PhysicsSystem::World();
    return body != 0 && world.HasBody(body) && world.IsEnabled(body) && world.GetKind(body) == BodyKind::Dynamic;
}

} // namespace

void Rigidbody::SetKinematic(bool kinematic)
{
    isKinematic = kinematic;
    if (GetObject() != nullptr)
    {
        PhysicsSystem::RefreshObject(*GetObject());
    }
}

void Rigidbody::SetVelocity(glm::vec3 velocity)
{
    BodyId body = CurrentBody(*this);
    if (IsDynamicBody(body))
    {
        PhysicsSystem::World().SetVelocity(body, velocity);
        // An older parked value must not outlive a newer one given straight to the body.
        hasPendingVelocity_ = false;
        return;
    }
    pendingVelocity_ = velocity;
    hasPendingVelocity_ = true;
}

glm::vec3 Rigidbody::Velocity() const
{
    BodyId body = CurrentBody(*this);
    if (IsDynamicBody(body))
    {
        return PhysicsSystem::World().GetVelocity(body);
    }
    // A velocity of (3, 0, 0) set while kinematic reads back as (3, 0, 0), although the body does
    // not move by it.
    return hasPendingVelocity_ ? pendingVelocity_ : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity)
{
    BodyId body = CurrentBody(*this);
    if (IsDynamicBody(body))
    {
        PhysicsSystem::World().SetAngularVelocity(body, velocity);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const
{
    BodyId body = CurrentBody(*this);
    return IsDynamicBody(body) ? PhysicsSystem::World().GetAngularVelocity(body) : glm::vec3(0.0f);
}

void Rigidbody::AddForce(glm::vec3 force)
{
    BodyId body = CurrentBody(*this);
    if (IsDynamicBody(body))
    {
        PhysicsSystem::World().AddForce(body, force);
    }
}

void Rigidbody::AddImpulse(glm::vec3 impulse)
{
    BodyId body = CurrentBody(*this);
    if (IsDynamicBody(body))
    {
        PhysicsSystem::World().AddImpulse(body, impulse);
    }
}

void Rigidbody::OnEnable()
{
    PhysicsSystem::RefreshObject(*GetObject());
}

void Rigidbody::OnDisable()
{
    PhysicsSystem::RefreshObject(*GetObject());
}

void Rigidbody::OnDestroy()
{
    PhysicsSystem::RefreshObject(*GetObject());
}

} // namespace engine
