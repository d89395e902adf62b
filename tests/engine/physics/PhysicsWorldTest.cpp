/*
 * Exercises PhysicsWorld directly, without scene objects: bodies are described by a BodyDesc,
 * added to a world, stepped by hand and read back through poses, velocities, rays and contact
 * events. The parameterised part shoots balls at curved bands and checks that none gets through.
 * The remaining tests cover contact phases, triggers, layers, kinematic pushing, ray filters, step
 * counting, bad meshes and scaling. Contact events are collected from TakeContacts after each step
 * where a test counts them. Helpers give bodies full bounciness and no friction, so expected
 * speeds follow from simple reflection.
 */
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using engine::BodyDesc;
using engine::BodyId;
using engine::BodyKind;
using engine::CollisionMesh;
using engine::ContactEvent;
using engine::ContactPhase;
using engine::PhysicsWorld;
using engine::RayHit;
using engine::ShapeDesc;

// One call of Step with this value runs one fixed step, so loop counts below translate directly
// into sixtieths of a second.
constexpr float kStep = 1.0f / 60.0f;
constexpr float kBandThickness = 0.15f;
constexpr float kHalfDepth = 0.075f;

// A ring arc as the field builds it: a band `kBandThickness` thick and 0.15 deep between two angles, made of
// `pieces` straight bricks (1 piece is a polygon side). Angle a is the point (r sin a, r cos a, 0).
std::shared_ptr<CollisionMesh> ArcMesh(float innerRadius, float startAngle, float endAngle, int pieces)
{
    auto mesh = std::make_shared<CollisionMesh>();
    float outerRadius = innerRadius + kBandThickness;
    for (int i = 0; i <= pieces; ++i)
    {
        float a = startAngle + (endAngle - startAngle) * static_cast<float>(i) / static_cast<float>(pieces);
        for (float r : {innerRadius, outerRadius})
        {
            for (float z : {-kHalfDepth, kHalfDepth})
            {
                mesh->positions.push_back({r * std::sin(a), r * std::cos(a), z});
            }
        }
    }
    // Splits a quad along the diagonal a to c, so the corners must be passed in order around its
    // edge. The calls below list them counter-clockwise as seen from outside the band, which makes
    // the triangle normals point out of the solid.
    auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        mesh->indices.insert(mesh->indices.end(), {a, b, c, a, c, d});
    };
    // Section i holds inner-front, inner-back, outer-front, outer-back.
    for (uint32_t i = 0; i < static_cast<uint32_t>(pieces); ++i)
    {
        uint32_t s = i * 4;
        uint32_t n = s + 4;
        quad(s + 0, n + 0, n + 1, s + 1); // inner face
        quad(s + 2, s + 3, n + 3, n + 2); // outer face
        quad(s + 0, s + 2, n + 2, n + 0); // front
        quad(s + 1, n + 1, n + 3, s + 3); // back
    }
    // First vertex of the last section. These two quads cap the open ends, without which the band
    // would be a hollow tube.
    uint32_t last = static_cast<uint32_t>(pieces) * 4;
    quad(0, 1, 3, 2);
    quad(last + 0, last + 2, last + 3, last + 1);
    return mesh;
}

glm::quat SpinAboutZ(float angle)
{
    return glm::angleAxis(angle, glm::vec3(0, 0, 1));
}

// A ball at speed 10 moves 0.167 per step, more than the band's thickness of 0.15, so checking
// only its position at the end of each step could miss the band. That is why continuous is on.
BodyDesc Ball(glm::vec3 position, glm::vec3 velocity, float radius)
{
    BodyDesc desc;
    desc.shape = ShapeDesc::Sphere(radius);
    desc.kind = BodyKind::Dynamic;
    desc.position = position;
    desc.velocity = velocity;
    desc.continuous = true;
    desc.bounciness = 1.0f;
    desc.friction = 0.0f;
    return desc;
}

BodyDesc Solid(ShapeDesc shape, glm::vec3 position, BodyKind kind = BodyKind::Static)
{
    BodyDesc desc;
    desc.shape = std::move(shape);
    desc.kind = kind;
    desc.position = position;
    desc.bounciness = 1.0f;
    desc.friction = 0.0f;
    return desc;
}

