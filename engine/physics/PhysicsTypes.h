#pragma once

#include "engine/physics/CollisionMesh.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

namespace engine
{

// Identifies a body of one PhysicsWorld; 0 is never a body.
using BodyId = uint32_t;

constexpr int kPhysicsLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Static bodies have no rigid body of their own (they may still be moved by their owner); kinematic ones
// are moved by their owner; dynamic ones are moved by the simulation.
enum class BodyKind
{
    Static,
    Kinematic,
    Dynamic,
};

enum class ShapeKind
{
    Sphere,
    Box,
    Mesh,
};

struct ShapeDesc
{
    ShapeKind kind = ShapeKind::Sphere;
    float radius = 0.5f;
    glm::vec3 halfExtents{0.5f};
    // Offset of the shape from the body's origin, in unscaled local space.
    glm::vec3 center{0.0f};
    // Shared, never changed once given: equal meshes share one collision tree.
    std::shared_ptr<const CollisionMesh> mesh;

    static ShapeDesc Sphere(float radius, glm::vec3 center = glm::vec3(0.0f));
    static ShapeDesc Box(glm::vec3 halfExtents, glm::vec3 center = glm::vec3(0.0f));
    static ShapeDesc Mesh(std::shared_ptr<const CollisionMesh> mesh);
};

struct BodyDesc
{
    ShapeDesc shape;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    int layer = 0;
    float mass = 1.0f;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 velocity{0.0f};
    bool useGravity = false;
    // Swept collision for fast bodies: a small ball at speed would otherwise pass through thin walls.
    bool continuous = false;
    float bounciness = 0.0f;
    float friction = 0.5f;
    uint64_t userData = 0;
};

enum class ContactPhase
{
    Enter,
    Exit,
};

// One change of touch between two bodies, found after a fixed step. a < b always.
struct ContactEvent
{
    BodyId a = 0;
    BodyId b = 0;
    ContactPhase phase = ContactPhase::Enter;
    // At least one of the two is a trigger: no collision response, only overlap.
    bool trigger = false;
    // World point between the two surfaces and the normal on b pointing towards a (zero on exit).
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    // Velocity of a relative to b just before the step that made the contact.
    glm::vec3 relativeVelocity{0.0f};
};

struct RayHit
{
    BodyId body = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    uint64_t userData = 0;
};

} // namespace engine
