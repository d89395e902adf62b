/*
 * Drives the physics layer through scene objects and checks what components see: contact hooks,
 * raycast hits, positions and body counts. A test builds objects in the current scene, sets
 * colliders and Rigidbody state, advances time with Step, then compares the results. Hooks are
 * recorded as text lines in the fixture's log, reached through a global pointer that SetUp sets
 * and TearDown clears. Expected positions come from speed times steps at 60 steps per second, so
 * speed 5 over 30 steps gives 2.5 units. With full bounciness and no gravity in the expected
 * numbers, paths stay straight between contacts.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Templates.h"
#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{
using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::Component;
using engine::MeshCollider;
using engine::Physics;
using engine::PhysicsSystem;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SceneObject;
using engine::SphereCollider;

// Lets a ContactLog component reach the log of the running test, since AddComponent creates it
// without arguments. Write dereferences it unchecked, so a ContactLog may only receive hooks while
// a PhysicsSystemTest is set up.
std::vector<std::string>* gLog = nullptr;

// Writes every contact hook it receives as "<object> <hook> <other>".
class ContactLog : public Component
{
public:
    void OnCollisionEnter(const Collision& c) override { Write("enter", c.other); }
    void OnCollisionExit(const Collision& c) override { Write("exit", c.other); }
    void OnTriggerEnter(Component& other) override { Write("trigger-enter", other.GetObject()); }
    void OnTriggerExit(Component& other) override { Write("trigger-exit", other.GetObject()); }

    glm::vec3 lastNormal{0.0f};
    glm::vec3 lastRelativeVelocity{0.0f};

private:
    void Write(const char* hook, const SceneObject* other)
    {
        // A null other is written as "?", so a contact that has lost its partner shows up as a
        // mismatch in the log instead of crashing the test.
        gLog->push_back(GetObject()->Name() + " " + hook + " " + (other ? other->Name() : "?"));
    }
};

// Keeps the values of the latest enter only; a second contact overwrites the first, so it suits
// tests where the object is hit once.
class NormalProbe : public Component
{
public:
    void OnCollisionEnter(const Collision& c) override
    {
        normal = c.normal;
        relativeVelocity = c.relativeVelocity;
    }
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

// A square plate in the XY plane, both faces.
engine::CollisionMesh Plate(float half)
{
    engine::CollisionMesh mesh;
    mesh.positions = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
    // The two triangles share the diagonal from corner 0 to corner 2 and together fill a square of
    // side 2 * half.
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

class PhysicsSystemTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // PhysicsSystem is used through static calls, so its state would otherwise carry over from
        // one test to the next. The log pointer is set before the test body creates any component
        // that writes to it.
        PhysicsSystem::Reset();
        gLog = &log;
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        PhysicsSystem::Reset();
        // Cleared last, so a hook that fires during the teardown above still has a valid log to
        // write to.
        gLog = nullptr;
    }

    // Makes a small moving sphere that logs its contacts. The ContactLog goes on here, so
    // components a test adds afterwards come after it on the object.
    SceneObject* Ball(const std::string& name, glm::vec3 position, glm::vec3 velocity)
    {
        SceneObject* ball = engine::Scene::Current().CreateObject(name);
        ball->GetTransform().SetPosition(position);
        ball->AddComponent<SphereCollider>()->radius = 0.1f;
        ball->AddComponent<Rigidbody>()->SetVelocity(velocity);
        ball->AddComponent<ContactLog>();
        return ball;
    }

    std::vector<std::string> log;
};

TEST_F(PhysicsSystemTest, BallAndTurningArcEachGetOneEnterAndOneExit)
{
    SceneObject* ring = engine::Scene::Current().CreateObject("ring");
    SceneObject* arc = engine::Scene::Current().CreateObject("arc", ring);
    arc->GetTransform().SetLocalPosition({0, 2, 0});
    // Plate builds in the XY plane; a quarter turn about X lays it flat across the ball's upward
    // path.
    arc->GetTransform().SetLocalEulerAngles({90, 0, 0});
    auto* plate = arc->AddComponent<MeshCollider>();
    plate->SetMesh(Plate(0.6f));
    plate->bounciness = 1.0f;
    arc->AddComponent<ContactLog>();
    SceneObject* ball = Ball("ball", {0, 0, 0}, {0, 5, 0});
    ball->GetComponent<Collider>()->bounciness = 1.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        // The parent turns half a degree per frame while the ball flies. The ball covers the 1.9
        // units to the plate in about 23 frames, when the ring stands near 11.5 degrees. The
        // tilted plate then sends it back at about 5 * cos(23 degrees) = 4.6 downwards, hence the
        // limit of -4 instead of -5.
        ring->GetTransform().SetLocalEulerAngles({0, 0, frame * 0.5f});
        Step();
    }
    // The order matters too: for each phase the ball's hook comes before the arc's. A turning
    // plate must not produce extra enter and exit pairs.
    std::vector<std::string> expected = {"ball enter arc", "arc enter ball", "ball exit arc", "arc exit ball"};
    EXPECT_EQ(log, expected);
    EXPECT_LT(ball->GetComponent<Rigidbody>()->Velocity().y, -4.0f);
    EXPECT_LT(ball->GetTransform().Position().y, 1.0f);
}

TEST_F(PhysicsSystemTest, EachSideSeesTheNormalTowardsItselfAndItsOwnRelativeVelocity)
{
    SceneObject* wall = engine::Scene::Current().CreateObject("wall");
    wall->GetTransform().SetPosition({0, 2, 0});
    wall->AddComponent<BoxCollider>()->size = {2, 0.2f, 2};
    auto* wallProbe = wall->AddComponent<NormalProbe>();
    SceneObject* ball = Ball("ball", {0, 0, 0}, {0, 5, 0});
    auto* ballProbe = ball->AddComponent<NormalProbe>();
    Step(40);
    // The ball arrives from below, so the normal it gets points down, back at itself, and the wall
    // gets the opposite one. Relative velocity is own minus other: 5 - 0 for the ball, 0 - 5 for
    // the wall, both taken before the bounce.
    EXPECT_NEAR(ballProbe->normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(wallProbe->normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(ballProbe->relativeVelocity.y, 5.0f, 1e-3f);
    EXPECT_NEAR(wallProbe->relativeVelocity.y, -5.0f, 1e-3f);
}

TEST_F(PhysicsSystemTest, PulledTriggerBallEntersCentreTrigger)
{
    SceneObject* centre = engine::Scene::Current().CreateObject("centeritem");
    auto* zone = centre->AddComponent<SphereCollider>();
    zone->radius = 0.3f;
    zone->isTrigger = true;
    centre->AddComponent<ContactLog>();
    SceneObject* ball = Ball("ball", {0, -2, 0}, {0, 0, 0});
    ball->GetComponent<Rigidbody>()->SetKinematic(true);
    ball->GetComponent<Collider>()->SetTrigger(true);
    for (int frame = 0; frame <= 40; ++frame)
    {
        // The ball is placed by hand from y = -2 to y = 2 in steps of 0.1. The radii add up to
        // 0.4, so the spheres overlap from about frame 16 to frame 24, and the path ends well
        // outside to give the exit.
        ball->GetTransform().SetPosition({0, -2.0f + 0.1f * static_cast<float>(frame), 0});
        Step();
    }
    std::vector<std::string> expected = {"ball trigger-enter centeritem", "centeritem trigger-enter ball",
                                         "ball trigger-exit centeritem", "centeritem trigger-exit ball"};
    EXPECT_EQ(log, expected);
}

TEST_F(PhysicsSystemTest, DisabledColliderKeepsTheBallFlyingWithoutContacts)
{
    SceneObject* wall = engine::Scene::Current().CreateObject("wall");
    wall->GetTransform().SetPosition({0, 1, 0});
    wall->AddComponent<BoxCollider>()->size = {2, 0.2f, 2};
    wall->AddComponent<ContactLog>();
    SceneObject* ball = Ball("ball", {0, 0, 0}, {0, 5, 0});
    ball->GetComponent<Collider>()->SetEnabled(false);
    Step(30);
    EXPECT_TRUE(log.empty());
    // The Rigidbody must keep moving its object without an enabled collider: 30 steps at speed 5
    // give 2.5, well beyond the wall at 1.
    EXPECT_NEAR(ball->GetTransform().Position().y, 2.5f, 0.02f);
}

TEST_F(PhysicsSystemTest, DeactivatedAndDestroyedObjectsLeaveTheWorld)
{
    SceneObject* box = engine::Scene::Current().CreateObject("box");
    box->GetTransform().SetPosition({0, 0, 3});
    box->AddComponent<BoxCollider>();
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, engine::kAllLayers, hit));
    EXPECT_EQ(hit.object, box);
    // The box centre is at 3 and its near face half a unit closer, so the ray travels 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    box->SetActive(false);
    // No Step runs between deactivating and casting, so the change has to reach ray queries at
    // once.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, engine::kAllLayers, hit));
    // Moved while inactive: it comes back where its object is now.
    box->GetTransform().SetPosition({0, 0, 6});
    box->SetActive(true);
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, engine::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    int bodies = PhysicsSystem::World().BodyCount();
    engine::Scene::Current().Destroy(box);
    // Destroy must remove the body immediately, again without a Step, and take away exactly one.
    EXPECT_EQ(PhysicsSystem::World().BodyCount(), bodies - 1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, engine::kAllLayers, hit));
}

TEST_F(PhysicsSystemTest, ObjectLayerAndLayerCollisionDecideContactsAndRays)
{
    constexpr int kBall = 8;
    constexpr int kIgnore = 2;
    Physics::LayerCollision(kBall, kBall, false);
    SceneObject* left = Ball("left", {-1, 0, 0}, {2, 0, 0});
    SceneObject* right = Ball("right", {1, 0, 0}, {-2, 0, 0});
    // The layers are set after the colliders were added, so this also covers a layer change on an
    // existing body.
    left->SetLayer(kBall);
    right->SetLayer(kBall);
    SceneObject* button = engine::Scene::Current().CreateObject("button");
    button->GetTransform().SetPosition({0, 0, 5});
    button->AddComponent<BoxCollider>();
    Step(60);
    EXPECT_TRUE(log.empty());
    // Starting at -1 with speed 2, one second of flight ends at +1 only if the balls went through
    // each other.
    EXPECT_NEAR(left->GetTransform().Position().x, 1.0f, 0.02f);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << 0, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << kIgnore, hit));
    // Until here the button is on layer 0, so only a mask with bit 0 finds it. After the change
    // and one Step, the mask for layer 2 must find it instead.
    button->SetLayer(kIgnore);
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << kIgnore, hit));
    EXPECT_EQ(hit.object, button);
}

TEST_F(PhysicsSystemTest, CodeMovesADynamicBallAndTurnsItKinematic)
{
    SceneObject* ball = Ball("ball", {0, 0, 0}, {1, 0, 0});
    Step(30);
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.5f, 0.02f);
    // Back to the muzzle, as a returned ball is: the body must follow, not fly on from where it was.
    ball->GetTransform().SetPosition({0, -5, 0});
    Step(30);
    // Velocity survives the move: x restarts at 0 and gains 0.5 again. A body that ignored the new
    // transform would be near x = 1.
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.5f, 0.02f);
    EXPECT_NEAR(ball->GetTransform().Position().y, -5.0f, 1e-3f);
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetKinematic(true);
    Step(30);
    // Turning kinematic stops the flight, so x stays at 0.5 although the ball was moving at speed
    // 1.
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.5f, 1e-4f);
    // Fired again: dynamic and a new velocity in the same call, before any step.
    body->SetKinematic(false);
    body->SetVelocity({0, 2, 0});
    Step(30);
    EXPECT_NEAR(ball->GetTransform().Position().y, -4.0f, 0.02f);
}

TEST_F(PhysicsSystemTest, ScaledParentScalesTheCollider)
{
    SceneObject* nested = engine::Scene::Current().CreateObject("nested");
    nested->GetTransform().SetLocalScale(glm::vec3(0.5f));
    SceneObject* sphere = engine::Scene::Current().CreateObject("sphere", nested);
    sphere->GetTransform().SetLocalPosition({0, 0, 10});
    sphere->AddComponent<SphereCollider>()->radius = 1.0f;
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::kAllLayers, hit));
    // The parent scale of 0.5 applies to both offset and radius: the centre lands at z = 5, the
    // radius becomes 0.5, and the ray stops at 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(PhysicsSystemTest, HandlerDestroyingTheOtherObjectStopsItsCallbacks)
{
    class Destroyer : public Component
    {
    public:
        void OnCollisionEnter(const Collision& c) override { engine::Scene::Current().Destroy(c.other); }
    };
    SceneObject* wall = engine::Scene::Current().CreateObject("wall");
    wall->GetTransform().SetPosition({0, 1, 0});
    wall->AddComponent<BoxCollider>()->size = {2, 0.2f, 2};
    wall->AddComponent<ContactLog>();
    SceneObject* ball = Ball("ball", {0, 0, 0}, {0, 5, 0});
    ball->AddComponent<Destroyer>();
    Step(30);
    // The ball's side runs first and its log line is written, then the wall is gone. Neither "wall
    // enter ball" nor any exit line may follow.
    std::vector<std::string> expected = {"ball enter wall"};
    EXPECT_EQ(log, expected);
}

TEST_F(PhysicsSystemTest, TemplateFieldsAndClonesMakeTheirOwnBodies)
{
    // The JSON below names component types as strings, so the engine types are registered before
    // it is instantiated.
    engine::RegisterEngineTypes();
    auto document = nlohmann::json::parse(R"({
        "name": "ballitem", "position": [0, 0, 4],
        "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": true, "center": [0, 0, -1]}},
            {"type": "Rigidbody", "fields": {"isKinematic": true, "mass": 2}}
        ]})");
    SceneObject* original = engine::Templates::InstantiateJson(document, nullptr, "ballitem");
    ASSERT_NE(original, nullptr);
    SceneObject* copy = engine::Templates::Clone(*original);
    copy->GetTransform().SetPosition({0, 0, 8});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::kAllLayers, hit));
    EXPECT_EQ(hit.object, original);
    // The centre offset moves the sphere from z = 4 to 3, and the radius of 0.5 brings its near
    // side to 2.5. The clone at z = 8 gives 7 - 0.5 = 6.5 in the same way, which shows it carries
    // the same fields on its own body.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // The last argument leaves triggers out, and both spheres are triggers, so nothing is left to
    // hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::kAllLayers, hit, false));
    original->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::kAllLayers, hit));
    EXPECT_EQ(hit.object, copy);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_EQ(PhysicsSystem::World().GetKind(hit.collider->Body()), engine::BodyKind::Kinematic);
}
} // namespace