int CountEvents(const std::vector<ContactEvent>& events, BodyId a, BodyId b, ContactPhase phase, bool trigger)
{
    int count = 0;
    for (const ContactEvent& e : events)
    {
        // The world may report either body as a, so both orders count as the same pair.
        bool samePair = (e.a == a && e.b == b) || (e.a == b && e.b == a);
        count += samePair && e.phase == phase && e.trigger == trigger;
    }
    return count;
}

struct TunnelCase
{
    int ring;          // 1..5: ring k's band starts at 0.725 + 0.4 (k - 1)
    int pieces;        // 1: a polygon side; more: a round arc
    float spanDegrees; // angle the arc covers
    float ballRadius;
    float speed;
    float spin; // ring turn rate, radians per second
};

// The name must be unique and contain only letters, digits and underscores, so fractions are
// scaled by 100: radius 0.05 becomes r5 and speed 7.5 becomes v750. The span is divided by 100
// first and therefore appears in plain degrees. The spin loses its sign because a minus is not
// allowed; the cases with spin 3 and -3 still differ in radius and speed.
std::string TunnelName(const ::testing::TestParamInfo<TunnelCase>& info)
{
    const TunnelCase& c = info.param;
    // Rounds instead of truncating, so a float slightly below 0.18 still gives 18 and not 17.
    auto number = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 100.0f))); };
    return "ring" + std::to_string(c.ring) + "_pieces" + std::to_string(c.pieces) + "_span" +
           number(c.spanDegrees / 100.0f) + "_r" + number(c.ballRadius) + "_v" + number(c.speed) + "_spin" +
           number(std::fabs(c.spin));
}

class BallAgainstArc : public ::testing::TestWithParam<TunnelCase>
{
};

// Balls at game speed (5 units/s, up to twice that) fired out from the centre and in from outside at a band
// 0.15 thick: every one must bounce off the near face, never reach the middle of the band, and give a contact
// (exactly one against a still ring).
TEST_P(BallAgainstArc, NeverPassesThrough)
{
    const TunnelCase& c = GetParam();
    float inner = 0.725f + 0.4f * static_cast<float>(c.ring - 1);
    float outer = inner + kBandThickness;
    float span = glm::radians(c.spanDegrees);
    PhysicsWorld world;
    BodyId arc = world.AddBody(Solid(ShapeDesc::Mesh(ArcMesh(inner, -span / 2, span / 2, c.pieces)),
                                     glm::vec3(0.0f), BodyKind::Static));
    constexpr int kShots = 12;
    int failures = 0;
    // The first twelve shots go outwards from the centre, the next twelve come in from one unit
    // beyond the outer face. All share one world and one arc.
    for (int shot = 0; shot < 2 * kShots; ++shot)
    {
        bool outward = shot < kShots;
        // Aim inside the middle part of the arc so the ball meets the band, not an end.
        float aim = -span * 0.3f + span * 0.6f * static_cast<float>(shot % kShots) / (kShots - 1);
        glm::vec3 radial(std::sin(aim), std::cos(aim), 0.0f);
        glm::vec3 start = outward ? glm::vec3(0.0f) : radial * (outer + 1.0f);
        glm::vec3 direction = outward ? radial : -radial;
        // The arc goes back to its unturned pose before the ray measures it, since the previous
        // shot may have left it turned. The ball is not added yet, so the ray cannot hit it.
        world.SetPose(arc, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), true);
        RayHit near;
        // The distance is measured because straight bricks lie closer to the centre than the
        // nominal radius: one 40 degree piece at 0.725 has its middle at 0.725 * cos(20 degrees) =
        // 0.68.
        ASSERT_TRUE(world.Raycast(start, direction, 20.0f, engine::kAllLayers, near));
        // A turning ring starts turned back, so that it faces the aim when the ball arrives.
        float spinAngle = -c.spin * (near.distance - c.ballRadius) / c.speed;
        world.SetPose(arc, glm::vec3(0.0f), SpinAboutZ(spinAngle), true);
        BodyId ball = world.AddBody(Ball(start, direction * c.speed, c.ballRadius));
        float deepest = 0.0f;
        std::vector<ContactEvent> events;
        // Allows time to fly a full unit past the near face, plus ten steps, so a ball that did
        // get through would be seen well beyond the band.
        float flight = (near.distance + 1.0f) / c.speed;
        for (int step = 0; step < static_cast<int>(flight / kStep) + 10; ++step)
        {
            spinAngle += c.spin * kStep;
            // The pose is set before the step, so the arc's turn for this frame takes part in the
            // collision test. A still ring gets the same pose each time.
            world.SetPose(arc, glm::vec3(0.0f), SpinAboutZ(spinAngle));
            world.Step(kStep);
            glm::vec3 position;
            glm::quat rotation;
            world.GetPose(ball, position, rotation);
            // Keeps the farthest progress of the ball's centre along the shot. Checking the final
            // position alone would miss a ball that went deep and was pushed back out.
            deepest = std::max(deepest, glm::dot(position - start, direction));
            for (const ContactEvent& e : world.TakeContacts())
            {
                events.push_back(e);
            }
        }
        glm::vec3 end;
        glm::quat endRotation;
        world.GetPose(ball, end, endRotation);
        // The limit is the middle of the band. A ball stopped by its surface should keep its
        // centre about one radius short of the face.
        bool shallow = deepest < near.distance + kBandThickness / 2;
        int enters = CountEvents(events, ball, arc, ContactPhase::Enter, false);
        // A ring turning fast knocks the ball sideways off its facets and may catch it twice; it must still
        // send it back to the near side.
        bool bounced = c.spin == 0.0f ? glm::dot(world.GetVelocity(ball), direction) < 0.0f
                                      : glm::dot(end - start, direction) < near.distance;
        bool oneContact = c.spin == 0.0f ? enters == 1 : enters >= 1;
        if (!bounced || !shallow || !oneContact)
        {
            ++failures;
            ADD_FAILURE() << (outward ? "outward" : "inward") << " shot at " << glm::degrees(aim)
                          << " deg: bounced " << bounced << ", deepest " << deepest << " against face at "
                          << near.distance << ", enters " << enters;
        }
        // Removes the ball so that the next shot does not collide with it.
        world.RemoveBody(ball);
    }
    EXPECT_EQ(failures, 0);
}

