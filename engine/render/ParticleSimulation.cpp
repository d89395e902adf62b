/*
 * Runs one particle emitter on the CPU and turns its live particles into a mesh. Play resets the
 * clock, delay and burst flags. Simulate then steps the system through Advance, which moves and
 * ages what is alive, drops the expired and emits new particles. Rate, bursts and direct Emit
 * calls all end in Spawn, which enforces the cap and asks ShapePoint for a start point and
 * direction. BuildMesh reads the result without changing it. Local particles stay in emitter space
 * until collision or drawing needs world space, so callers pass the emitter's current matrix each
 * time.
 */
#include "engine/render/ParticleSimulation.h"

#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
constexpr float Gravity = 9.81f;
// Prewarming uses this fixed step whatever the frame rate; a 5 second duration takes about 150
// steps.
constexpr float PrewarmStep = 1.0f / 30.0f;
} // namespace

void ParticleSimulation::Seed(std::uint64_t seed)
{
    // The generator only shifts, xors and multiplies its state, so a state of zero would stay zero
    // and yield zeros forever. Seed 0 is swapped for a fixed non-zero value.
    random_ = seed != 0 ? seed : 0x9E3779B97F4A7C15ull;
}

float ParticleSimulation::RandomUnit()
{
    // xorshift64*: cheap, and every system keeps its own stream.
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    const std::uint64_t value = random_ * 0x2545F4914F6CDD1Dull;
    // The top 24 of 64 bits are kept, as many as a float holds exactly, so the result lies in [0,
    // 1) and never rounds up to 1.
    return static_cast<float>(value >> 40) / static_cast<float>(1ull << 24);
}

float ParticleSimulation::RandomRange(glm::vec2 range)
{
    return range.x + (range.y - range.x) * RandomUnit();
}

void ParticleSimulation::Play(const glm::mat4& emitterToWorld)
{
    // A second Play while emitting must not restart the clock or fire bursts again. After Stop the
    // state below is reset, but particles still alive are kept.
    if (playing_)
    {
        return;
    }
    playing_ = true;
    time_ = 0.0f;
    emissionDebt_ = 0.0f;
    delayLeft_ = std::max(settings.startDelay, 0.0f);
    burstsDone_.assign(settings.bursts.size(), false);
    if (settings.prewarm && settings.looping && settings.duration > 0.0f)
    {
        // The delay is set aside while prewarming, or Advance would spend the steps waiting
        // instead of emitting. It is put back afterwards, so the prewarmed particles are already
        // moving while new emission waits.
        const float delay = delayLeft_;
        delayLeft_ = 0.0f;
        for (float t = 0.0f; t < settings.duration; t += PrewarmStep)
        {
            Advance(PrewarmStep, emitterToWorld);
        }
        delayLeft_ = delay;
    }
}

void ParticleSimulation::Stop(bool clear)
{
    playing_ = false;
    if (clear)
    {
        Clear();
    }
}

void ParticleSimulation::Clear()
{
    particles_.clear();
}

bool ParticleSimulation::IsPlaying() const
{
    return playing_ || !particles_.empty();
}

