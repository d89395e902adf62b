#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace engine
{

// Makes the colliders of its object a body of their own: dynamic (moved by the simulation, driving its
// object's world transform) or kinematic (following its object). No gravity unless asked. Moving the
// object of a dynamic body from code puts the body there.
class Rigidbody : public Component
{
public:
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = false;
    // Swept collision, so that a fast body cannot pass through thin shapes; it costs nothing while slow.
    bool continuous = true;

    void SetKinematic(bool kinematic);
    bool IsKinematic() const { return isKinematic; }

    // Velocity of a dynamic body; kept for when the body appears (or turns dynamic) if it has none now.
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 Velocity() const;
    void SetAngularVelocity(glm::vec3 velocity);
    glm::vec3 AngularVelocity() const;
    // A force acting through the next physics step, or an impulse changing the velocity at once.
    void AddForce(glm::vec3 force);
    void AddImpulse(glm::vec3 impulse);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    bool hasPendingVelocity_ = false;
    glm::vec3 pendingVelocity_{0.0f};
};

} // namespace engine
