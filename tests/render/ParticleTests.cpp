/*
 * Steps particle simulations and a trail ribbon by hand, with no scene or clock, and inspects the
 * particles, points and meshes that result. A typical test takes a silent simulation, changes the
 * settings it is about, calls Play, then advances in sixtieths of a second or emits directly. Time
 * comes from the caller in both classes: as a step length for particles and as an absolute time
 * for the ribbon. Building a mesh turns the current state into vertices without advancing it.
 */
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/Primitives.h"
#include "engine/render/TrailRibbon.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
const glm::mat4 Identity(1.0f);

// Runs whole steps of 1/60 s, so one second is 60 calls. The margin of 1e-4 keeps rounding in the
// summed time from adding a further step at the end.
void Advance(ParticleSimulation& simulation, float seconds, const glm::mat4& emitter = Identity)
{
    const float step = 1.0f / 60.0f;
    for (float t = 0.0f; t < seconds - 1e-4f; t += step)
    {
        simulation.Simulate(step, emitter);
    }
}

// A baseline in which nothing is born by itself and nothing moves. The fixed 10 second lifetime
// outlasts the runs below, so a particle count equals the number of births unless a test shortens
// it.
ParticleSimulation Quiet()
{
    ParticleSimulation simulation;
    simulation.settings.emissionRate = 0.0f;
    simulation.settings.startLifetime = {10.0f, 10.0f};
    simulation.settings.startSpeed = {0.0f, 0.0f};
    return simulation;
}
} // namespace

TEST(ParticleSimulationTest, RateBurstsAndTheCap)
{
    struct Case
    {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        int maxParticles;
        float seconds;
        int expected;
    };
    // Each burst is a time and a count. In the second row 5 arrive at 0 s and 7 at 0.5 s, while
    // the 100 at 2 s lie past the one second run, giving 12. In the third the first burst alone
    // asks for 50, but the cap holds the count at 20.
    const Case cases[] = {
        {"rate only", 30.0f, {}, 1000, 1.0f, 30},
        {"bursts at their times", 0.0f, {{0.0f, 5}, {0.5f, 7}, {2.0f, 100}}, 1000, 1.0f, 12},
        {"capped", 100.0f, {{0.0f, 50}}, 20, 1.0f, 20},
        {"nothing", 0.0f, {}, 1000, 1.0f, 0},
    };
    for (const Case& c : cases)
    {
        ParticleSimulation simulation = Quiet();
        simulation.settings.emissionRate = c.rate;
        simulation.settings.bursts = c.bursts;
        simulation.settings.maxParticles = c.maxParticles;
        simulation.Play();
        Advance(simulation, c.seconds);
        // The tolerance of one allows for a birth that falls just on either side of the last step.
        EXPECT_NEAR(simulation.ParticleCount(), c.expected, 1) << c.name;
    }
}

TEST(ParticleSimulationTest, LoopingRepeatsBurstsAndAOneShotEnds)
{
    ParticleSimulation looping = Quiet();
    looping.settings.duration = 0.5f;
    looping.settings.bursts = {{0.1f, 3}};
    looping.Play();
    // Burst times restart with every 0.5 s cycle. The next one after 1.1 would come at 1.6, past
    // the end of the run, so three bursts of three are alive.
    Advance(looping, 1.4f);
    EXPECT_EQ(looping.ParticleCount(), 9); // at 0.1, 0.6 and 1.1
    EXPECT_TRUE(looping.IsEmitting());

    ParticleSimulation once = Quiet();
    once.settings.looping = false;
    once.settings.duration = 0.5f;
    once.settings.startLifetime = {0.6f, 0.6f};
    once.settings.bursts = {{0.1f, 4}};
    once.Play();
    // Three checkpoints follow. At 0.3 s the burst has happened; at 0.6 s the 0.5 s duration is
    // over, but particles born at 0.1 live until about 0.7; at 0.9 s they are gone and playing
    // ends with them.
    Advance(once, 0.3f);
    EXPECT_EQ(once.ParticleCount(), 4);
    Advance(once, 0.3f);
    EXPECT_FALSE(once.IsEmitting());
    EXPECT_TRUE(once.IsPlaying()); // its particles are still alive
    Advance(once, 0.3f);
    EXPECT_EQ(once.ParticleCount(), 0);
    EXPECT_FALSE(once.IsPlaying());
}

