/*
 * Reports changes in a collider's life to PhysicsSystem: creation registers it, while enabling,
 * disabling, destruction and a new trigger setting each ask for a Refresh.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace engine
{

// Writing isTrigger directly skips this Refresh.
void Collider::SetTrigger(bool trigger)
{
    isTrigger = trigger;
    PhysicsSystem::Refresh(*this);
}

Rigidbody* Collider::AttachedRigidbody() const
{
    return GetObject() != nullptr ? GetObject()->GetComponent<Rigidbody>() : nullptr;
}

BodyId Collider::Body() const
{
    return body_;
}

void Collider::OnCreate()
{
    PhysicsSystem::Register(*this);
}

void Collider::OnEnable()
{
    PhysicsSystem::Refresh(*this);
}

void Collider::OnDisable()
{
    PhysicsSystem::Refresh(*this);
}

void Collider::OnDestroy()
{
    PhysicsSystem::Refresh(*this);
}

} // namespace engine
