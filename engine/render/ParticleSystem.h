#pragma once

#include "engine/render/ParticleSimulation.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine
{

class Transform;

// A particle system on a scene object: a ParticleSimulation moved by the object's transform, stepped
// every frame with the game clock (or real time), drawn with its first material ("Ringshot/Particle"
// when it has none). Play, Stop and Clear reach the systems on child objects too unless told not to.
class ParticleSystem : public Renderer
{
public:
    ParticleSystem();

    ParticleSettings& Settings() { return simulation_.settings; }
    const ParticleSettings& Settings() const { return simulation_.settings; }
    const ParticleSimulation& Simulation() const { return simulation_; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emitting or with live particles.
    bool IsPlaying() const { return simulation_.IsPlaying(); }
    bool IsEmitting() const { return simulation_.IsEmitting(); }
    int ParticleCount() const { return simulation_.ParticleCount(); }
    void Emit(int count);
    // Play, Stop and Clear with the children, for animation events and buttons that call by name.
    void PlayAll() { Play(true); }
    void StopAll() { Stop(true); }
    void ClearAll() { Clear(true); }
    // Steps the simulation now by dt seconds (tests, tools, fast-forward).
    void Simulate(float dt);

    void SetStartColour(const Colour& colour) { simulation_.settings.startColour = colour; }
    void SetStartSize(float size) { simulation_.settings.startSize = {size, size}; }
    void SetMaxParticles(int count) { simulation_.settings.maxParticles = count; }

    bool playOnAwake = true;
    bool useUnscaledTime = false;
    // Each plane's transform: its position is on the plane, its up (+Y) the side particles stay on.
    std::vector<Transform*> collisionPlanes;
    // Drawn per particle instead of a camera-facing quad.
    std::shared_ptr<Mesh> particleMesh;

    void OnStart() override;
    void Update() override;
    void Submit(const CameraView& view, std::vector<DrawItem>& out) override;

    static void RegisterType();

private:
    void Each(bool withChildren, void (*action)(ParticleSystem&));
    void RefreshPlanes();

    ParticleSimulation simulation_;
    Mesh mesh_;
    std::shared_ptr<Material> defaultMaterial_;
    bool started_ = false;
};

} // namespace engine