TEST(ParticleSimulationTest, StopLetsParticlesLiveUnlessCleared)
{
    ParticleSimulation simulation = Quiet();
    simulation.settings.bursts = {{0.0f, 10}};
    simulation.Play();
    Advance(simulation, 0.1f);
    simulation.Stop();
    EXPECT_FALSE(simulation.IsEmitting());
    EXPECT_EQ(simulation.ParticleCount(), 10);
    // The rate is raised after stopping so that an emitter still running would show: half a second
    // at 100 per second would add about 50.
    simulation.settings.emissionRate = 100.0f;
    Advance(simulation, 0.5f);
    EXPECT_EQ(simulation.ParticleCount(), 10); // stopped: no more are born
    simulation.Stop(true);
    EXPECT_EQ(simulation.ParticleCount(), 0);
    EXPECT_FALSE(simulation.IsPlaying());
}

TEST(ParticleSimulationTest, PrewarmStartsFullAndDelayWaits)
{
    // Starts from the default settings because this case needs steady emission. At 20 births per
    // second and a life of one second the steady count is 20, and it must be there straight after
    // Play, before any Simulate call.
    ParticleSimulation warm;
    warm.settings.emissionRate = 20.0f;
    warm.settings.startLifetime = {1.0f, 1.0f};
    warm.settings.duration = 2.0f;
    warm.settings.prewarm = true;
    warm.Play();
    EXPECT_NEAR(warm.ParticleCount(), 20, 2);

    ParticleSimulation late = Quiet();
    late.settings.startDelay = 0.5f;
    // Burst times count from the end of the delay. A burst at 0 therefore comes at 0.5 s: absent
    // at 0.4, present at 0.6.
    late.settings.bursts = {{0.0f, 3}};
    late.Play();
    Advance(late, 0.4f);
    EXPECT_EQ(late.ParticleCount(), 0);
    Advance(late, 0.2f);
    EXPECT_EQ(late.ParticleCount(), 3);
}

TEST(ParticleSimulationTest, GravityDragAndPlanes)
{
    ParticleSimulation falling = Quiet();
    falling.settings.shape = EmitterShape::Point;
    falling.settings.gravityModifier = 1.0f;
    falling.Play();
    falling.Emit(1, Identity);
    Advance(falling, 1.0f);
    // Free fall from rest covers half of 9.8 times one second squared, about 4.9. The tolerance
    // takes up the error of moving in 1/60 s steps.
    EXPECT_NEAR(falling.Particles()[0].position.y, -4.9f, 0.2f);

    // A floor at y = -1: particles bounce and never sink below it.
    ParticleSimulation bouncing = falling;
    // The copy brings along the gravity and the point shape, but also the particle that has
    // already fallen to about -4.9. It has to go, or it would start below the floor and spoil the
    // lowest value.
    bouncing.Clear();
    bouncing.settings.collisionPlanes = {{{0, -1, 0}, {0, 1, 0}}};
    bouncing.settings.bounce = 0.8f;
    bouncing.Emit(5, Identity);
    float lowest = 0.0f;
    bool movedUp = false;
    // Three seconds leave room for several bounces, as the first drop of one unit takes about 0.45
    // s.
    for (int i = 0; i < 180; ++i)
    {
        bouncing.Simulate(1.0f / 60.0f, Identity);
        for (const Particle& p : bouncing.Particles())
        {
            lowest = std::min(lowest, p.position.y);
            movedUp = movedUp || p.velocity.y > 0.0f;
        }
    }
    EXPECT_GE(lowest, -1.0f - 1e-4f);
    EXPECT_TRUE(movedUp);

    ParticleSimulation dragged = Quiet();
    dragged.settings.shape = EmitterShape::Point;
    dragged.settings.startSpeed = {10.0f, 10.0f};
    dragged.settings.drag = 2.0f;
    dragged.Play();
    dragged.Emit(1, Identity);
    Advance(dragged, 1.0f);
    // A drag of 2 for one second leaves about 10 * e^-2 = 1.35 of the starting speed of 10.
    EXPECT_LT(glm::length(dragged.Particles()[0].velocity), 2.0f);
}

