/*
 * Wraps a Bullet dynamics world behind plain body ids and glm types. AddBody and the setters keep
 * a Body record and its Bullet rigid body in agreement, and take the body out and back in where a
 * change affects its pairs. Step cuts frame time into fixed steps and substeps, during which
 * Bullet asks OwnerMotion where owner-moved bodies are and a tick callback gathers the touching
 * pairs. After each fixed step these are compared with the step before, and the differences queue
 * as events until TakeContacts. Equal meshes share one collision tree through a cache.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

namespace engine
{

ShapeDesc ShapeDesc::Sphere(float radius, glm::vec3 center)
{
    ShapeDesc shape;
    shape.kind = ShapeKind::Sphere;
    shape.radius = radius;
    shape.center = center;
    return shape;
}

ShapeDesc ShapeDesc::Box(glm::vec3 halfExtents, glm::vec3 center)
{
    ShapeDesc shape;
    shape.kind = ShapeKind::Box;
    shape.halfExtents = halfExtents;
    shape.center = center;
    return shape;
}

ShapeDesc ShapeDesc::Mesh(std::shared_ptr<const CollisionMesh> mesh)
{
    ShapeDesc shape;
    shape.kind = ShapeKind::Mesh;
    shape.mesh = std::move(mesh);
    return shape;
}

namespace
{

// A solid point closer than this counts as touching; so does any point the solver pushed on, which catches
// the swept contacts that turn a fast ball back before it reaches the surface.
constexpr float kSolidTouchDistance = 0.01f;
// Smallest size and scale handed to Bullet, so no shape collapses to zero.
constexpr float kMinScale = 1e-4f;

btVector3 ToBt(glm::vec3 v)
{
    return btVector3(v.x, v.y, v.z);
}

glm::vec3 ToGlm(const btVector3& v)
{
    return glm::vec3(v.x(), v.y(), v.z());
}

// Bullet's constructor takes w last and glm's takes it first, so the order of the arguments
// differs between this and the way back.
btQuaternion ToBt(glm::quat q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}

glm::quat ToGlm(const btQuaternion& q)
{
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

bool Finite(glm::vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Replaces zero, tiny and non-finite factors by the minimum and keeps the sign, so a mirrored mesh
// stays mirrored: -0.00001 becomes -0.0001. NaN fails the comparison with zero and becomes
// positive.
glm::vec3 SafeScale(glm::vec3 scale)
{
    for (int i = 0; i < 3; ++i)
    {
        if (!std::isfinite(scale[i]) || std::fabs(scale[i]) < kMinScale)
        {
            scale[i] = scale[i] < 0.0f ? -kMinScale : kMinScale;
        }
    }
    return scale;
}

// Bullet multiplies the two values by default, so one body with bounciness 0 would stop all
// bouncing. The mean lets both count: 1 against 0 gives 0.5.
btScalar CombineAverage(const btCollisionObject* a, const btCollisionObject* b, btScalar (btCollisionObject::*get)() const)
{
    return ((a->*get)() + (b->*get)()) * btScalar(0.5);
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    return CombineAverage(a, b, &btCollisionObject::getRestitution);
}

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    return CombineAverage(a, b, &btCollisionObject::getFriction);
}

// One collision tree per distinct mesh: the arcs of a ring are equal meshes turned by their slot.
struct MeshShape
{
    // Own copy of the mesh. Bullet keeps pointers into these arrays, so they must stay put and
    // unchanged as long as the shape lives; the members are declared so that the shape goes first
    // and the data last.
    CollisionMesh data;
    uint64_t hash = 0;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Takes the running hash as its start, so several arrays can be chained into one value.
uint64_t HashBytes(uint64_t hash, const void* bytes, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i)
    {
        hash = (hash ^ p[i]) * 1099511628211ull;
    }
    return hash;
}

// Compares the raw bytes, which settles hash collisions. Values that are equal but stored
// differently, such as 0.0 and -0.0, count as different and merely cost a second tree.
bool SameMesh(const CollisionMesh& a, const CollisionMesh& b)
{
    return a.positions.size() == b.positions.size() && a.indices.size() == b.indices.size() &&
           std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(glm::vec3)) == 0 &&
           std::memcmp(a.indices.data(), b.indices.data(), a.indices.size() * sizeof(uint32_t)) == 0;
}

// Empty string when the mesh can be used.
std::string MeshProblem(const CollisionMesh& mesh)
{
    // An empty mesh passes all three checks; BuildShape deals with it before asking.
    if (mesh.indices.size() % 3 != 0)
    {
        return Format("{0} indices do not make whole triangles", mesh.indices.size());
    }
    // Bullet looks up vertices by these indices without a check, so one past the end would read
    // foreign memory.
    for (uint32_t index : mesh.indices)
    {
        if (index >= mesh.positions.size())
        {
            return Format("index {0} is past its {1} positions", index, mesh.positions.size());
        }
    }
    for (const glm::vec3& p : mesh.positions)
    {
        if (!Finite(p))
        {
            return "a position is not a finite number";
        }
    }
    return {};
}

// Finds or builds the tree for a mesh by its content, not its address. It holds weak pointers, so
// a tree dies with the last body that uses it.
class MeshShapeCache
{
public:
    std::shared_ptr<MeshShape> Get(const CollisionMesh& mesh)
    {
        uint64_t hash = HashBytes(1469598103934665603ull, mesh.positions.data(), mesh.positions.size() * sizeof(glm::vec3));
        hash = HashBytes(hash, mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
        auto [first, last] = entries_.equal_range(hash);
        // Several meshes may share a hash, so the whole range is searched. Expired entries met on
        // the way are erased, which is why the loop advances by hand.
        for (auto it = first; it != last;)
        {
            std::shared_ptr<MeshShape> shape = it->second.lock();
            if (!shape)
            {
                it = entries_.erase(it);
                continue;
            }
            if (SameMesh(shape->data, mesh))
            {
                return shape;
            }
            ++it;
        }
        auto shape = std::make_shared<MeshShape>();
        // The copy must come before the pointers below are taken, as they have to point into the
        // copy and not into the caller's mesh.
        shape->data = mesh;
        shape->hash = hash;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(shape->data.indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(shape->data.indices.data());
        // Three indices make one triangle, so the stride is 12 bytes.
        part.m_triangleIndexStride = 3 * sizeof(uint32_t);
        part.m_numVertices = static_cast<int>(shape->data.positions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(shape->data.positions.data());
        part.m_vertexStride = sizeof(glm::vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        shape->array = std::make_unique<btTriangleIndexVertexArray>();
        shape->array->addIndexedMesh(part, PHY_INTEGER);
        // The two flags ask for compressed bounds and for the tree to be built right away. The
        // tree is unscaled; each body wraps it with its own scale.
        shape->shape = std::make_unique<btBvhTriangleMeshShape>(shape->array.get(), true, true);
        entries_.emplace(hash, shape);
        return shape;
    }

private:
    std::unordered_multimap<uint64_t, std::weak_ptr<MeshShape>> entries_;
};

using PairKey = std::tuple<BodyId, BodyId, bool>;

struct Touch
{
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

} // namespace

struct PhysicsWorld::Impl
{
    struct Body;

    // Hands Bullet the pose of a body that its owner moves, part way to its target within the frame's steps.
    struct OwnerMotion : btMotionState
    {
        Impl* impl = nullptr;
        Body* body = nullptr;
        // Bullet calls this for kinematic bodies in every substep. The empty setWorldTransform
        // discards the poses of dynamic bodies, which CurrentPose reads from the rigid body
        // instead.
        void getWorldTransform(btTransform& out) const override;
        void setWorldTransform(const btTransform&) override {}
    };

    struct Body
    {
        BodyId id = 0;
        BodyKind kind = BodyKind::Static;
        bool trigger = false;
        // Kept within 0 to 31 by AddBody and SetLayer, since it is used as a shift count.
        int layer = 0;
        float mass = 1.0f;
        bool useGravity = false;
        bool continuous = false;
        uint64_t userData = 0;
        ShapeDesc shape;
        glm::vec3 scale{1.0f};
        // Whether the body should be in the Bullet world at all; inWorld tells whether it is there
        // now. The two differ only within a method that takes it out for a change.
        bool enabled = true;
        // When false the body is still simulated but pairs with nothing, and rays miss it.
        bool collides = true;
        bool inWorld = false;
        // Owner pose at the start of the pending steps and the pose to reach by their end.
        glm::vec3 fromPosition{0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 toPosition{0.0f};
        glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // Sum of AddForce calls, spent in the next fixed step.
        glm::vec3 pendingForce{0.0f};
        // Velocity at the start of the current fixed step, kept because the solver has already
        // changed it when a contact is found.
        glm::vec3 velocityBefore{0.0f};
        // Destroyed in reverse: the body before its shape, the shape before the shared tree it scales.
        std::shared_ptr<MeshShape> meshShape;
        std::unique_ptr<btCollisionShape> collisionShape;
        OwnerMotion motion;
        std::unique_ptr<btRigidBody> rigidBody;
    };

    // Decides by the bodies' present settings whether two of them may pair. Bullet asks when
    // bounds begin to overlap and then keeps the pair, so a changed setting needs Reinsert to take
    // effect.
    struct PairFilter : btOverlapFilterCallback
    {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
        {
            const Body* a = BodyOf(proxy0);
            const Body* b = BodyOf(proxy1);
            return a && b && impl->PairAllowed(*a, *b);
        }
    };

    struct MaskedRay : btCollisionWorld::ClosestRayResultCallback
    {
        uint32_t layerMask = kAllLayers;
        bool hitTriggers = true;
        MaskedRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
        // Replaces Bullet's group and mask test. Bit n of the mask stands for layer n, so a mask
        // of 8 hits layer 3 alone.
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            const Body* body = BodyOf(proxy);
            return body && body->collides && ((layerMask >> body->layer) & 1u) && (hitTriggers || !body->trigger);
        }
    };

    // The dynamics world points to the four objects before it, so it is declared after them and
    // destroyed before them.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PairFilter filter;
    MeshShapeCache meshShapes;
    CollisionMatrix matrix;
    // Held by pointer because the rigid body and its motion point back at the Body, whose address
    // must not change. Loops run in id order.
    std::map<BodyId, std::unique_ptr<Body>> bodies;
    // Counts up and takes no id back on removal, so an old id does not come to mean a newer body.
    BodyId nextId = 1;
    // Zero until SetGravity is called, and felt only by dynamic bodies with useGravity.
    glm::vec3 gravity{0.0f};
    float fixedStep = 1.0f / 60.0f;
    int substeps = 2;
    int maxSteps = 8;
    // Frame time not yet simulated, less than one fixed step between calls to Step.
    double accumulator = 0.0;
    // How far through the frame's steps the owner-moved bodies are, 0..1.
    float motionFraction = 1.0f;
    // Pairs found in the running fixed step. After the step they move to touchedLastStep, which
    // AreTouching answers from.
    std::map<PairKey, Touch> touching;
    std::map<PairKey, Touch> touchedLastStep;
    std::vector<ContactEvent> events;

    Impl()
    {
        // These two callbacks are global in Bullet, so they hold for every world in the process;
        // setting them again for another world changes nothing.
        gCalculateCombinedRestitutionCallback = &CombineRestitution;
        gCalculateCombinedFrictionCallback = &CombineFriction;
        // Bullet's default pools hold 4096 contact manifolds and algorithms each (4 MB, all written
        // at start); a field has a few hundred pairs at most, and a full pool falls back to the heap.
        btDefaultCollisionConstructionInfo pools;
        pools.m_defaultMaxPersistentManifoldPoolSize = 256;
        pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
        dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          configuration.get());
        // Gravity is handed to each body on its own, so Bullet's world gravity starts at none.
        world->setGravity(btVector3(0, 0, 0));
        filter.impl = this;
        world->getPairCache()->setOverlapFilterCallback(&filter);
        // Runs after each internal Bullet step, when the solver's impulses are known. The pointer
        // passed here is what OnTick gets back as world user info.
        world->setInternalTickCallback(&Impl::OnTick, this);
    }

    ~Impl()
    {
        // The Bullet world holds raw pointers to the rigid bodies, so they have to be taken out
        // while both still exist.
        for (auto& [id, body] : bodies)
        {
            if (body->inWorld)
            {
                world->removeRigidBody(body->rigidBody.get());
            }
        }
        bodies.clear();
    }

    // The user pointer is set in AddBody, which makes this the way from anything Bullet reports
    // back to the Body.
    static const Body* BodyOf(const btBroadphaseProxy* proxy)
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object ? static_cast<const Body*>(object->getUserPointer()) : nullptr;
    }

    static const Body* BodyOf(const btCollisionObject* object)
    {
        return object ? static_cast<const Body*>(object->getUserPointer()) : nullptr;
    }

    // Both must collide and their layers must meet. Solid pairs need a dynamic side, since two
    // owner-moved bodies cannot push each other. Trigger pairs only need one side that is not
    // static: a kinematic body entering a static trigger is reported, two static ones are not.
    bool PairAllowed(const Body& a, const Body& b) const
    {
        if (!a.collides || !b.collides || !matrix.Get(a.layer, b.layer))
        {
            return false;
        }
        if (a.trigger || b.trigger)
        {
            return a.kind != BodyKind::Static || b.kind != BodyKind::Static;
        }
        return a.kind == BodyKind::Dynamic || b.kind == BodyKind::Dynamic;
    }

    Body* Find(BodyId id) const
    {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : it->second.get();
    }

    // For setters, where an unknown id is worth a warning; getters use Find and return a default.
    Body* FindOrLog(BodyId id, const char* action) const
    {
        Body* body = Find(id);
        if (!body)
        {
            Log::Warning(Format("Physics: {0} on unknown body {1}", action, id));
        }
        return body;
    }

    // The rigid body sits at the shape's centre, which may be offset from its owner's origin.
    glm::vec3 CentreOffset(const Body& body) const { return body.shape.center * body.scale; }

    // Turns an owner's pose into the rigid body's. With centre (0, 1, 0), scale 2, no rotation and
    // the owner at the origin, the rigid body sits at (0, 2, 0). CurrentPose does the reverse.
    btTransform BodyTransform(const Body& body, glm::vec3 position, glm::quat rotation) const
    {
        return btTransform(ToBt(rotation), ToBt(position + rotation * CentreOffset(body)));
    }

    // Builds the Bullet shape from the description and scale, and leaves some shape in place
    // whatever the input. Where a rigid body exists already, it must be out of the world, and
    // ApplySettings must follow to give it the new shape.
    void BuildShape(Body& body)
    {
        // The scaled wrapper refers to the shared tree, so it is let go first.
        body.collisionShape.reset();
        body.meshShape.reset();
        glm::vec3 scale = body.scale;
        switch (body.shape.kind)
        {
        case ShapeKind::Sphere:
        {
            float radius = std::max(std::fabs(body.shape.radius), kMinScale);
            // A sphere cannot be stretched, so the largest axis counts: radius 0.5 with scale (1,
            // 2, 1) gives radius 1.
            float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
            body.collisionShape = std::make_unique<btSphereShape>(radius * s);
            break;
        }
        case ShapeKind::Box:
        {
            // Taken absolute first, since a negative scale would turn the box inside out.
            glm::vec3 half = glm::max(glm::abs(body.shape.halfExtents) * glm::abs(scale), glm::vec3(kMinScale));
            body.collisionShape = std::make_unique<btBoxShape>(ToBt(half));
            break;
        }
        case ShapeKind::Mesh:
        {
            if (!body.shape.mesh || body.shape.mesh->indices.empty())
            {
                break;
            }
            std::string problem = MeshProblem(*body.shape.mesh);
            if (!problem.empty())
            {
                Log::Error(Format("Physics: mesh collider refused, {0}", problem));
                break;
            }
            body.meshShape = meshShapes.Get(*body.shape.mesh);
            body.collisionShape =
                std::make_unique<btScaledBvhTriangleMeshShape>(body.meshShape->shape.get(), ToBt(scale));
            break;
        }
        }
        if (!body.collisionShape)
        {
            // A missing, empty or refused mesh still needs a shape for the rigid body to hold;
            // this one touches nothing.
            body.collisionShape = std::make_unique<btEmptyShape>();
        }
    }

    // Bullet's triangle mesh shapes are meant for bodies the solver does not move.
    bool CanBeDynamic(const Body& body) const
    {
        return body.shape.kind != ShapeKind::Mesh;
    }

    // Mass, flags, gravity and sweeping follow the body's kind, trigger flag and shape.
    void ApplySettings(Body& body)
    {
        // Order counts here: the mass must be set before the flags, which it alters, and before
        // gravity, which Bullet turns into a force using the mass. Running it again is harmless,
        // and dynamic bodies keep their velocity.
        btRigidBody& rb = *body.rigidBody;
        rb.setCollisionShape(body.collisionShape.get());
        bool dynamic = body.kind == BodyKind::Dynamic;
        if (dynamic)
        {
            btVector3 inertia(0, 0, 0);
            body.collisionShape->calculateLocalInertia(body.mass, inertia);
            rb.setMassProps(body.mass, inertia);
        }
        else
        {
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        rb.updateInertiaTensor();
        // setMassProps marks a body of zero mass as static, so that flag is cleared here along
        // with the other two before they are chosen anew.
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (!dynamic)
        {
            // Static bodies are made kinematic for Bullet as well, because it asks only kinematic
            // ones for their pose through OwnerMotion and their owner may still move them.
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        if (body.trigger)
        {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        rb.setCollisionFlags(flags);
        // Without this flag, adding the body to the world would replace its own gravity by the
        // world's.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(dynamic && body.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        // Bullet does not test pairs in which both bodies sleep, nor ask a sleeping kinematic body
        // for its new pose.
        rb.setActivationState(DISABLE_DEACTIVATION);
        // Zero switches sweeping off, which is what bodies that are not dynamic or not continuous
        // get.
        float radius = 0.0f;
        if (dynamic && body.continuous && body.shape.kind == ShapeKind::Sphere)
        {
            radius = static_cast<btSphereShape*>(body.collisionShape.get())->getRadius();
        }
        else if (dynamic && body.continuous)
        {
            btVector3 centre;
            btScalar bound = 0;
            body.collisionShape->getBoundingSphere(centre, bound);
            radius = bound;
        }
        // A sphere of radius 0.5 is swept once it moves more than 0.25 in a substep, which at
        // 1/120 s means faster than 30 units a second. The swept sphere, 0.45 here, is a little
        // smaller than the body so that it does not catch on surfaces it merely slides along.
        rb.setCcdMotionThreshold(radius * 0.5f);
        rb.setCcdSweptSphereRadius(radius * 0.9f);
    }

    void Insert(Body& body)
    {
        if (body.inWorld || !body.enabled)
        {
            return;
        }
        // PairFilter decides the ordinary pairs, but Bullet's sweep for fast bodies also goes by
        // group and mask, so both have to agree with it.
        int group = body.collides ? static_cast<int>(1u << body.layer) : 0;
        int mask = body.collides ? static_cast<int>(matrix.Mask(body.layer)) : 0;
        world->addRigidBody(body.rigidBody.get(), group, mask);
        body.inWorld = true;
    }

    void Withdraw(Body& body)
    {
        if (body.inWorld)
        {
            world->removeRigidBody(body.rigidBody.get());
            body.inWorld = false;
        }
    }

    // Rebuilds the body's broadphase entry so new settings decide its pairs.
    void Reinsert(Body& body)
    {
        // The velocity and the recorded touches are kept, so a pair that still touches in the next
        // step gives no second Enter.
        if (body.inWorld)
        {
            Withdraw(body);
            Insert(body);
        }
    }

    // Forgets the body's touches without queueing an Exit, so one that is removed or switched off
    // ends its contacts silently. If it comes back while touching, that counts as a new Enter.
    void DropTouches(BodyId id)
    {
        auto drop = [id](std::map<PairKey, Touch>& pairs) {
            std::erase_if(pairs, [id](const auto& entry) {
                return std::get<0>(entry.first) == id || std::get<1>(entry.first) == id;
            });
        };
        drop(touching);
        drop(touchedLastStep);
    }

    // Places the body at once, with no travel in between. A dynamic body keeps its velocity;
    // others are brought to rest.
    void Teleport(Body& body, glm::vec3 position, glm::quat rotation)
    {
        body.fromPosition = body.toPosition = position;
        body.fromRotation = body.toRotation = rotation;
        btTransform transform = BodyTransform(body, position, rotation);
        body.rigidBody->setWorldTransform(transform);
        // Bullet derives a kinematic body's velocity from the gap between this transform and the
        // current one, so leaving the old value would turn the jump into a huge speed.
        body.rigidBody->setInterpolationWorldTransform(transform);
        if (body.kind != BodyKind::Dynamic)
        {
            body.rigidBody->setLinearVelocity(btVector3(0, 0, 0));
            body.rigidBody->setAngularVelocity(btVector3(0, 0, 0));
            body.rigidBody->setInterpolationLinearVelocity(btVector3(0, 0, 0));
            body.rigidBody->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        }
        if (body.inWorld)
        {
            // Lets a ray cast before the next step find the body at its new place.
            world->updateSingleAabb(body.rigidBody.get());
        }
    }

    // Gives the owner's pose, not the rigid body's. For owner-moved bodies this is the target,
    // which they may reach only in the next steps.
    void CurrentPose(const Body& body, glm::vec3& position, glm::quat& rotation) const
    {
        if (body.kind != BodyKind::Dynamic)
        {
            position = body.toPosition;
            rotation = body.toRotation;
            return;
        }
        const btTransform& transform = body.rigidBody->getWorldTransform();
        rotation = ToGlm(transform.getRotation());
        // Takes off the centre offset, so it must be read before a caller changes scale or shape.
        position = ToGlm(transform.getOrigin()) - rotation * CentreOffset(body);
    }

    static void OnTick(btDynamicsWorld* dynamicsWorld, btScalar)
    {
        static_cast<Impl*>(dynamicsWorld->getWorldUserInfo())->CollectTouches();
    }

    // Adds the pairs that touch now to those of the current fixed step. It runs once per substep,
    // so a touch in any of them counts for the whole step.
    void CollectTouches()
    {
        int count = dispatcher->getNumManifolds();
        for (int i = 0; i < count; ++i)
        {
            const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
            const Body* body0 = BodyOf(manifold->getBody0());
            const Body* body1 = BodyOf(manifold->getBody1());
            if (!body0 || !body1 || body0 == body1)
            {
                continue;
            }
            bool trigger = body0->trigger || body1->trigger;
            const btManifoldPoint* found = nullptr;
            for (int p = 0; p < manifold->getNumContacts(); ++p)
            {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                // Bullet also lists points that are merely near, so each is tested. Triggers get
                // no response and therefore no impulse, and count only when they really overlap.
                bool touches = trigger ? point.getDistance() < 0
                                       : point.getDistance() < kSolidTouchDistance || point.getAppliedImpulse() > 0;
                // Keeps the deepest point, the one with the smallest distance, to stand for the
                // whole pair.
                if (touches && (!found || point.getDistance() < found->getDistance()))
                {
                    found = &point;
                }
            }
            if (!found)
            {
                continue;
            }
            bool firstIsA = body0->id < body1->id;
            PairKey key{std::min(body0->id, body1->id), std::max(body0->id, body1->id), trigger};
            // The first substep to find the pair sets its point and normal, closest to the moment
            // of impact.
            if (touching.count(key))
            {
                continue;
            }
            Touch touch;
            touch.point = (ToGlm(found->getPositionWorldOnA()) + ToGlm(found->getPositionWorldOnB())) * 0.5f;
            glm::vec3 normalOnB = ToGlm(found->m_normalWorldOnB);
            // Bullet's normal points towards its own first body, whereas events want it to point
            // towards the lower id. With body0 as 7 and body1 as 3, a is 3 and the normal is
            // turned round.
            touch.normal = firstIsA ? normalOnB : -normalOnB;
            touching.emplace(key, touch);
        }
    }

    glm::vec3 VelocityOf(const Body& body) const
    {
        return ToGlm(body.rigidBody->getLinearVelocity());
    }

    // Turns the difference between two fixed steps into events: Exits first, then Enters, each in
    // the order of their pair keys.
    void CompareTouches()
    {
        for (const auto& [key, touch] : touchedLastStep)
        {
            if (!touching.count(key))
            {
                ContactEvent event;
                event.a = std::get<0>(key);
                event.b = std::get<1>(key);
                event.phase = ContactPhase::Exit;
                event.trigger = std::get<2>(key);
                const Body* a = Find(event.a);
                const Body* b = Find(event.b);
                if (a && b)
                {
                    // An Exit carries the velocities after the step; its point and normal stay
                    // zero.
                    event.relativeVelocity = VelocityOf(*a) - VelocityOf(*b);
                }
                events.push_back(event);
            }
        }
        for (const auto& [key, touch] : touching)
        {
            if (!touchedLastStep.count(key))
            {
                ContactEvent event;
                event.a = std::get<0>(key);
                event.b = std::get<1>(key);
                event.phase = ContactPhase::Enter;
                event.trigger = std::get<2>(key);
                event.point = touch.point;
                event.normal = touch.normal;
                const Body* a = Find(event.a);
                const Body* b = Find(event.b);
                if (a && b)
                {
                    // Uses the speeds from before the step, since the bounce has already changed
                    // the current ones.
                    event.relativeVelocity = a->velocityBefore - b->velocityBefore;
                }
                events.push_back(event);
            }
        }
        // This step's pairs become the ones to compare the next step with.
        touchedLastStep.swap(touching);
        touching.clear();
    }

    // Runs the given number of fixed steps, each split into substeps. Owner-moved bodies spread
    // their way over all of them, while touches are compared and forces spent once per fixed step.
    void RunFixedSteps(int steps)
    {
        float frameTime = fixedStep * static_cast<float>(steps);
        float subStep = fixedStep / static_cast<float>(substeps);
        int total = steps * substeps;
        for (int s = 0; s < steps; ++s)
        {
            for (auto& [id, body] : bodies)
            {
                if (body->kind == BodyKind::Dynamic)
                {
                    body->velocityBefore = VelocityOf(*body);
                }
                else
                {
                    // The way is covered evenly over all the steps: 0.1 units in 3 steps of 1/60 s
                    // gives 2 units a second.
                    body->velocityBefore = (body->toPosition - body->fromPosition) / frameTime;
                }
            }
            touching.clear();
            for (int k = 0; k < substeps; ++k)
            {
                // Share of the way at the end of this substep. With 2 steps of 2 substeps it runs
                // 0.25, 0.5, 0.75 and 1, so the target is met exactly at the end.
                motionFraction = static_cast<float>(s * substeps + k + 1) / static_cast<float>(total);
                // Bullet clears forces after each stepSimulation call, so the force is applied
                // anew for every substep.
                for (auto& [id, body] : bodies)
                {
                    if (body->inWorld && body->kind == BodyKind::Dynamic && body->pendingForce != glm::vec3(0.0f))
                    {
                        body->rigidBody->applyCentralForce(ToBt(body->pendingForce));
                    }
                }
                // Zero as the substep limit makes Bullet advance by exactly the time given, in one
                // go, without its own time keeping.
                world->stepSimulation(subStep, 0, subStep);
            }
            CompareTouches();
            for (auto& [id, body] : bodies)
            {
                // A force acts for one fixed step, so when a frame runs several, only the first
                // one feels it.
                body->pendingForce = glm::vec3(0.0f);
            }
        }
        for (auto& [id, body] : bodies)
        {
            // The target is reached, so a body whose owner sets no new pose stands still in the
            // next frame.
            body->fromPosition = body->toPosition;
            body->fromRotation = body->toRotation;
        }
        motionFraction = 1.0f;
    }
};

void PhysicsWorld::Impl::OwnerMotion::getWorldTransform(btTransform& out) const
{
    // Called by Bullet in the middle of a step. Moving from x = 0 to x = 4 with a fraction of 0.25
    // gives x = 1; the centre offset is added afterwards, on the turned pose.
    float t = impl->motionFraction;
    glm::vec3 position = body->fromPosition + (body->toPosition - body->fromPosition) * t;
    glm::quat rotation = glm::slerp(body->fromRotation, body->toRotation, t);
    out = impl->BodyTransform(*body, position, rotation);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

// Makes a body from the description, with unusable values replaced instead of refused, so an id is
// returned in any case. The body enters the world last, once its shape, settings and pose are
// complete.
BodyId PhysicsWorld::AddBody(const BodyDesc& desc)
{
    auto body = std::make_unique<Impl::Body>();
    body->id = impl_->nextId++;
    body->kind = desc.kind;
    body->trigger = desc.trigger;
    body->layer = desc.layer;
    if (!CollisionMatrix::ValidLayer(desc.layer))
    {
        Log::Error(Format("Physics: layer {0} is not 0 to 31, the body goes on layer 0", desc.layer));
        body->layer = 0;
    }
    // Zero, negative and non-finite masses become 1, because Bullet treats a mass of zero as
    // immovable.
    body->mass = desc.mass > 0.0f && std::isfinite(desc.mass) ? desc.mass : 1.0f;
    body->useGravity = desc.useGravity;
    body->continuous = desc.continuous;
    body->userData = desc.userData;
    body->shape = desc.shape;
    body->scale = SafeScale(desc.scale);
    if (body->kind == BodyKind::Dynamic && !impl_->CanBeDynamic(*body))
    {
        Log::Warning("Physics: a mesh collider cannot be moved by the simulation, the body is kinematic");
        body->kind = BodyKind::Kinematic;
    }
    glm::vec3 position = Finite(desc.position) ? desc.position : glm::vec3(0.0f);
    glm::quat rotation = glm::normalize(desc.rotation);
    body->fromPosition = body->toPosition = position;
    body->fromRotation = body->toRotation = rotation;
    impl_->BuildShape(*body);
    // The rigid body's constructor already asks the motion for a pose, so both pointers, the poses
    // and the shape must be set by now.
    body->motion.impl = impl_.get();
    body->motion.body = body.get();
    // Created with mass 0; ApplySettings gives dynamic bodies their real mass and inertia.
    btRigidBody::btRigidBodyConstructionInfo info(0, &body->motion, body->collisionShape.get());
    body->rigidBody = std::make_unique<btRigidBody>(info);
    body->rigidBody->setUserPointer(body.get());
    body->rigidBody->setRestitution(desc.bounciness);
    body->rigidBody->setFriction(desc.friction);
    impl_->ApplySettings(*body);
    impl_->Teleport(*body, position, rotation);
    if (body->kind == BodyKind::Dynamic && Finite(desc.velocity))
    {
        body->rigidBody->setLinearVelocity(ToBt(desc.velocity));
    }
    BodyId id = body->id;
    // The reference stays good after the move, as only the owning pointer changes hands.
    Impl::Body& ref = *body;
    impl_->bodies.emplace(id, std::move(body));
    impl_->Insert(ref);
    return id;
}

// Unknown ids are ignored without a warning. The body has to leave the world before erase destroys
// its rigid body, and no Exit is sent for what it was touching.
void PhysicsWorld::RemoveBody(BodyId id)
{
    Impl::Body* body = impl_->Find(id);
    if (!body)
    {
        return;
    }
    impl_->Withdraw(*body);
    impl_->DropTouches(id);
    impl_->bodies.erase(id);
}

bool PhysicsWorld::HasBody(BodyId id) const
{
    return impl_->Find(id) != nullptr;
}

int PhysicsWorld::BodyCount() const
{
    return static_cast<int>(impl_->bodies.size());
}

// Takes the body out of the world or puts it back. The record stays, so settings and velocity
// outlast the pause.
void PhysicsWorld::SetEnabled(BodyId id, bool enabled)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetEnabled");
    if (!body || body->enabled == enabled)
    {
        return;
    }
    body->enabled = enabled;
    if (enabled)
    {
        impl_->Insert(*body);
    }
    else
    {
        impl_->Withdraw(*body);
        impl_->DropTouches(id);
    }
}

bool PhysicsWorld::IsEnabled(BodyId id) const
{
    const Impl::Body* body = impl_->Find(id);
    return body && body->enabled;
}

// Unlike SetEnabled, this leaves the body in the simulation: a dynamic one goes on moving but
// passes through everything.
void PhysicsWorld::SetCollisionEnabled(BodyId id, bool collides)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetCollisionEnabled");
    if (!body || body->collides == collides)
    {
        return;
    }
    body->collides = collides;
    impl_->Reinsert(*body);
    if (!collides)
    {
        impl_->DropTouches(id);
    }
}

bool PhysicsWorld::IsCollisionEnabled(BodyId id) const
{
    const Impl::Body* body = impl_->Find(id);
    return body && body->collides;
}

// Dynamic bodies and those outside the world jump to the pose. An owner-moved body in the world
// only gets a new target, and travels there during the next fixed steps, so it hits what lies in
// its way.
void PhysicsWorld::SetPose(BodyId id, glm::vec3 position, glm::quat rotation, bool teleport)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetPose");
    if (!body || !Finite(position))
    {
        return;
    }
    rotation = glm::normalize(rotation);
    if (teleport || body->kind == BodyKind::Dynamic || !body->inWorld)
    {
        impl_->Teleport(*body, position, rotation);
        return;
    }
    // The starting pose is left alone, so several calls before a step keep one path from the old
    // place to the last target.
    body->toPosition = position;
    body->toRotation = rotation;
}

void PhysicsWorld::GetPose(BodyId id, glm::vec3& position, glm::quat& rotation) const
{
    const Impl::Body* body = impl_->Find(id);
    if (!body)
    {
        position = glm::vec3(0.0f);
        rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    impl_->CurrentPose(*body, position, rotation);
}

// Changes the size about the owner's origin and rebuilds the shape, except for meshes, whose tree
// would be costly to build again.
void PhysicsWorld::SetScale(BodyId id, glm::vec3 scale)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetScale");
    if (!body)
    {
        return;
    }
    scale = SafeScale(scale);
    if (scale == body->scale)
    {
        return;
    }
    glm::vec3 position;
    glm::quat rotation;
    // Read with the old scale still in place, because the centre offset taken off in CurrentPose
    // depends on it.
    impl_->CurrentPose(*body, position, rotation);
    body->scale = scale;
    if (body->shape.kind == ShapeKind::Mesh && body->meshShape)
    {
        // The shared tree stays; only the wrapper's scale changes.
        body->collisionShape->setLocalScaling(ToBt(scale));
        if (body->inWorld)
        {
            impl_->world->updateSingleAabb(body->rigidBody.get());
        }
    }
    else
    {
        impl_->Withdraw(*body);
        impl_->BuildShape(*body);
        impl_->ApplySettings(*body);
        impl_->Insert(*body);
    }
    // The centre offset scales too, so the body moves with its owner's origin held still.
    btTransform transform = impl_->BodyTransform(*body, position, rotation);
    body->rigidBody->setWorldTransform(transform);
    body->rigidBody->setInterpolationWorldTransform(transform);
}

// Moves the body between simulated and owner-moved, keeping its pose. A mesh asked to be dynamic
// becomes kinematic.
void PhysicsWorld::SetKind(BodyId id, BodyKind kind)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetKind");
    if (!body || body->kind == kind)
    {
        return;
    }
    if (kind == BodyKind::Dynamic && !impl_->CanBeDynamic(*body))
    {
        Log::Warning("Physics: a mesh collider cannot be moved by the simulation, the body stays kinematic");
        kind = BodyKind::Kinematic;
        if (body->kind == kind)
        {
            return;
        }
    }
    glm::vec3 position;
    glm::quat rotation;
    // Must come before the kind changes, which decides whether CurrentPose reads the rigid body or
    // the target.
    impl_->CurrentPose(*body, position, rotation);
    bool wasIn = body->inWorld;
    // Out of the world while mass and flags change, since Bullet files a body by these when it is
    // added.
    impl_->Withdraw(*body);
    body->kind = kind;
    impl_->ApplySettings(*body);
    // Start and target are set to the present pose; otherwise a body that was dynamic would glide
    // off towards an old target.
    impl_->Teleport(*body, position, rotation);
    if (wasIn)
    {
        impl_->Insert(*body);
    }
}

BodyKind PhysicsWorld::GetKind(BodyId id) const
{
    const Impl::Body* body = impl_->Find(id);
    return body ? body->kind : BodyKind::Static;
}

// A pair touching across the change has a new key, so the next step reports an Exit for the old
// sort and an Enter for the new if they still touch.
void PhysicsWorld::SetTrigger(BodyId id, bool trigger)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetTrigger");
    if (!body || body->trigger == trigger)
    {
        return;
    }
    body->trigger = trigger;
    impl_->ApplySettings(*body);
    impl_->Reinsert(*body);
}

bool PhysicsWorld::IsTrigger(BodyId id) const
{
    const Impl::Body* body = impl_->Find(id);
    return body && body->trigger;
}

void PhysicsWorld::SetLayer(BodyId id, int layer)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetLayer");
    if (!body || body->layer == layer)
    {
        return;
    }
    // An invalid layer is refused here and the old one kept, whereas AddBody has none to keep and
    // falls back to 0.
    if (!CollisionMatrix::ValidLayer(layer))
    {
        Log::Error(Format("Physics: layer {0} is not 0 to 31, the body keeps layer {1}", layer, body->layer));
        return;
    }
    body->layer = layer;
    impl_->Reinsert(*body);
}

int PhysicsWorld::GetLayer(BodyId id) const
{
    const Impl::Body* body = impl_->Find(id);
    return body ? body->layer : 0;
}

// Swaps the shape while the owner's pose stays put, even when the new shape has another centre.
// Touches are kept, so only real changes show up as events in the next step.
void PhysicsWorld::SetShape(BodyId id, const ShapeDesc& shape)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetShape");
    if (!body)
    {
        return;
    }
    glm::vec3 position;
    glm::quat rotation;
    impl_->CurrentPose(*body, position, rotation);
    bool wasIn = body->inWorld;
    // The old shape is destroyed in BuildShape, so the world must not hold the body meanwhile.
    impl_->Withdraw(*body);
    body->shape = shape;
    if (body->kind == BodyKind::Dynamic && !impl_->CanBeDynamic(*body))
    {
        Log::Warning("Physics: a mesh collider cannot be moved by the simulation, the body is kinematic");
        body->kind = BodyKind::Kinematic;
    }
    impl_->BuildShape(*body);
    impl_->ApplySettings(*body);
    btTransform transform = impl_->BodyTransform(*body, position, rotation);
    body->rigidBody->setWorldTransform(transform);
    body->rigidBody->setInterpolationWorldTransform(transform);
    if (wasIn)
    {
        impl_->Insert(*body);
    }
}

void PhysicsWorld::SetContinuous(BodyId id, bool continuous)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetContinuous");
    if (!body || body->continuous == continuous)
    {
        return;
    }
    body->continuous = continuous;
    impl_->ApplySettings(*body);
}

void PhysicsWorld::SetMass(BodyId id, float mass)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetMass");
    // Written as a negated comparison so that NaN is refused too. For a body that is not dynamic
    // the mass is stored and takes effect when it becomes so.
    if (!body || !(mass > 0.0f) || !std::isfinite(mass) || mass == body->mass)
    {
        return;
    }
    body->mass = mass;
    impl_->ApplySettings(*body);
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetUseGravity");
    if (!body || body->useGravity == useGravity)
    {
        return;
    }
    body->useGravity = useGravity;
    impl_->ApplySettings(*body);
}

void PhysicsWorld::SetMaterial(BodyId id, float bounciness, float friction)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetMaterial");
    if (!body)
    {
        return;
    }
    // Bounciness and friction live only in the rigid body, not in the Body record, and no other
    // setting depends on them.
    body->rigidBody->setRestitution(bounciness);
    body->rigidBody->setFriction(friction);
}

void PhysicsWorld::SetUserData(BodyId id, uint64_t userData)
{
    if (Impl::Body* body = impl_->FindOrLog(id, "SetUserData"))
    {
        body->userData = userData;
    }
}

uint64_t PhysicsWorld::GetUserData(BodyId id) const
{
    const Impl::Body* body = impl_->Find(id);
    return body ? body->userData : 0;
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetVelocity");
    // Owner-moved bodies get their speed from their poses, so a velocity for one is ignored.
    if (!body || body->kind != BodyKind::Dynamic || !Finite(velocity))
    {
        return;
    }
    body->rigidBody->setLinearVelocity(ToBt(velocity));
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId id) const
{
    const Impl::Body* body = impl_->Find(id);
    // For an owner-moved body this is the speed Bullet worked out from its poses in the last
    // substep.
    return body ? impl_->VelocityOf(*body) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 velocity)
{
    Impl::Body* body = impl_->FindOrLog(id, "SetAngularVelocity");
    if (!body || body->kind != BodyKind::Dynamic || !Finite(velocity))
    {
        return;
    }
    body->rigidBody->setAngularVelocity(ToBt(velocity));
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const
{
    const Impl::Body* body = impl_->Find(id);
    return body ? ToGlm(body->rigidBody->getAngularVelocity()) : glm::vec3(0.0f);
}

// The force waits for the next fixed step and acts throughout it: 60 on a mass of 2 for 1/60 s
// adds 0.5 units a second. Several calls before that step add up.
void PhysicsWorld::AddForce(BodyId id, glm::vec3 force)
{
    Impl::Body* body = impl_->FindOrLog(id, "AddForce");
    if (body && body->kind == BodyKind::Dynamic && Finite(force))
    {
        body->pendingForce += force;
    }
}

// Changes the velocity at once, without waiting for a step: an impulse of 6 on a mass of 2 adds 3
// units a second.
void PhysicsWorld::AddImpulse(BodyId id, glm::vec3 impulse)
{
    Impl::Body* body = impl_->FindOrLog(id, "AddImpulse");
    if (body && body->kind == BodyKind::Dynamic && Finite(impulse))
    {
        body->rigidBody->applyCentralImpulse(ToBt(impulse));
    }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide)
{
    if (!CollisionMatrix::ValidLayer(a) || !CollisionMatrix::ValidLayer(b))
    {
        // No body can be on such a layer, so there are no pairs to rebuild.
        impl_->matrix.Set(a, b, collide);
        return;
    }
    if (impl_->matrix.Get(a, b) == collide)
    {
        return;
    }
    impl_->matrix.Set(a, b, collide);
    // Bullet keeps pairs it has already accepted, so the bodies on both layers must enter anew for
    // the matrix to be asked again.
    for (auto& [id, body] : impl_->bodies)
    {
        if (body->layer == a || body->layer == b)
        {
            impl_->Reinsert(*body);
        }
    }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const
{
    return impl_->matrix.Get(a, b);
}

void PhysicsWorld::SetGravity(glm::vec3 gravity)
{
    if (!Finite(gravity))
    {
        return;
    }
    impl_->gravity = gravity;
    impl_->world->setGravity(ToBt(gravity));
    // Bullet's own setGravity passes over bodies flagged to ignore world gravity, which
    // ApplySettings does to them all, so it is handed out here.
    for (auto& [id, body] : impl_->bodies)
    {
        if (body->kind == BodyKind::Dynamic && body->useGravity)
        {
            body->rigidBody->setGravity(ToBt(gravity));
        }
    }
}

void PhysicsWorld::SetFixedStep(float seconds, int substeps)
{
    if (!(seconds > 0.0f) || !std::isfinite(seconds) || substeps < 1)
    {
        Log::Error(Format("Physics: fixed step {0} s with {1} substeps refused", seconds, substeps));
        return;
    }
    // Time still in the accumulator is kept and will be cut by the new step length.
    impl_->fixedStep = seconds;
    impl_->substeps = substeps;
}

float PhysicsWorld::FixedStep() const
{
    return impl_->fixedStep;
}

void PhysicsWorld::SetMaxStepsPerFrame(int maxSteps)
{
    // At least one, or the simulation would stand still.
    impl_->maxSteps = std::max(1, maxSteps);
}

// Adds the frame time and runs as many whole fixed steps as fit, returning how many ran. With
// steps of 1/60 s, a dt of 0.04 runs 2 and leaves about 0.0067 s for the next frame.
int PhysicsWorld::Step(float dt)
{
    if (!(dt > 0.0f) || !std::isfinite(dt))
    {
        return 0;
    }
    impl_->accumulator += dt;
    // A little slack so that frames of exactly one step never round down to none.
    int steps = static_cast<int>(std::floor((impl_->accumulator + 1e-6) / impl_->fixedStep));
    if (steps <= 0)
    {
        return 0;
    }
    // All due steps are taken off before the limit applies, so time beyond it is dropped and not
    // caught up later: 0.5 s makes 30 steps due, 8 run and 22 are lost. The slack above may take
    // the rest just below zero, hence the max.
    impl_->accumulator = std::max(0.0, impl_->accumulator - steps * static_cast<double>(impl_->fixedStep));
    steps = std::min(steps, impl_->maxSteps);
    impl_->RunFixedSteps(steps);
    return steps;
}

std::vector<ContactEvent> PhysicsWorld::TakeContacts()
{
    std::vector<ContactEvent> out;
    // The swap empties the queue, so each event is handed out once.
    out.swap(impl_->events);
    return out;
}

// Answers for the last completed fixed step, in whichever order the ids come. Both keys are tried,
// as the pair may be filed as solid or as trigger.
bool PhysicsWorld::AreTouching(BodyId a, BodyId b) const
{
    BodyId low = std::min(a, b);
    BodyId high = std::max(a, b);
    return impl_->touchedLastStep.count(PairKey{low, high, false}) ||
           impl_->touchedLastStep.count(PairKey{low, high, true});
}

// Finds the nearest body on the masked layers. The direction may have any length above zero;
// disabled bodies are not in the world and so are not hit.
bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                           RayHit& hit, bool hitTriggers) const
{
    // Cleared first, so a miss leaves no result of an earlier ray behind.
    hit = RayHit{};
    float length = glm::length(direction);
    if (!(length > 0.0f) || !Finite(origin) || !std::isfinite(length) || !(maxDistance > 0.0f))
    {
        return false;
    }
    // An endless ray still needs an end point.
    maxDistance = std::min(maxDistance, 1.0e6f);
    glm::vec3 end = origin + direction / length * maxDistance;
    Impl::MaskedRay ray(ToBt(origin), ToBt(end));
    ray.layerMask = layerMask;
    ray.hitTriggers = hitTriggers;
    impl_->world->rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (!ray.hasHit())
    {
        return false;
    }
    const Impl::Body* body = Impl::BodyOf(ray.m_collisionObject);
    if (!body)
    {
        return false;
    }
    hit.body = body->id;
    hit.point = ToGlm(ray.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(ray.m_hitNormalWorld));
    // The fraction runs from 0 to 1 along the ray, so 0.25 of a ray of 20 is a distance of 5.
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.userData = body->userData;
    return true;
}

} // namespace engine