// Picks a start point and a direction in emitter space. The number of random draws differs by
// shape, so changing the shape also changes the values drawn for later particles.
void ParticleSimulation::ShapePoint(glm::vec3& position, glm::vec3& direction)
{
    const float radius = settings.shapeRadius;
    auto onSphere = [this]() {
        // Equal slices of a sphere's height have equal surface area, so an even z with an even
        // angle spreads directions evenly, without crowding at the poles. The max guards the root
        // against a tiny negative from rounding.
        const float z = RandomUnit() * 2.0f - 1.0f;
        const float a = RandomUnit() * glm::two_pi<float>();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return glm::vec3(r * std::cos(a), r * std::sin(a), z);
    };
    switch (settings.shape)
    {
    case EmitterShape::Point:
        position = glm::vec3(0.0f);
        direction = onSphere();
        break;
    case EmitterShape::Sphere:
        direction = onSphere();
        // Volume grows with the cube of the distance, so the cube root fills the ball evenly;
        // without it particles would crowd the centre. A draw of 0.125 lands at half the radius.
        position = direction * radius * std::cbrt(RandomUnit());
        break;
    case EmitterShape::Circle:
    {
        const float a = RandomUnit() * glm::two_pi<float>();
        direction = glm::vec3(std::cos(a), std::sin(a), 0.0f);
        // Area grows with the square of the distance, so here it is the square root: a draw of
        // 0.25 lands at half the radius.
        position = direction * radius * std::sqrt(RandomUnit());
        break;
    }
    case EmitterShape::Cone:
    {
        const float a = RandomUnit() * glm::two_pi<float>();
        const float r = std::sqrt(RandomUnit());
        // The same r sets both the distance from the axis and the tilt, so particles fan out
        // without crossing. With coneAngle 25, r = 0.5 starts halfway to the rim and leans 12.5
        // degrees.
        const float tilt = glm::radians(std::clamp(settings.coneAngle, 0.0f, 90.0f)) * r;
        position = glm::vec3(std::cos(a), std::sin(a), 0.0f) * radius * r;
        direction = glm::vec3(std::cos(a) * std::sin(tilt), std::sin(a) * std::sin(tilt), std::cos(tilt));
        break;
    }
    case EmitterShape::Box:
        // A unit cube centred on the emitter; shapeScale below gives it its size.
        position = glm::vec3(RandomUnit() - 0.5f, RandomUnit() - 0.5f, RandomUnit() - 0.5f);
        direction = glm::vec3(0.0f, 0.0f, 1.0f);
        break;
    case EmitterShape::Mesh:
    {
        const Mesh* mesh = settings.shapeMesh.get();
        // Without a whole triangle there is nothing to pick from, and areaSums_.back() further
        // down needs at least one entry. The emitter then acts like Point.
        if (mesh == nullptr || mesh->Indices().size() < 3)
        {
            position = glm::vec3(0.0f);
            direction = onSphere();
            break;
        }
        const auto& indices = mesh->Indices();
        const auto& vertices = mesh->Vertices();
        const auto& normals = mesh->Normals();
        // Running area totals are kept between spawns, since summing every triangle for each
        // particle would be slow. A different mesh or triangle count rebuilds them.
        if (areaMesh_ != mesh || areaSums_.size() != indices.size() / 3)
        {
            areaSums_.clear();
            float sum = 0.0f;
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            {
                const glm::vec3 e1 = vertices[indices[i + 1]] - vertices[indices[i]];
                const glm::vec3 e2 = vertices[indices[i + 2]] - vertices[indices[i]];
                sum += glm::length(glm::cross(e1, e2)) * 0.5f;
                areaSums_.push_back(sum);
            }
            areaMesh_ = mesh;
        }
        const float pick = RandomUnit() * areaSums_.back();
        // Finds the first total not below the pick, so large triangles are chosen in proportion to
        // their area. Areas 1 and 3 give totals 1 and 4; a pick of 2.5 selects the second
        // triangle.
        const auto triangle = static_cast<std::size_t>(
            std::lower_bound(areaSums_.begin(), areaSums_.end(), pick) - areaSums_.begin());
        const std::size_t i = std::min(triangle, areaSums_.size() - 1) * 3;
        float u = RandomUnit();
        float v = RandomUnit();
        // Two free draws cover a parallelogram. Points in its far half are folded back into the
        // triangle, which keeps the spread even: (0.8, 0.6) becomes (0.2, 0.4).
        if (u + v > 1.0f)
        {
            u = 1.0f - u;
            v = 1.0f - v;
        }
        const glm::vec3& a = vertices[indices[i]];
        const glm::vec3& b = vertices[indices[i + 1]];
        const glm::vec3& c = vertices[indices[i + 2]];
        position = a + (b - a) * u + (c - a) * v;
        if (normals.size() == vertices.size())
        {
            // Uses the same weights as the position, so the direction blends smoothly across the
            // face. The first corner takes what u and v leave over.
            direction = normals[indices[i]] * (1.0f - u - v) + normals[indices[i + 1]] * u + normals[indices[i + 2]] * v;
        }
        else
        {
            direction = glm::cross(b - a, c - a);
        }
        const float length = glm::length(direction);
        // Opposing normals or a flat triangle can give almost no length; dividing by it would
        // produce NaN, so +Z is used.
        direction = length > 1e-8f ? direction / length : glm::vec3(0.0f, 0.0f, 1.0f);
        break;
    }
    }
    // Only the position is scaled; the direction keeps its unit length, so shapeScale does not
    // affect speed.
    position *= settings.shapeScale;
}