TEST(ParticleSimulationTest, MeshShapedEmitterBirthsOnTheScaledMesh)
{
    ParticleSimulation simulation = Quiet();
    simulation.settings.shape = EmitterShape::Mesh;
    simulation.settings.shapeMesh = std::make_shared<Mesh>(Primitives::Quad(2.0f));
    // The quad reaches 1 unit either way from its centre, so scaling gives limits of 3 in x and
    // 0.5 in y. World space makes the stored positions include the emitter's shift to z = 5.
    simulation.settings.shapeScale = {3.0f, 0.5f, 1.0f};
    simulation.settings.startSpeed = {1.0f, 1.0f};
    simulation.settings.space = SimulationSpace::World;
    const glm::mat4 emitter = glm::translate(Identity, glm::vec3(0, 0, 5));
    simulation.Play();
    simulation.Emit(200, emitter);
    bool wide = false;
    for (const Particle& p : simulation.Particles())
    {
        EXPECT_NEAR(p.position.z, 5.0f, 1e-4f);
        EXPECT_LE(std::abs(p.position.x), 3.0f + 1e-4f);
        EXPECT_LE(std::abs(p.position.y), 0.5f + 1e-4f);
        EXPECT_NEAR(p.velocity.z, 1.0f, 1e-4f); // along the quad's normal
        // An unscaled quad ends at x = 1, so one birth beyond 1.5 proves the scale was used. With
        // 200 births, missing the outer half by chance is next to impossible.
        wide = wide || std::abs(p.position.x) > 1.5f;
    }
    EXPECT_TRUE(wide);
}

TEST(ParticleSimulationTest, LocalParticlesFollowTheEmitterAndWorldOnesStay)
{
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World})
    {
        ParticleSimulation simulation = Quiet();
        simulation.settings.shape = EmitterShape::Point;
        simulation.settings.space = space;
        simulation.Play();
        simulation.Emit(1, Identity);
        Mesh mesh;
        const glm::mat4 moved = glm::translate(Identity, glm::vec3(4, 0, 0));
        // The particle was born at the origin but the mesh is built with the emitter moved to x =
        // 4. A local particle is carried along at this point; a world one keeps its birth place.
        simulation.BuildMesh(mesh, moved, {1, 0, 0}, {0, 1, 0});
        const float centreX = mesh.GetBounds().Centre().x;
        EXPECT_NEAR(centreX, space == SimulationSpace::Local ? 4.0f : 0.0f, 1e-4f);
    }
}