// Gives 63 cases: for each of three rings, 18 still ones from two shapes, three radii and three
// speeds, plus three turning ones.
std::vector<TunnelCase> TunnelCases()
{
    std::vector<TunnelCase> cases;
    for (int ring : {1, 3, 5})
    {
        for (int pieces : {1, 12})
        {
            for (float radius : {0.05f, 0.1f, 0.18f})
            {
                for (float speed : {5.0f, 7.5f, 10.0f})
                {
                    // A single straight side covers 40 degrees and the twelve-piece arc 60, so
                    // both flat and nearly round faces are hit.
                    cases.push_back({ring, pieces, pieces == 1 ? 40.0f : 60.0f, radius, speed, 0.0f});
                }
            }
        }
        // Turning rings: the arc sweeps across the ball's path while it flies.
        cases.push_back({ring, 16, 150.0f, 0.1f, 10.0f, 3.0f});
        cases.push_back({ring, 16, 150.0f, 0.05f, 5.0f, -3.0f});
        // The fastest sweep: an outer ring boosted to about 0.4 units per frame along its band.
        cases.push_back({ring, 16, 300.0f, 0.05f, 10.0f, 10.0f});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(GameSpeeds, BallAgainstArc, ::testing::ValuesIn(TunnelCases()), TunnelName);

// Shares one world and one event list between the steps of a test. Events pile up over several Run
// calls, so counts cover the whole test unless it clears the list.
class PhysicsWorldContacts : public ::testing::Test
{
protected:
    // Runs `steps` fixed steps and keeps every contact change they report.
    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            world.Step(kStep);
            // Collected after each step, so the list keeps the order in which contact changes
            // happened.
            for (const ContactEvent& e : world.TakeContacts())
            {
                events.push_back(e);
            }
        }
    }

    PhysicsWorld world;
    std::vector<ContactEvent> events;
};

