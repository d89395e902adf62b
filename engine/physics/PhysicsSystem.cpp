/*
 * Carries state back and forth between scene objects and the PhysicsWorld. Step runs the frame in
 * a fixed order: Refresh brings each registered collider's body in line with its object, the world
 * steps, dynamic poses go back to the transforms, and Dispatch hands the contacts to the
 * components. One static State holds the world, the collider handles and the map from body to
 * collider. Each collider keeps its body id, the world generation that id belongs to and the last
 * pose written, which is how Refresh tells an outside move from the simulation's own.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Collision.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/SceneHook.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine
{

namespace
{

// Colliders are held by handle, so one that has been destroyed reads as null here instead of
// dangling.
struct State
{
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    // Bumped by Reset, so colliders know their body belongs to an old world.
    uint32_t generation = 1;
    // Registered colliders, with or without a body; Step drops the dead handles.
    std::vector<Handle<Collider>> colliders;
    // Leads from a contact's body id to its collider; Refresh, RemoveBody and Reset keep it
    // matched to the world.
    std::unordered_map<BodyId, Handle<Collider>> byBody;
};

// Built on first use, so a collider can register before anything else here has run.
State& S()
{
    static State state;
    return state;
}

// Meshes are compared by pointer: a new mesh object with equal content counts as a change and
// leads to SetShape.
bool SameShape(const ShapeDesc& a, const ShapeDesc& b)
{
    return a.kind == b.kind && a.radius == b.radius && a.halfExtents == b.halfExtents && a.center == b.center &&
           a.mesh == b.mesh;
}

// Body ids start again at 1 after Reset, so the generation must match before the id means
// anything.
bool HasBody(BodyId body, uint32_t world)
{
    return body != 0 && world == S().generation && S().world->HasBody(body);
}

// Small differences are the transform's own rounding of the pose written back after the last step.
bool Moved(glm::vec3 position, glm::quat rotation, glm::vec3 writtenPosition, glm::quat writtenRotation)
{
    // A quaternion and its negative are the same turn, hence the fabs. The dot is the cosine of
    // half the angle between the two, so turns below about 0.0028 radians (0.16 degrees) do not
    // count as a move.
    return glm::distance(position, writtenPosition) > 1e-4f || std::fabs(glm::dot(rotation, writtenRotation)) < 1.0f - 1e-6f;
}

// Every enabled component of the object, as handles: a callback may destroy the next one.
template <typename F> void SendToObject(SceneObject* object, F&& send)
{
    if (object == nullptr || object->IsDestroyed())
    {
        return;
    }
    std::vector<Handle<Component>> receivers;
    for (int i = 0; i < object->ComponentCount(); ++i)
    {
        receivers.emplace_back(object->GetComponentAt(i));
    }
    for (const Handle<Component>& handle : receivers)
    {
        // Looked up again for each call, because an earlier receiver may have destroyed or
        // disabled this one.
        Component* component = handle.Get();
        if (component != nullptr && component->IsActiveAndEnabled())
        {
            send(*component);
        }
    }
}

void Dispatch(const ContactEvent& event)
{
    // Handles, because a callback on one side may destroy either collider before the other side is
    // told.
    Handle<Collider> first(PhysicsSystem::ColliderOf(event.a));
    Handle<Collider> second(PhysicsSystem::ColliderOf(event.b));
    if (!first || !second)
    {
        return;
    }
    glm::vec3 normal = event.normal;
    glm::vec3 relativeVelocity = event.relativeVelocity;
    // The side with a rigid body (the ball) hears of the contact first.
    if (!first->AttachedRigidbody() && second->AttachedRigidbody())
    {
        // Normal and relative velocity are given from the first body's side, so both change sign
        // with the swap.
        std::swap(first, second);
        normal = -normal;
        relativeVelocity = -relativeVelocity;
    }
    bool enter = event.phase == ContactPhase::Enter;
    if (event.trigger)
    {
        SendToObject(first->GetObject(), [&](Component& c) {
            if (Collider* other = second.Get())
            {
                enter ? c.OnTriggerEnter(*other) : c.OnTriggerExit(*other);
            }
        });
        SendToObject(second ? second->GetObject() : nullptr, [&](Component& c) {
            if (Collider* other = first.Get())
            {
                enter ? c.OnTriggerEnter(*other) : c.OnTriggerExit(*other);
            }
        });
        return;
    }
    // Each side sees the normal pointing at itself and its own velocity relative to the other.
    Collision toFirst{second->GetObject(), event.point, normal, relativeVelocity};
    Collision toSecond{first->GetObject(), event.point, -normal, -relativeVelocity};
    SendToObject(first->GetObject(), [&](Component& c) { enter ? c.OnCollisionEnter(toFirst) : c.OnCollisionExit(toFirst); });
    if (second)
    {
        SendToObject(second->GetObject(),
                     [&](Component& c) { enter ? c.OnCollisionEnter(toSecond) : c.OnCollisionExit(toSecond); });
    }
}

// Clears the caller's id as well, so a second call does nothing.
void RemoveBody(BodyId& body)
{
    if (body != 0)
    {
        S().byBody.erase(body);
        S().world->RemoveBody(body);
        body = 0;
    }
}

} // namespace

PhysicsWorld& PhysicsSystem::World()
{
    return *S().world;
}

void PhysicsSystem::Register(Collider& collider)
{
    S().colliders.emplace_back(&collider);
    if (SceneObject* object = collider.GetObject())
    {
        Install(object->GetScene());
    }
}

Collider* PhysicsSystem::ColliderOf(BodyId body)
{
    auto it = S().byBody.find(body);
    return it == S().byBody.end() ? nullptr : it->second.Get();
}

void PhysicsSystem::RefreshObject(SceneObject& object)
{
    for (Collider* collider : object.GetComponents<Collider>())
    {
        Refresh(*collider);
    }
}

// Creates, updates, disables or removes the collider's body, whichever its object now calls for.
// It may run at any time and as often as wanted, since unchanged values lead to no rebuild.
void PhysicsSystem::Refresh(Collider& collider)
{
    State& s = S();
    PhysicsWorld& world = *s.world;
    SceneObject* object = collider.GetObject();
    if (object == nullptr)
    {
        return;
    }
    if (!HasBody(collider.body_, collider.world_))
    {
        // Only an id of the current generation may be erased; an older one could by now name
        // another collider's body.
        if (collider.world_ == s.generation)
        {
            s.byBody.erase(collider.body_);
        }
        collider.body_ = 0;
    }
    if (collider.IsDestroyed() || object->IsDestroyed())
    {
        RemoveBody(collider.body_);
        return;
    }
    Rigidbody* rigidbody = object->GetComponent<Rigidbody>();
    // Only the collider that GetComponent returns can carry the simulated body; others on the
    // object become kinematic.
    bool primary = object->GetComponent<Collider>() == &collider;
    BodyKind kind = BodyKind::Static;
    if (rigidbody != nullptr)
    {
        // One body per rigid body: further colliders of the object ride along with it.
        bool dynamic = !rigidbody->isKinematic && primary && collider.Shape().kind != ShapeKind::Mesh;
        kind = dynamic ? BodyKind::Dynamic : BodyKind::Kinematic;
    }
    // A dynamic body stays in the simulation with its collider disabled, so the object still
    // falls; the last line of this method turns off its contacts.
    bool simulate = object->ActiveInHierarchy() && (collider.Enabled() || kind == BodyKind::Dynamic);
    if (!simulate)
    {
        if (collider.body_ != 0)
        {
            world.SetEnabled(collider.body_, false);
        }
        // On its return the body must jump to its object, not sweep there from where it was left.
        collider.teleport_ = true;
        return;
    }
    Transform& transform = object->GetTransform();
    glm::vec3 position = transform.Position();
    glm::quat rotation = transform.Rotation();
    glm::vec3 scale = transform.LossyScale();
    ShapeDesc shape = collider.Shape();
    if (collider.body_ == 0)
    {
        BodyDesc desc;
        desc.shape = shape;
        desc.kind = kind;
        desc.trigger = collider.isTrigger;
        desc.layer = object->Layer();
        desc.position = position;
        desc.rotation = rotation;
        desc.scale = scale;
        desc.bounciness = collider.bounciness;
        desc.friction = collider.friction;
        if (rigidbody != nullptr)
        {
            desc.mass = rigidbody->mass;
            desc.useGravity = rigidbody->useGravity;
            desc.continuous = rigidbody->continuous;
        }
        collider.body_ = world.AddBody(desc);
        collider.world_ = s.generation;
        collider.builtShape_ = shape;
        collider.builtScale_ = scale;
        s.byBody[collider.body_] = Handle<Collider>(&collider);
    }
    else
    {
        BodyId body = collider.body_;
        if (!world.IsEnabled(body))
        {
            world.SetEnabled(body, true);
            collider.teleport_ = true;
        }
        if (!SameShape(shape, collider.builtShape_))
        {
            world.SetShape(body, shape);
            collider.builtShape_ = shape;
        }
        if (scale != collider.builtScale_)
        {
            world.SetScale(body, scale);
            collider.builtScale_ = scale;
        }
        // Read before SetKind changes it: a body just taken from the simulation jumps to its
        // object's pose.
        bool wasDynamic = world.GetKind(body) == BodyKind::Dynamic;
        world.SetKind(body, kind);
        world.SetTrigger(body, collider.isTrigger);
        world.SetLayer(body, object->Layer());
        world.SetMaterial(body, collider.bounciness, collider.friction);
        if (rigidbody != nullptr)
        {
            world.SetMass(body, rigidbody->mass);
            world.SetUseGravity(body, rigidbody->useGravity);
            world.SetContinuous(body, rigidbody->continuous);
        }
        if (kind != BodyKind::Dynamic)
        {
            // Without a teleport this only sets a target, which the body reaches over the frame's
            // steps, so it can push what lies in between.
            world.SetPose(body, position, rotation, collider.teleport_ || wasDynamic);
        }
        else if (collider.teleport_ || !collider.written_ ||
                 Moved(position, rotation, collider.writtenPosition_, collider.writtenRotation_))
        {
            // Reached only when something other than the simulation moved the object; the body
            // keeps its velocity.
            world.SetPose(body, position, rotation);
        }
    }
    collider.teleport_ = false;
    if (kind == BodyKind::Dynamic)
    {
        // Marks the pose as known to the body, so the next Refresh does not take it for an outside
        // move.
        collider.written_ = true;
        collider.writtenPosition_ = position;
        collider.writtenRotation_ = rotation;
        // A velocity set before there was a dynamic body waits in the Rigidbody and is handed over
        // once.
        if (rigidbody != nullptr && rigidbody->hasPendingVelocity_)
        {
            world.SetVelocity(collider.body_, rigidbody->pendingVelocity_);
            rigidbody->hasPendingVelocity_ = false;
        }
    }
    else
    {
        collider.written_ = false;
    }
    world.SetCollisionEnabled(collider.body_, collider.Enabled());
}

void PhysicsSystem::Step(float dt)
{
    State& s = S();
    std::erase_if(s.colliders, [](const Handle<Collider>& handle) { return !handle; });
    // A copy, so the loops hold even if the registered list changes while they run.
    std::vector<Handle<Collider>> colliders = s.colliders;
    for (const Handle<Collider>& handle : colliders)
    {
        if (Collider* collider = handle.Get())
        {
            Refresh(*collider);
        }
    }
    // With no fixed step run, the poses have not changed and the transforms are left alone.
    if (s.world->Step(dt) > 0)
    {
        for (const Handle<Collider>& handle : colliders)
        {
            Collider* collider = handle.Get();
            if (collider == nullptr || !collider->written_ || collider->body_ == 0 ||
                !s.world->IsEnabled(collider->body_) || s.world->GetKind(collider->body_) != BodyKind::Dynamic)
            {
                continue;
            }
            glm::vec3 position;
            glm::quat rotation;
            s.world->GetPose(collider->body_, position, rotation);
            Transform& transform = collider->GetObject()->GetTransform();
            transform.SetPosition(position);
            transform.SetRotation(rotation);
            // Read back from the transform, so that Moved compares against what it reports and not
            // what it was given.
            collider->writtenPosition_ = transform.Position();
            collider->writtenRotation_ = transform.Rotation();
        }
    }
    // The list is handed over by value, so callbacks may change the world while it is walked.
    for (const ContactEvent& event : s.world->TakeContacts())
    {
        Dispatch(event);
    }
}

bool PhysicsSystem::Install(Scene& scene)
{
    // One hook serves all scenes; it is made on the first call and then installed into each scene
    // given.
    static SceneHook hook(FramePhase::BeforeUpdate, [](float) { Step(Clock::DeltaTime()); });
    return hook.Install(scene);
}

void PhysicsSystem::Reset()
{
    State& s = S();
    s.byBody.clear();
    s.world = std::make_unique<PhysicsWorld>();
    // Makes the ids still held by colliders invalid for HasBody, so their next Refresh builds new
    // bodies.
    ++s.generation;
}

} // namespace engine