TEST(ParticleSimulationTest, MeshHasAQuadPerParticleWithColourAndSizeOverLifetime)
{
    ParticleSimulation simulation = Quiet();
    simulation.settings.shape = EmitterShape::Point;
    simulation.settings.startSize = {2.0f, 2.0f};
    simulation.settings.startColour = {1, 0, 0, 1};
    simulation.settings.startLifetime = {1.0f, 1.0f};
    simulation.settings.colourOverLifetimeEnd = {1, 1, 1, 0};
    simulation.settings.sizeOverLifetimeEnd = 0.0f;
    simulation.Play();
    simulation.Emit(3, Identity);
    Mesh mesh;
    // The three particles share one point, so the bounds show the size of a single quad. At age
    // zero that is the full start size and the pure start colour.
    simulation.BuildMesh(mesh, Identity, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(mesh.VertexCount(), 12);
    EXPECT_EQ(mesh.TriangleCount(), 6);
    EXPECT_NEAR(mesh.GetBounds().Size().x, 2.0f, 1e-4f);
    EXPECT_EQ(mesh.Colours()[0], glm::vec4(1, 0, 0, 1));

    // Half of the one second life has passed: size 2 fading to 0 gives 1, and alpha 1 fading to 0
    // gives 0.5.
    Advance(simulation, 0.5f);
    simulation.BuildMesh(mesh, Identity, {1, 0, 0}, {0, 1, 0});
    EXPECT_NEAR(mesh.GetBounds().Size().x, 1.0f, 0.05f);
    EXPECT_NEAR(mesh.Colours()[0].a, 0.5f, 0.02f);

    const Mesh cube = Primitives::Cube(1.0f);
    // Passing a mesh draws a copy of it for each particle in place of the quad. The target mesh is
    // reused, so its earlier contents must be replaced, not added to.
    simulation.BuildMesh(mesh, Identity, {1, 0, 0}, {0, 1, 0}, &cube);
    EXPECT_EQ(mesh.VertexCount(), 3 * cube.VertexCount());
}

TEST(ParticleSimulationTest, TheSameSeedGivesTheSameParticles)
{
    auto positions = [](std::uint64_t seed) {
        ParticleSimulation simulation;
        simulation.settings.shape = EmitterShape::Sphere;
        // Seeding comes before Play, so that all the random draws of the run follow from the seed.
        simulation.Seed(seed);
        simulation.Play();
        Advance(simulation, 1.0f);
        std::vector<glm::vec3> result;
        for (const Particle& p : simulation.Particles())
        {
            result.push_back(p.position);
        }
        return result;
    };
    EXPECT_EQ(positions(7), positions(7));
    // Two empty lists would be equal, so this check also rules out that the one above passed
    // without any particles.
    EXPECT_NE(positions(7), positions(8));
}

TEST(TrailRibbonTest, PointsFollowTheHeadAndAgeOut)
{
    TrailRibbon trail;
    trail.settings.time = 0.5f;
    trail.settings.minVertexDistance = 0.1f;
    double now = 0.0;
    // Eleven updates move the head 0.05 at a time from 0 to 0.5. They take about 0.2 s, less than
    // the trail time of 0.5 s, so no point ages out yet.
    for (int i = 0; i <= 10; ++i)
    {
        trail.Update({0.05f * static_cast<float>(i), 0, 0}, now);
        now += 0.02;
    }
    // 0.5 units travelled, a point every 0.1, plus the moving head.
    EXPECT_NEAR(trail.PointCount(), 6, 1);
    // Points are kept newest first, with the head in front.
    EXPECT_NEAR(trail.Points().front().position.x, 0.5f, 1e-5f);

    Mesh mesh;
    trail.BuildMesh(mesh, {0, 0, 10}, now);
    EXPECT_EQ(mesh.VertexCount(), trail.PointCount() * 2);
    // Wider at the head than at the tail.
    const float headWidth = glm::length(mesh.Vertices()[0] - mesh.Vertices()[1]);
    // Each point gives a pair of neighbouring vertices in the same order as the points, so the
    // first pair is the head and the last pair the tail.
    const auto last = static_cast<std::size_t>(mesh.VertexCount() - 1);
    const float tailWidth = glm::length(mesh.Vertices()[last] - mesh.Vertices()[last - 1]);
    EXPECT_GT(headWidth, tailWidth);

    // Standing still, the old points age out and only the head is left.
    trail.Update({0.5f, 0, 0}, now + 1.0);
    for (const auto& point : trail.Points())
    {
        EXPECT_NEAR(point.position.x, 0.5f, 1e-5f);
    }
    trail.BuildMesh(mesh, {0, 0, 10}, now + 1.0);
    EXPECT_LT(mesh.GetBounds().Size().x, 1e-4f);

    trail.settings.time = 0.0f;
    trail.Update({1, 0, 0}, now + 2.0);
    EXPECT_EQ(trail.PointCount(), 0);
    // The mesh still holds the ribbon from before, so building from a trail without points has to
    // empty it.
    trail.BuildMesh(mesh, {0, 0, 10}, now + 2.0);
    EXPECT_EQ(mesh.VertexCount(), 0);
}