TEST_F(PhysicsWorldContacts, SolidContactEntersAndExitsOnceWithPointNormalAndVelocity)
{
    // Box takes half extents: the underside of the wall is at 2 - 0.1 = 1.9, which is the contact
    // height expected below. The ball's centre gets to 1.8 in 0.36 seconds, so 60 steps leave time
    // for the bounce and the exit.
    BodyId wall = world.AddBody(Solid(ShapeDesc::Box(glm::vec3(0.5f, 0.1f, 0.5f)), glm::vec3(0, 2, 0)));
    BodyId ball = world.AddBody(Ball(glm::vec3(0.0f), glm::vec3(0, 5, 0), 0.1f));
    Run(60);
    // Asserted before events.front() is read, since that needs a list that is not empty.
    ASSERT_EQ(CountEvents(events, ball, wall, ContactPhase::Enter, false), 1);
    EXPECT_EQ(CountEvents(events, ball, wall, ContactPhase::Exit, false), 1);
    EXPECT_EQ(events.size(), 2u);
    const ContactEvent& enter = events.front();
    EXPECT_EQ(enter.phase, ContactPhase::Enter);
    EXPECT_NEAR(enter.point.y, 1.9f, 0.05f);
    // The normal lies on b and points towards a; the velocity is a's relative to b before the bounce.
    float towardsBall = enter.a == ball ? 1.0f : -1.0f;
    EXPECT_NEAR(enter.normal.y, -towardsBall, 1e-3f);
    EXPECT_NEAR(enter.relativeVelocity.y, 5.0f * towardsBall, 1e-3f);
    EXPECT_LT(world.GetVelocity(ball).y, -4.5f);
}

TEST_F(PhysicsWorldContacts, BallCrossingTriggerReportsEnterAndExitWithoutBouncing)
{
    BodyDesc zone = Solid(ShapeDesc::Sphere(0.5f), glm::vec3(0, 2, 0));
    zone.trigger = true;
    BodyId trigger = world.AddBody(zone);
    BodyId ball = world.AddBody(Ball(glm::vec3(0.0f), glm::vec3(0, 5, 0), 0.1f));
    // The spheres overlap while the ball's centre is between 1.4 and 2.6. One second at speed 5
    // carries it to 5, so both enter and exit fall within the run.
    Run(60);
    EXPECT_EQ(CountEvents(events, ball, trigger, ContactPhase::Enter, true), 1);
    EXPECT_EQ(CountEvents(events, ball, trigger, ContactPhase::Exit, true), 1);
    EXPECT_EQ(CountEvents(events, ball, trigger, ContactPhase::Enter, false), 0);
    // A trigger may not change the motion, so the speed must be the starting one.
    EXPECT_NEAR(world.GetVelocity(ball).y, 5.0f, 1e-4f);
}

TEST_F(PhysicsWorldContacts, TriggerAgainstTriggerReportsWhenOneSideMoves)
{
    BodyDesc zone = Solid(ShapeDesc::Box(glm::vec3(0.3f)), glm::vec3(0, 0, 0));
    zone.trigger = true;
    BodyId still = world.AddBody(zone);
    BodyDesc pulled = Solid(ShapeDesc::Sphere(0.2f), glm::vec3(0, 3, 0), BodyKind::Kinematic);
    pulled.trigger = true;
    BodyId moving = world.AddBody(pulled);
    // Two static triggers that overlap never report: neither has a body of its own.
    BodyId quiet = world.AddBody(zone);
    for (int i = 0; i <= 60; ++i)
    {
        // Moves the sphere from y = 3 to -3 in steps of 0.1. It overlaps the box while its centre
        // is within 0.3 + 0.2 = 0.5 of the origin, which gives one enter and one exit.
        world.SetPose(moving, glm::vec3(0, 3.0f - 0.1f * static_cast<float>(i), 0), glm::quat(1, 0, 0, 0));
        Run(1);
    }
    EXPECT_EQ(CountEvents(events, moving, still, ContactPhase::Enter, true), 1);
    EXPECT_EQ(CountEvents(events, moving, still, ContactPhase::Exit, true), 1);
    EXPECT_EQ(CountEvents(events, still, quiet, ContactPhase::Enter, true), 0);
}

