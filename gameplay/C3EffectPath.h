#pragma once

#include "engine/scene/Component.h"

namespace engine
{
class ParticleSystem;
}

// A route point's path particle, which fades its start colour out over a second and then hides.
class C3EffectPath : public engine::Component
{
public:
    void OnEnable() override;
    void OnDisable() override;
    void CloseParticle();

private:
    engine::Routine Fade();
    engine::ParticleSystem* Particle();

    engine::Handle<engine::ParticleSystem> _particle;
};

void RegisterC3EffectPath();
