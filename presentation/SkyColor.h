#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine
{
class Animator;
class ParticleSystem;
} // namespace engine

// Listens to the scene recolouring for the life of the scene; the sky keeps its own colours.
class SkyColor : public engine::Component
{
public:
    engine::Handle<engine::ParticleSystem> effect_sky;
    std::vector<engine::Colour> skycolor;
    engine::Handle<engine::Animator> animator_cloud;
    int lastOldColor = -1;
    int lastCurIdx = -1;

    void OnStart() override;
    void UpdateColor(int old, int cur, float progress);

private:
    engine::Connection connection_;
};

void RegisterSkyColor();
