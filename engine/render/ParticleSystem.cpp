/*
 * Puts a ParticleSimulation on a scene object. Play or OnStart starts it, Update steps it through
 * Simulate with the chosen clock, and Submit rebuilds the mesh for the given view and adds one
 * draw. The simulation knows nothing of transforms, so this class hands it the object's matrix on
 * each call and copies the collision planes in before each step. RegisterType exposes the settings
 * by name, with JSON readers and writers for those that need conversion.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/NestedField.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"

#include <nlohmann/json.hpp>

namespace engine
{

ParticleSystem::ParticleSystem()
{
    mesh_.SetName("particles");
    // Submit replaces the contents of this mesh each time there are particles to draw.
    mesh_.MarkDynamic();
    // Each system has its own stream, derived from the game seed without drawing from the game's
    // generator, so adding an effect does not change what the game rolls.
    static std::uint64_t made = 0;
    // The counter is raised before use, so systems made under the same game seed get different
    // seeds. The + 1 keeps game seed 0 from cancelling the first term. Streams depend on
    // construction order: the same seed and order give the same effects. Overflow simply wraps, as
    // the arithmetic is unsigned.
    simulation_.Seed((Random::CurrentSeed() + 1) * 0x9E3779B97F4A7C15ull + ++made * 0xBF58476D1CE4E5B9ull);
}

// Runs the action on this system alone, or on those found by the search from its object. In the
// second case this system is reached only through that search, not separately. The action is a
// plain function pointer, so lambdas passed here cannot capture anything.
void ParticleSystem::Each(bool withChildren, void (*action)(ParticleSystem&))
{
    if (!withChildren || GetObject() == nullptr)
    {
        action(*this);
        return;
    }
    for (ParticleSystem* system : GetObject()->GetComponentsInChildren<ParticleSystem>(true))
    {
        action(*system);
    }
}

void ParticleSystem::Play(bool withChildren)
{
    Each(withChildren, [](ParticleSystem& system) {
        // Marks each system reached, so a later OnStart does not start it again: one that was
        // played and then stopped before OnStart stays stopped.
        system.started_ = true;
        // Every system starts from its own transform, not from that of the system Play was called
        // on.
        system.simulation_.Play(system.GetTransform().LocalToWorld());
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear)
{
    // The flag cannot be captured by the lambda, because Each takes a function pointer, so each
    // value has its own.
    if (clear)
    {
        Each(withChildren, [](ParticleSystem& system) { system.simulation_.Stop(true); });
    }
    else
    {
        Each(withChildren, [](ParticleSystem& system) { system.simulation_.Stop(false); });
    }
}

void ParticleSystem::Clear(bool withChildren)
{
    Each(withChildren, [](ParticleSystem& system) { system.simulation_.Clear(); });
}

// Acts on this system only, without children, and works whether or not it is playing.
void ParticleSystem::Emit(int count)
{
    simulation_.Emit(count, GetTransform().LocalToWorld());
}

void ParticleSystem::Simulate(float dt)
{
    // Plane transforms may have moved since the last step, so their current position and up vector
    // are copied first. Update comes through here too, so manual steps and frame steps see the
    // same collisions.
    RefreshPlanes();
    simulation_.Simulate(dt, GetTransform().LocalToWorld());
}

void ParticleSystem::OnStart()
{
    // An earlier Play call takes precedence over playOnAwake. Children are not started from here;
    // each system decides in its own OnStart.
    if (playOnAwake && !started_)
    {
        started_ = true;
        simulation_.Play(GetTransform().LocalToWorld());
    }
}

void ParticleSystem::RefreshPlanes()
{
    auto& planes = simulation_.settings.collisionPlanes;
    // The list in the settings is rebuilt from the transforms, so planes written there directly
    // last only until the next Simulate. Add a transform to collisionPlanes instead.
    planes.clear();
    for (Transform* transform : collisionPlanes)
    {
        // Empty entries and transforms of destroyed objects are skipped, so the remaining planes
        // keep working.
        if (transform != nullptr && !transform->GetObject().IsDestroyed())
        {
            planes.push_back({transform->Position(), transform->Up()});
        }
    }
}

void ParticleSystem::Update()
{
    Simulate(useUnscaledTime ? Clock::UnscaledDeltaTime() : Clock::DeltaTime());
}

void ParticleSystem::Submit(const CameraView& view, std::vector<DrawItem>& out)
{
    // With no particles there is no draw, and neither the mesh nor the default material is
    // touched.
    if (simulation_.ParticleCount() == 0)
    {
        return;
    }
    const Material* material = GetSharedMaterial().get();
    if (material == nullptr)
    {
        // Made on first need and reused. It is kept apart from the renderer's own material, which
        // is asked for again on every Submit, so one assigned later takes over.
        if (!defaultMaterial_)
        {
            defaultMaterial_ = std::make_shared<Material>("Ringshot/Particle");
        }
        material = defaultMaterial_.get();
    }
    const glm::mat4& emitter = GetTransform().LocalToWorld();
    // Quads are turned towards this view's camera, so the mesh is built again on each call and not
    // once per frame step.
    simulation_.BuildMesh(mesh_, emitter, view.right, view.up, particleMesh.get());
    // The vertices are already in world space, hence the identity matrix; passing the emitter's
    // matrix would apply it twice. The last argument is the emitter's position, even when
    // world-space particles have drifted away from it.
    AddDraw(view, out, mesh_, 0, *material, glm::mat4(1.0f), glm::vec3(emitter[3]));
}

// Registers the fields in three ways: direct members by pointer, meshes and bursts with their own
// JSON reader and writer, and plain settings through accessors. A reader returns false for a value
// of the wrong type and leaves the setting as it was.
void ParticleSystem::RegisterType()
{
    auto builder = TypeRegistry::Register<ParticleSystem>("ParticleSystem");
    builder.Base<Renderer>()
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("collisionPlanes", &ParticleSystem::collisionPlanes)
        .Field("particleMesh", FieldKind::String,
               [](ParticleSystem& system, const nlohmann::json& value, const ReferenceContext&) {
                   // Null means no mesh, matching what the writer gives for an empty pointer, so a
                   // system without a mesh survives a round trip.
                   if (value.is_null())
                   {
                       system.particleMesh.reset();
                       return true;
                   }
                   if (!value.is_string())
                   {
                       return false;
                   }
                   // The mesh is stored by its library name, not its geometry, and looked up again
                   // on reading.
                   system.particleMesh = MeshLibrary::Find(value.get<std::string>());
                   return true;
               },
               [](const ParticleSystem& system, const ReferenceContext&) {
                   return system.particleMesh ? nlohmann::json(MeshLibrary::NameOf(system.particleMesh)) : nlohmann::json();
               })
        .Field("shapeMesh", FieldKind::String,
               [](ParticleSystem& system, const nlohmann::json& value, const ReferenceContext&) {
                   if (value.is_null())
                   {
                       system.Settings().shapeMesh.reset();
                       return true;
                   }
                   if (!value.is_string())
                   {
                       return false;
                   }
                   system.Settings().shapeMesh = MeshLibrary::Find(value.get<std::string>());
                   return true;
               },
               [](const ParticleSystem& system, const ReferenceContext&) {
                   // The setting holds a pointer to a const Mesh. The const is cast away only for
                   // the name lookup; nothing here changes the mesh.
                   auto mesh = std::const_pointer_cast<Mesh>(system.Settings().shapeMesh);
                   return mesh ? nlohmann::json(MeshLibrary::NameOf(mesh)) : nlohmann::json();
               })
        .Field("bursts", FieldKind::List,
               [](ParticleSystem& system, const nlohmann::json& value, const ReferenceContext&) {
                   if (!value.is_array())
                   {
                       return false;
                   }
                   // Collected in a local list first, so one bad entry rejects the whole value and
                   // the old bursts remain.
                   std::vector<ParticleBurst> bursts;
                   for (const auto& item : value)
                   {
                       // Each entry is a [time, count] pair: [[0, 30], [1.5, 10]] means 30
                       // particles at the start and 10 after 1.5 seconds.
                       if (!item.is_array() || item.size() != 2 || !item[0].is_number() || !item[1].is_number())
                       {
                           return false;
                       }
                       // A fractional count is cut to a whole number, so 10.7 becomes 10.
                       bursts.push_back({item[0].get<float>(), item[1].get<int>()});
                   }
                   system.Settings().bursts = std::move(bursts);
                   return true;
               },
               [](const ParticleSystem& system, const ReferenceContext&) {
                   nlohmann::json list = nlohmann::json::array();
                   for (const ParticleBurst& burst : system.Settings().bursts)
                   {
                       // Time comes first, in the order the reader expects; both sides must change
                       // together.
                       list.push_back(nlohmann::json::array({burst.time, burst.count}));
                   }
                   return list;
               });
    // These values sit inside the simulation's settings, where a pointer to a ParticleSystem
    // member cannot reach, so each accessor returns a reference into them. The reference must lead
    // to the live setting; a copy would lose what is written.
    detail::NestedField<ParticleSystem, float>(builder, "duration", [](ParticleSystem& c) -> float& { return c.Settings().duration; });
    detail::NestedField<ParticleSystem, bool>(builder, "looping", [](ParticleSystem& c) -> bool& { return c.Settings().looping; });
    detail::NestedField<ParticleSystem, bool>(builder, "prewarm", [](ParticleSystem& c) -> bool& { return c.Settings().prewarm; });
    detail::NestedField<ParticleSystem, float>(builder, "startDelay", [](ParticleSystem& c) -> float& { return c.Settings().startDelay; });
    detail::NestedField<ParticleSystem, glm::vec2>(builder, "startLifetime", [](ParticleSystem& c) -> glm::vec2& { return c.Settings().startLifetime; });
    detail::NestedField<ParticleSystem, glm::vec2>(builder, "startSpeed", [](ParticleSystem& c) -> glm::vec2& { return c.Settings().startSpeed; });
    detail::NestedField<ParticleSystem, glm::vec2>(builder, "startSize", [](ParticleSystem& c) -> glm::vec2& { return c.Settings().startSize; });
    detail::NestedField<ParticleSystem, glm::vec2>(builder, "startRotation", [](ParticleSystem& c) -> glm::vec2& { return c.Settings().startRotation; });
    detail::NestedField<ParticleSystem, glm::vec4>(builder, "startColour", [](ParticleSystem& c) -> glm::vec4& { return c.Settings().startColour; });
    detail::NestedField<ParticleSystem, glm::vec4>(builder, "startColourMax", [](ParticleSystem& c) -> glm::vec4& { return c.Settings().startColourMax; });
    detail::NestedField<ParticleSystem, bool>(builder, "randomColour", [](ParticleSystem& c) -> bool& { return c.Settings().randomColour; });
    detail::NestedField<ParticleSystem, float>(builder, "gravityModifier", [](ParticleSystem& c) -> float& { return c.Settings().gravityModifier; });
    detail::NestedField<ParticleSystem, float>(builder, "drag", [](ParticleSystem& c) -> float& { return c.Settings().drag; });
    detail::NestedField<ParticleSystem, SimulationSpace>(builder, "space", [](ParticleSystem& c) -> SimulationSpace& { return c.Settings().space; });
    detail::NestedField<ParticleSystem, int>(builder, "maxParticles", [](ParticleSystem& c) -> int& { return c.Settings().maxParticles; });
    detail::NestedField<ParticleSystem, float>(builder, "emissionRate", [](ParticleSystem& c) -> float& { return c.Settings().emissionRate; });
    detail::NestedField<ParticleSystem, EmitterShape>(builder, "shape", [](ParticleSystem& c) -> EmitterShape& { return c.Settings().shape; });
    detail::NestedField<ParticleSystem, float>(builder, "shapeRadius", [](ParticleSystem& c) -> float& { return c.Settings().shapeRadius; });
    detail::NestedField<ParticleSystem, float>(builder, "coneAngle", [](ParticleSystem& c) -> float& { return c.Settings().coneAngle; });
    detail::NestedField<ParticleSystem, glm::vec3>(builder, "shapeScale", [](ParticleSystem& c) -> glm::vec3& { return c.Settings().shapeScale; });
    detail::NestedField<ParticleSystem, glm::vec4>(builder, "colourOverLifetimeStart", [](ParticleSystem& c) -> glm::vec4& { return c.Settings().colourOverLifetimeStart; });
    detail::NestedField<ParticleSystem, glm::vec4>(builder, "colourOverLifetimeEnd", [](ParticleSystem& c) -> glm::vec4& { return c.Settings().colourOverLifetimeEnd; });
    detail::NestedField<ParticleSystem, float>(builder, "sizeOverLifetimeStart", [](ParticleSystem& c) -> float& { return c.Settings().sizeOverLifetimeStart; });
    detail::NestedField<ParticleSystem, float>(builder, "sizeOverLifetimeEnd", [](ParticleSystem& c) -> float& { return c.Settings().sizeOverLifetimeEnd; });
    detail::NestedField<ParticleSystem, float>(builder, "bounce", [](ParticleSystem& c) -> float& { return c.Settings().bounce; });
    // The registered forms take no arguments, since default arguments are lost through a member
    // pointer. Stop by name therefore includes the children and lets live particles play out;
    // Clear removes them.
    builder.Method("Play", &ParticleSystem::PlayAll).Method("Stop", &ParticleSystem::StopAll).Method("Clear", &ParticleSystem::ClearAll);
}

} // namespace engine