TEST_F(PhysicsWorldContacts, TurningToTriggerWhileTouchingSwapsTheContactKind)
{
    BodyId solid = world.AddBody(Solid(ShapeDesc::Sphere(0.5f), glm::vec3(0, 0, 0)));
    // Starts 0.05 inside the solid sphere, since the radii add up to 0.6 and the centres are 0.55
    // apart. Contact therefore exists from the first steps.
    BodyId ball = world.AddBody(Ball(glm::vec3(0, -0.55f, 0), glm::vec3(0, 1, 0), 0.1f));
    Run(2);
    ASSERT_EQ(CountEvents(events, ball, solid, ContactPhase::Enter, false), 1);
    world.SetTrigger(ball, true);
    world.SetKind(ball, BodyKind::Kinematic);
    Run(2);
    // The change while touching has to close the solid contact and open a trigger contact. Code
    // that pairs enters with exits would otherwise keep a solid contact that never ends.
    EXPECT_EQ(CountEvents(events, ball, solid, ContactPhase::Exit, false), 1);
    EXPECT_EQ(CountEvents(events, ball, solid, ContactPhase::Enter, true), 1);
}

TEST_F(PhysicsWorldContacts, RemovingOrDisablingATouchingBodyDropsItsContactsSilently)
{
    BodyDesc zone = Solid(ShapeDesc::Sphere(1.0f), glm::vec3(0.0f));
    zone.trigger = true;
    BodyId trigger = world.AddBody(zone);
    BodyId first = world.AddBody(Ball(glm::vec3(0.0f), glm::vec3(0.0f), 0.1f));
    BodyId second = world.AddBody(Ball(glm::vec3(0.5f, 0, 0), glm::vec3(0.0f), 0.1f));
    Run(1);
    ASSERT_EQ(CountEvents(events, first, trigger, ContactPhase::Enter, true), 1);
    ASSERT_EQ(CountEvents(events, second, trigger, ContactPhase::Enter, true), 1);
    // Drops the two enters, so that whatever is in the list afterwards comes from removing and
    // disabling.
    events.clear();
    world.RemoveBody(first);
    world.SetEnabled(second, false);
    Run(3);
    // No exit is reported for either body. Code that tracks touching pairs must forget them itself
    // when it removes or disables a body.
    EXPECT_TRUE(events.empty());
    world.SetEnabled(second, true);
    Run(1);
    // Disabling also forgot the contact, so a body enabled again inside the zone reports a fresh
    // enter.
    EXPECT_EQ(CountEvents(events, second, trigger, ContactPhase::Enter, true), 1);
}

TEST_F(PhysicsWorldContacts, LayerMatrixKeepsBallsApartAndCanBeChangedLive)
{
    constexpr int kBallLayer = 9;
    world.SetLayerCollision(kBallLayer, kBallLayer, false);
    BodyDesc left = Ball(glm::vec3(-1, 0, 0), glm::vec3(2, 0, 0), 0.1f);
    left.layer = kBallLayer;
    BodyDesc right = Ball(glm::vec3(1, 0, 0), glm::vec3(-2, 0, 0), 0.1f);
    right.layer = kBallLayer;
    BodyId a = world.AddBody(left);
    BodyId b = world.AddBody(right);
    Run(60);
    EXPECT_TRUE(events.empty());
    // An unchanged speed shows that the balls passed through each other and were not merely left
    // out of the event list.
    EXPECT_NEAR(world.GetVelocity(a).x, 2.0f, 1e-4f);
    world.SetLayerCollision(kBallLayer, kBallLayer, true);
    // After one second the balls have swapped sides, with a at x = 1 and b at x = -1. Reversing
    // both velocities sends them at each other again, this time with the layer pair allowed to
    // collide.
    world.SetVelocity(a, glm::vec3(-2, 0, 0));
    world.SetVelocity(b, glm::vec3(2, 0, 0));
    Run(60);
    EXPECT_EQ(CountEvents(events, a, b, ContactPhase::Enter, false), 1);
}

