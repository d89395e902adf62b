#pragma once

#include "engine/render/RenderTypes.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class Mesh;

enum class EmitterShape
{
    Point,
    Sphere,
    Circle, // in the emitter's XY plane, moving outwards
    Cone,   // along the emitter's +Z, opening by coneAngle
    Box,
    Mesh,   // from the triangles of shapeMesh, along their normals
};

enum class SimulationSpace
{
    Local, // particles move with the emitter
    World,
};

struct ParticleBurst
{
    float time = 0.0f;
    int count = 0;
};

// A plane particles bounce off: a world point on it and the side they stay on.
struct ParticlePlane
{
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

struct ParticleSettings
{
    float duration = 5.0f;
    bool looping = true;
    bool prewarm = false; // a looping system starts as if it had run a whole duration
    float startDelay = 0.0f;
    // Each start value is picked at random between min (x) and max (y).
    glm::vec2 startLifetime{1.0f, 1.0f};
    glm::vec2 startSpeed{5.0f, 5.0f};
    glm::vec2 startSize{1.0f, 1.0f};
    glm::vec2 startRotation{0.0f, 0.0f}; // degrees
    Colour startColour = Colours::White;
    Colour startColourMax = Colours::White; // used when randomColour
    bool randomColour = false;
    float gravityModifier = 0.0f; // times 9.81 downwards (world -Y)
    float drag = 0.0f;            // share of the speed lost per second
    SimulationSpace space = SimulationSpace::Local;
    int maxParticles = 1000;
    float emissionRate = 10.0f; // per second while playing
    std::vector<ParticleBurst> bursts;
    EmitterShape shape = EmitterShape::Cone;
    float shapeRadius = 1.0f;
    float coneAngle = 25.0f; // degrees
    glm::vec3 shapeScale{1.0f};
    std::shared_ptr<const Mesh> shapeMesh;
    // Multipliers from birth to death.
    Colour colourOverLifetimeStart = Colours::White;
    Colour colourOverLifetimeEnd = Colours::White;
    float sizeOverLifetimeStart = 1.0f;
    float sizeOverLifetimeEnd = 1.0f;
    std::vector<ParticlePlane> collisionPlanes;
    float bounce = 0.5f;
};

struct Particle
{
    glm::vec3 position{0.0f}; // in simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f; // radians
    Colour colour = Colours::White;
};

// A CPU particle system: emission by rate and bursts from a shape, motion with gravity, drag and
// plane bounces, and the mesh of camera-facing quads (or copies of a particle mesh) to draw.
class ParticleSimulation
{
public:
    ParticleSettings settings;

    void Seed(std::uint64_t seed);
    // Starts emitting from time 0 (prewarmed when set); a playing system goes on unchanged.
    void Play(const glm::mat4& emitterToWorld = glm::mat4(1.0f));
    // Stops emitting; live particles play out unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    // Emitting, or still has live particles after its duration ended.
    bool IsPlaying() const;
    bool IsEmitting() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds into the current duration.
    float Time() const { return time_; }

    // Emits now, ignoring rate and bursts (still capped by maxParticles).
    void Emit(int count, const glm::mat4& emitterToWorld);
    void Simulate(float dt, const glm::mat4& emitterToWorld);

    // World-space quads facing the camera (or, with particleMesh, a copy of it per particle scaled by
    // size); colour and size over lifetime applied.
    void BuildMesh(Mesh& out, const glm::mat4& emitterToWorld, const glm::vec3& cameraRight, const glm::vec3& cameraUp,
                   const Mesh* particleMesh = nullptr) const;

private:
    float RandomUnit();
    float RandomRange(glm::vec2 range);
    void Spawn(const glm::mat4& emitterToWorld);
    void ShapePoint(glm::vec3& position, glm::vec3& direction);
    void Advance(float dt, const glm::mat4& emitterToWorld);

    std::vector<Particle> particles_;
    std::uint64_t random_ = 0x9E3779B97F4A7C15ull;
    bool playing_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emissionDebt_ = 0.0f;
    std::vector<bool> burstsDone_;
    // Triangle areas summed, for picking mesh-shape triangles by area.
    mutable std::vector<float> areaSums_;
    mutable const Mesh* areaMesh_ = nullptr;
};

} // namespace engine
