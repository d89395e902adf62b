/*
 * Shows a path particle at full alpha on enable, and on CloseParticle runs a one-second fade that
 * ends by deactivating the object. Enabling the object again restores the alpha.
 */
#include "gameplay/C3EffectPath.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Clock.h"

#include <algorithm>

engine::ParticleSystem* C3EffectPath::Particle()
{
    if (_particle.IsNull())
    {
        _particle = GetComponentInChildren<engine::ParticleSystem>(true);
    }
    return _particle.Get();
}

void C3EffectPath::OnEnable()
{
    if (engine::ParticleSystem* particle = Particle())
    {
        particle->SetStartColour(engine::Colour(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

void C3EffectPath::OnDisable()
{
    StopRoutine("Fade");
}

void C3EffectPath::CloseParticle()
{
    // Ends a fade already under way, so two routines never write the alpha in turn; the new one
    // starts again from 1.
    StopRoutine("Fade");
    StartRoutine(Fade(), "Fade");
}

engine::Routine C3EffectPath::Fade()
{
    float elapsed = 0.0f;
    while (elapsed < 1.0f)
    {
        if (engine::ParticleSystem* particle = Particle())
        {
            // Alpha is one minus the elapsed seconds: after 0.25 s it is 0.75.
            particle->SetStartColour(engine::Colour(1.0f, 1.0f, 1.0f, 1.0f - std::min(elapsed, 1.0f)));
        }
        co_await engine::NextFrame{};
        elapsed += engine::Clock::DeltaTime();
    }
    gameObject()->SetActive(false);
}

void RegisterC3EffectPath()
{
    engine::TypeRegistry::Register<C3EffectPath>("C3EffectPath").Method("CloseParticle", &C3EffectPath::CloseParticle);
}