TEST_F(PhysicsWorldContacts, KinematicBoxSweepingIntoRestingBallPushesIt)
{
    BodyDesc resting = Ball(glm::vec3(0.0f), glm::vec3(0.0f), 0.1f);
    BodyId ball = world.AddBody(resting);
    BodyId paddle =
        world.AddBody(Solid(ShapeDesc::Box(glm::vec3(0.05f, 0.5f, 0.5f)), glm::vec3(-1, 0, 0), BodyKind::Kinematic));
    for (int i = 1; i <= 30; ++i)
    {
        // 6 units per second: a tenth of a unit per frame, as a fast outer ring sweeps.
        world.SetPose(paddle, glm::vec3(-1.0f + 0.1f * static_cast<float>(i), 0, 0), glm::quat(1, 0, 0, 0));
        Run(1);
    }
    EXPECT_EQ(CountEvents(events, ball, paddle, ContactPhase::Enter, false), 1);
    EXPECT_GT(world.GetVelocity(ball).x, 3.0f);
    // The paddle is never given a velocity. Its speed has to come from the pose changes, 0.1 per
    // sixtieth of a second, and that speed is what pushes the ball.
    EXPECT_NEAR(world.GetVelocity(paddle).x, 6.0f, 1e-3f);
}

TEST(PhysicsWorldRaycast, LayerMaskTriggersAndDisabledBodiesDecideTheClosestHit)
{
    PhysicsWorld world;
    BodyId nearBox = world.AddBody(Solid(ShapeDesc::Box(glm::vec3(0.5f)), glm::vec3(0, 0, 2)));
    world.SetLayer(nearBox, 4);
    BodyDesc zone = Solid(ShapeDesc::Sphere(0.5f), glm::vec3(0, 0, 4));
    zone.trigger = true;
    zone.layer = 5;
    BodyId trigger = world.AddBody(zone);
    BodyDesc farDesc = Solid(ShapeDesc::Mesh(ArcMesh(5.0f, -0.5f, 0.5f, 7)), glm::vec3(0.0f));
    farDesc.layer = 6;
    // A quarter turn about X carries +Y to +Z, so the middle of the arc lies on the ray.
    farDesc.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
    BodyId farArc = world.AddBody(farDesc);
    struct RayCase
    {
        uint32_t mask;
        bool hitTriggers;
        BodyId expected;
        float distance;
    };
    // The far arc's middle brick faces the ray square on.
    const float arcDistance = 5.0f * std::cos(0.5f / 7.0f);
    const RayCase cases[] = {
        {engine::kAllLayers, true, nearBox, 1.5f},
        {1u << 5 | 1u << 6, true, trigger, 3.5f},
        {1u << 5 | 1u << 6, false, farArc, arcDistance},
        {1u << 6, true, farArc, arcDistance},
        {1u << 7, true, 0, 0.0f},
    };
    for (const RayCase& c : cases)
    {
        RayHit hit;
        // The direction has length 3, yet distances are expected in world units, so the world must
        // not scale them by the vector's length.
        bool found = world.Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 3), 100.0f, c.mask, hit, c.hitTriggers);
        EXPECT_EQ(found, c.expected != 0) << "mask " << c.mask;
        EXPECT_EQ(hit.body, c.expected) << "mask " << c.mask;
        if (found)
        {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << "mask " << c.mask;
            EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
            EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        }
    }
    RayHit hit;
    // The nearest face is at 1.5, beyond the maximum distance of 1.
    EXPECT_FALSE(world.Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), 1.0f, engine::kAllLayers, hit));
    world.SetEnabled(nearBox, false);
    ASSERT_TRUE(world.Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), 100.0f, engine::kAllLayers, hit));
    EXPECT_EQ(hit.body, trigger);
    // A zero direction describes no ray and has to be answered with false.
    EXPECT_FALSE(world.Raycast(glm::vec3(0.0f), glm::vec3(0.0f), 100.0f, engine::kAllLayers, hit));
}

