#pragma once

#include "engine/physics/PhysicsTypes.h"

namespace engine
{

class Collider;
class PhysicsWorld;
class Scene;
class SceneObject;

// Keeps the physics world in step with the scene. Each frame, before the components' Update: bodies take
// their objects' poses, layers and settings; the world runs its fixed steps; dynamic bodies write their
// poses back; then the contacts found are sent to the components of both objects, in the order found, the
// side with a Rigidbody first.
// Colliders add this pass to their scene themselves.
class PhysicsSystem
{
public:
    static PhysicsWorld& World();
    // One frame of dt game seconds (the installed pass uses the clock's frame time).
    static void Step(float dt);
    // Once per scene; true when added now.
    static bool Install(Scene& scene);
    // A fresh, empty world (tests); live colliders rebuild their bodies in it.
    static void Reset();

    // Brings a collider's body up to date with its object now (colliders and rigidbodies call it).
    static void Refresh(Collider& collider);
    static void RefreshObject(SceneObject& object);
    static void Register(Collider& collider);
    static Collider* ColliderOf(BodyId body);
};

} // namespace engine
