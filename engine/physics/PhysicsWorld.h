#pragma once

#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <vector>

namespace engine
{

// The simulation: bodies, layers, fixed-rate steps, contacts and ray tests. Zero gravity by default.
//
// Contacts are read after every fixed step from what the step touched (union over its substeps) and compared
// with the step before, so each touch gives one Enter and one Exit. Removing or disabling a body drops its
// touches without an Exit. A solid touch needs a dynamic body on one side; a trigger touch needs a kinematic
// or dynamic one; static against static never reports. Mesh against mesh never touches.
class PhysicsWorld
{
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A bad mesh or layer logs and gives a body with no shape, so the caller's bookkeeping stays simple.
    BodyId AddBody(const BodyDesc& desc);
    void RemoveBody(BodyId id);
    bool HasBody(BodyId id) const;
    int BodyCount() const;

    // A disabled body stays known but takes no part in steps or ray tests.
    void SetEnabled(BodyId id, bool enabled);
    bool IsEnabled(BodyId id) const;

    // A body that does not collide still moves (a dynamic body keeps its velocity) but touches nothing and
    // no ray finds it; turning collisions off drops its touches without an Exit.
    void SetCollisionEnabled(BodyId id, bool collides);
    bool IsCollisionEnabled(BodyId id) const;

    // Static and kinematic bodies reach this pose at the end of the next step, moving through it smoothly
    // (so their velocity is known) unless `teleport` is set; dynamic bodies jump there at once.
    void SetPose(BodyId id, glm::vec3 position, glm::quat rotation, bool teleport = false);
    void GetPose(BodyId id, glm::vec3& position, glm::quat& rotation) const;
    void SetScale(BodyId id, glm::vec3 scale);

    void SetKind(BodyId id, BodyKind kind);
    BodyKind GetKind(BodyId id) const;
    void SetTrigger(BodyId id, bool trigger);
    bool IsTrigger(BodyId id) const;
    void SetLayer(BodyId id, int layer);
    int GetLayer(BodyId id) const;
    void SetShape(BodyId id, const ShapeDesc& shape);
    void SetContinuous(BodyId id, bool continuous);
    void SetMass(BodyId id, float mass);
    void SetUseGravity(BodyId id, bool useGravity);
    void SetMaterial(BodyId id, float bounciness, float friction);
    void SetUserData(BodyId id, uint64_t userData);
    uint64_t GetUserData(BodyId id) const;

    // Velocities of dynamic bodies; a kinematic body reads the velocity of its last move.
    void SetVelocity(BodyId id, glm::vec3 velocity);
    glm::vec3 GetVelocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, glm::vec3 velocity);
    glm::vec3 GetAngularVelocity(BodyId id) const;
    // A force acts through the whole next fixed step; an impulse changes the velocity at once.
    void AddForce(BodyId id, glm::vec3 force);
    void AddImpulse(BodyId id, glm::vec3 impulse);

    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    void SetGravity(glm::vec3 gravity);

    // Fixed step length (1/60 s) and substeps per fixed step (2, as rings sweep fast); a frame runs at most
    // maxSteps fixed steps (8) and drops the rest.
    void SetFixedStep(float seconds, int substeps);
    float FixedStep() const;
    void SetMaxStepsPerFrame(int maxSteps);

    // Advances by whole fixed steps, keeping the remainder for the next call; returns the steps run.
    int Step(float dt);
    // The contact changes found since the last call, in the order they happened.
    std::vector<ContactEvent> TakeContacts();
    // Whether the two bodies touched in the last fixed step.
    bool AreTouching(BodyId a, BodyId b) const;

    // Closest hit along the ray within maxDistance on the layers in layerMask.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask, RayHit& hit,
                 bool hitTriggers = true) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