void ParticleSimulation::Spawn(const glm::mat4& emitterToWorld)
{
    // Particles over the cap are dropped, not queued. A negative cap counts as zero.
    if (static_cast<int>(particles_.size()) >= std::max(settings.maxParticles, 0))
    {
        return;
    }
    Particle particle;
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    ShapePoint(position, direction);
    const float speed = RandomRange(settings.startSpeed);
    // World particles are placed once at birth and then ignore the emitter's movement. The 3x3
    // part leaves out translation, and normalizing again keeps the emitter's scale from changing
    // the start speed.
    if (settings.space == SimulationSpace::World)
    {
        position = glm::vec3(emitterToWorld * glm::vec4(position, 1.0f));
        direction = glm::mat3(emitterToWorld) * direction;
        const float length = glm::length(direction);
        direction = length > 1e-8f ? direction / length : direction;
    }
    particle.position = position;
    particle.velocity = direction * speed;
    // The lower limit keeps the age / lifetime division in BuildMesh away from zero.
    particle.lifetime = std::max(RandomRange(settings.startLifetime), 1e-3f);
    particle.size = RandomRange(settings.startSize);
    particle.rotation = glm::radians(RandomRange(settings.startRotation));
    particle.colour = settings.randomColour ? LerpColour(settings.startColour, settings.startColourMax, RandomUnit())
                                            : settings.startColour;
    particles_.push_back(particle);
}

void ParticleSimulation::Emit(int count, const glm::mat4& emitterToWorld)
{
    for (int i = 0; i < count; ++i)
    {
        Spawn(emitterToWorld);
    }
}

void ParticleSimulation::Simulate(float dt, const glm::mat4& emitterToWorld)
{
    if (dt > 0.0f)
    {
        Advance(dt, emitterToWorld);
    }
}

void ParticleSimulation::Advance(float dt, const glm::mat4& emitterToWorld)
{
    // Move and age what is alive first, so particles born this step start at their spawn point.
    const bool local = settings.space == SimulationSpace::Local;
    // Gravity is defined in world space. For local particles it is turned into emitter space, so
    // they still fall along world -Y when the emitter is rotated.
    glm::vec3 gravity(0.0f, -Gravity * settings.gravityModifier, 0.0f);
    glm::mat3 toWorld(1.0f);
    glm::mat3 toLocal(1.0f);
    if (local)
    {
        toWorld = glm::mat3(emitterToWorld);
        toLocal = glm::inverse(toWorld);
        gravity = toLocal * gravity;
    }
    // Drag is a linear share per step: drag 2 with dt 0.1 keeps 0.8 of the velocity. A step of 1
    // second would give -1 and reverse the motion, hence the limit at 0.
    const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    for (Particle& p : particles_)
    {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        for (const ParticlePlane& plane : settings.collisionPlanes)
        {
            // Planes are given in world space, so local particles are converted for the test and
            // back afterwards. Planes are handled in order, each seeing the position and velocity
            // left by the one before.
            const glm::vec3 world = local ? glm::vec3(emitterToWorld * glm::vec4(p.position, 1.0f)) : p.position;
            const glm::vec3 n = glm::normalize(plane.normal);
            const float distance = glm::dot(world - plane.point, n);
            if (distance >= 0.0f)
            {
                continue;
            }
            glm::vec3 velocity = local ? toWorld * p.velocity : p.velocity;
            const float along = glm::dot(velocity, n);
            // Only motion into the plane is reflected, so a particle already leaving is not turned
            // back. With bounce 0.5 and along -4, 6 is added along the normal and it leaves at 2.
            if (along < 0.0f)
            {
                velocity -= (1.0f + settings.bounce) * along * n;
            }
            const glm::vec3 back = world - distance * n;
            p.position = local ? glm::vec3(glm::inverse(emitterToWorld) * glm::vec4(back, 1.0f)) : back;
            p.velocity = local ? toLocal * velocity : velocity;
        }
    }
    // Expired particles go before emission, so their places under maxParticles are free for this
    // step's newcomers.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // A stopped system gets this far, so its remaining particles still move and age.
    if (!playing_)
    {
        return;
    }
    if (delayLeft_ > 0.0f)
    {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f)
        {
            return;
        }
        // Only the time left after the delay counts for emission: with 0.1 left and a step of
        // 0.25, 0.15 is emitted.
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    const float duration = std::max(settings.duration, 1e-3f);
    float remaining = dt;
    // A step may cross the end of the duration: bursts of the next loop fire in the same step.
    while (remaining > 0.0f && playing_)
    {
        // Cuts the step at the end of the duration. With duration 5, time 4.9 and 0.3 remaining,
        // 0.1 finishes this loop and 0.2 starts the next.
        const float step = std::min(remaining, duration - time_);
        emissionDebt_ += std::max(settings.emissionRate, 0.0f) * step;
        // The fraction is carried over, so low rates still emit at short steps. Rate 10 over 0.25
        // seconds gives 2.5: two particles now, 0.5 kept.
        const int count = static_cast<int>(emissionDebt_);
        emissionDebt_ -= static_cast<float>(count);
        Emit(count, emitterToWorld);
        time_ += step;
        remaining -= step;
        // Bursts added after Play have no flag yet and wait until the next loop resizes
        // burstsDone_.
        for (std::size_t b = 0; b < settings.bursts.size() && b < burstsDone_.size(); ++b)
        {
            if (!burstsDone_[b] && settings.bursts[b].time <= time_)
            {
                burstsDone_[b] = true;
                Emit(settings.bursts[b].count, emitterToWorld);
            }
        }
        // The tolerance absorbs rounding in the summed steps, which could otherwise leave a sliver
        // of duration.
        if (time_ >= duration - 1e-6f)
        {
            if (settings.looping)
            {
                time_ = 0.0f;
                burstsDone_.assign(settings.bursts.size(), false);
            }
            else
            {
                playing_ = false;
            }
        }
    }
}

