/*
 * Describes the physics components to the TypeRegistry, one chained call per type that names each
 * field as a string and gives its member pointer.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine
{

void RegisterPhysicsTypes()
{
    TypeRegistry::Register<Collider>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("bounciness", &Collider::bounciness)
        .Field("friction", &Collider::friction);
    // Base<Collider>() ties the type to the Collider entry above, so the four shared fields are
    // listed there and not again here.
    TypeRegistry::Register<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &SphereCollider::radius);
    TypeRegistry::Register<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size);
    // The mesh is built at run time (an arc's merged pieces), so it is no template field.
    TypeRegistry::Register<MeshCollider>("MeshCollider").Base<Collider>();
    // Rigidbody names no Base, so its four fields stand alone.
    TypeRegistry::Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("continuous", &Rigidbody::continuous);
}

} // namespace engine
