#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine
{
class Material;
class Mesh;
class ParticleSystem;
class Transform;
} // namespace engine

// The shard burst of a broken arc: particle systems emitting from the arc's mesh in the arc's glass,
// bouncing inside the field's boundary planes. Clones of the level controller's break template.
class GameArcBreakEff : public engine::Component
{
public:
    // The shard systems; SetValue shows as many as the arc's size needs and hides the rest.
    std::vector<engine::Handle<engine::ParticleSystem>> allparsys;
    // Not used.
    std::vector<engine::Handle<engine::ParticleSystem>> subParsys;
    // A soft glow along the arc in its glass colour; optional.
    engine::Handle<engine::ParticleSystem> flash;
    // Emitter shape scale per unit of the parent's scale. The shipped template emits in the arc's own
    // space, where the arc mesh needs no scaling.
    float shapeScaleRate = 160.0f;

    // Shards per system and how many systems a burst of maxCount shards uses.
    struct Split
    {
        float per = 4.0f;
        int count = 0;
    };
    static Split SplitShards(int maxCount);
    // The colour a glass material shows: its glass tint, else its colour, else white; opaque.
    static glm::vec4 GlassColour(const engine::Material* material);

    void SetValue(const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& color,
                  int maxCount, const std::vector<engine::Transform*>& allboundry, glm::vec3 psize);

    // The field's walls that face its middle: the planes a burst bounces off.
    static std::vector<engine::Transform*> FieldPlanes();
    // Installs how the field's arc breaks start this effect.
    static void InstallBreakHooks();
};

void RegisterGameArcBreakEff();