void ParticleSimulation::BuildMesh(Mesh& out, const glm::mat4& emitterToWorld, const glm::vec3& cameraRight,
                                   const glm::vec3& cameraUp, const Mesh* particleMesh) const
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Colour> colours;
    std::vector<std::uint32_t> indices;
    const bool local = settings.space == SimulationSpace::Local;
    const glm::vec3 facing = glm::normalize(glm::cross(cameraRight, cameraUp));
    const std::size_t perParticle = particleMesh != nullptr ? particleMesh->Vertices().size() : 4;
    positions.reserve(particles_.size() * perParticle);
    for (const Particle& p : particles_)
    {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const Colour colour =
            p.colour * LerpColour(settings.colourOverLifetimeStart, settings.colourOverLifetimeEnd, t);
        // The multiplier runs linearly over life: size 2 going from 1 to 0 is 1.5 at a quarter of
        // the lifetime.
        const float size =
            p.size * (settings.sizeOverLifetimeStart + (settings.sizeOverLifetimeEnd - settings.sizeOverLifetimeStart) * t);
        const glm::vec3 centre = local ? glm::vec3(emitterToWorld * glm::vec4(p.position, 1.0f)) : p.position;
        // Taken before this particle's vertices are added, so its indices point at its own block.
        const auto base = static_cast<std::uint32_t>(positions.size());
        if (particleMesh != nullptr)
        {
            const float c = std::cos(p.rotation);
            const float s = std::sin(p.rotation);
            const auto& vertices = particleMesh->Vertices();
            const auto& meshNormals = particleMesh->Normals();
            const auto& meshUvs = particleMesh->Uvs();
            for (std::size_t i = 0; i < vertices.size(); ++i)
            {
                const glm::vec3 v = vertices[i];
                // Mesh copies turn about their own Z axis; the camera vectors and the emitter's
                // rotation do not affect them.
                const glm::vec3 turned(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
                positions.push_back(centre + turned * size);
                // Missing normals and uvs get defaults, so all vertex arrays stay the same length.
                const glm::vec3 n = i < meshNormals.size() ? meshNormals[i] : glm::vec3(0, 0, 1);
                normals.emplace_back(n.x * c - n.y * s, n.x * s + n.y * c, n.z);
                uvs.push_back(i < meshUvs.size() ? meshUvs[i] : glm::vec2(0.0f));
                colours.push_back(colour);
            }
            for (std::uint32_t index : particleMesh->Indices())
            {
                indices.push_back(base + index);
            }
            continue;
        }
        const float half = size * 0.5f;
        const float c = std::cos(p.rotation);
        const float s = std::sin(p.rotation);
        // Turning both axes within the camera plane spins the quad while it keeps facing the
        // viewer.
        const glm::vec3 right = (cameraRight * c + cameraUp * s) * half;
        const glm::vec3 up = (cameraUp * c - cameraRight * s) * half;
        positions.insert(positions.end(), {centre - right - up, centre + right - up, centre + right + up, centre - right + up});
        normals.insert(normals.end(), 4, facing);
        uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        colours.insert(colours.end(), 4, colour);
        // Two triangles share the diagonal from the first to the third corner; with base 4 they
        // are 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    out.SetVertices(std::move(positions));
    out.SetNormals(std::move(normals));
    out.SetUvs(std::move(uvs));
    out.SetColours(std::move(colours));
    out.SetSubMeshCount(1);
    out.SetIndices(std::move(indices));
}

} // namespace engine
