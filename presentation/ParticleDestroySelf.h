#pragma once

#include "engine/scene/Component.h"

// Removes its object a while after it starts, or at once when it is disabled before that.
class ParticleDestroySelf : public engine::Component
{
public:
    float time = 1.0f;

    void OnStart() override;
    void OnDisable() override;
    void DestroySelf();
};

void RegisterParticleDestroySelf();