TEST(PhysicsWorldStepping, RunsWholeFixedStepsAndCarriesTheRemainder)
{
    struct StepCase
    {
        float dt;
        int frames;
        int expectedSteps;
    };
    // At 1/120 it takes two frames to fill one step, so ten frames give 5 only if the remainder is
    // carried. At 1/30 each frame runs two steps. A full second would need 60 steps but gives 8,
    // so one call is capped. Zero and negative times run none.
    const StepCase cases[] = {
        {1.0f / 60.0f, 600, 600}, {1.0f / 120.0f, 10, 5}, {1.0f / 30.0f, 10, 20}, {1.0f, 1, 8}, {0.0f, 5, 0},
        {-1.0f, 5, 0},
    };
    for (const StepCase& c : cases)
    {
        // A new world for each case, because time left over from one would add to the next.
        PhysicsWorld world;
        int steps = 0;
        for (int i = 0; i < c.frames; ++i)
        {
            steps += world.Step(c.dt);
        }
        EXPECT_EQ(steps, c.expectedSteps) << "dt " << c.dt;
    }
}

TEST(PhysicsWorldBodies, BadMeshLogsAndGivesABodyThatTouchesNothing)
{
    struct MeshCase
    {
        std::vector<glm::vec3> positions;
        std::vector<uint32_t> indices;
    };
    // In order: an index of 3 with only three vertices, an index count that is not a multiple of
    // three, and a coordinate that is not a number.
    const MeshCase cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}},
        {{{0, 0, 0}, {1, 0, 0}, {0, std::nanf(""), 0}}, {0, 1, 2}},
    };
    for (const MeshCase& c : cases)
    {
        engine::LogCapture log;
        PhysicsWorld world;
        auto mesh = std::make_shared<CollisionMesh>(CollisionMesh{c.positions, c.indices});
        BodyId body = world.AddBody(Solid(ShapeDesc::Mesh(mesh), glm::vec3(0.0f)));
        // Even a rejected mesh gives a usable id, so the caller can go on handling the body as
        // usual.
        EXPECT_NE(body, 0u);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        // Flies from z = -1 to 1.5 in 30 steps and crosses z = 0 at (0.2, 0.2), inside the
        // triangle the positions outline. A mesh that was accepted after all would show up as a
        // contact or a changed speed.
        BodyId ball = world.AddBody(Ball(glm::vec3(0.2f, 0.2f, -1), glm::vec3(0, 0, 5), 0.1f));
        for (int i = 0; i < 30; ++i)
        {
            world.Step(kStep);
        }
        EXPECT_TRUE(world.TakeContacts().empty());
        EXPECT_NEAR(world.GetVelocity(ball).z, 5.0f, 1e-4f);
    }
}

TEST(PhysicsWorldBodies, ScaledMeshAndCentredShapeFollowTheirOwnerPose)
{
    PhysicsWorld world;
    // Eight bricks put a joint exactly at angle 0, where the vertices lie at the full radius of 2.
    // Scaled by 0.5 this gives a distance of exactly 1; a brick's middle would be slightly closer.
    BodyId arc = world.AddBody(Solid(ShapeDesc::Mesh(ArcMesh(2.0f, -0.3f, 0.3f, 8)), glm::vec3(0.0f)));
    world.SetScale(arc, glm::vec3(0.5f));
    world.SetPose(arc, glm::vec3(0, 0, 1), glm::quat(1, 0, 0, 0), true);
    RayHit hit;
    ASSERT_TRUE(world.Raycast(glm::vec3(0, 0, 1), glm::vec3(0, 1, 0), 10.0f, engine::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);

    BodyDesc offset = Ball(glm::vec3(1, 0, 0), glm::vec3(0.0f), 0.1f);
    offset.shape.center = glm::vec3(0, 0, 1);
    offset.scale = glm::vec3(2.0f);
    BodyId ball = world.AddBody(offset);
    world.Step(kStep);
    glm::vec3 position;
    glm::quat rotation;
    world.GetPose(ball, position, rotation);
    // GetPose has to return the owner's position, not the centre of the offset shape, which lies
    // two units away along z.
    EXPECT_NEAR(glm::distance(position, glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    ASSERT_TRUE(world.Raycast(glm::vec3(1, 0, 5), glm::vec3(0, 0, -1), 10.0f, engine::kAllLayers, hit));
    // Scale 2 applies to offset and radius alike: the centre is at z = 2 and the radius is 0.2, so
    // a ray coming down from z = 5 hits at 2.2.
    EXPECT_NEAR(hit.point.z, 2.2f, 1e-3f);
}
} // namespace
