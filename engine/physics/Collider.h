#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine
{

class Rigidbody;

// The shape an object collides with. Without a Rigidbody on its object the collider is static: it
// follows its object's world transform and never moves by itself. With one it is kinematic or dynamic
// as the Rigidbody says. Its physics layer is its object's layer. Deactivating the object takes it out of
// the world; disabling the collider alone leaves a dynamic body flying but touching nothing.
//
// Contacts reach every enabled component of the object after the physics step: OnCollisionEnter/Exit
// for solid contacts, OnTriggerEnter/Exit (with the other collider) when either side is a trigger.
class Collider : public Component
{
public:
    bool isTrigger = false;
    // Offset of the shape in the object's local space.
    glm::vec3 center{0.0f};
    float bounciness = 0.0f;
    float friction = 0.5f;

    void SetTrigger(bool trigger);
    bool IsTrigger() const { return isTrigger; }
    Rigidbody* AttachedRigidbody() const;
    // The body in the physics world (0 while the object has never been active).
    BodyId Body() const;

    // The shape in the object's unscaled local space.
    virtual ShapeDesc Shape() const = 0;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;

    // Kept by PhysicsSystem: the body and the settings it was last given.
    BodyId body_ = 0;
    uint32_t world_ = 0;
    ShapeDesc builtShape_;
    glm::vec3 builtScale_{1.0f};
    bool teleport_ = true;
    bool written_ = false;
    glm::vec3 writtenPosition_{0.0f};
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace engine
