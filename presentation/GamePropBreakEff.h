#pragma once

#include "engine/core/Handle.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine
{
class Mesh;
class ParticleSystem;
} // namespace engine

// Particles of a broken prop: every system emits copies of the prop's mesh from its shape.
class GamePropBreakEff : public engine::Component
{
public:
    std::vector<engine::Handle<engine::ParticleSystem>> allparsys;

    void SetValue(const std::shared_ptr<engine::Mesh>& mesh, const engine::Colour& color);
};

void RegisterGamePropBreakEff();
