/*
 * Turns a broken arc into a burst of shards that takes the arc's mesh, material and piece count.
 * Registering the type also installs a hook on ArcItem, and this hook is the way in: it finds the
 * burst component on the effect object, collects the boundary planes and passes everything to
 * SetValue. SetValue spreads the shards over the available particle systems and tints the optional
 * glow to match the glass.
 */
#include "presentation/GameArcBreakEff.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/ArcItem.h"
#include "gameplay/NewCircleControl.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

GameArcBreakEff::Split GameArcBreakEff::SplitShards(int maxCount)
{
    Split split;
    if (maxCount <= 0)
    {
        return split;
    }
    // Small bursts use systems of four, rounded up: 10 shards need (10 + 3) / 4 = 3 systems, and
    // 39 need 10.
    if (maxCount < 40)
    {
        split.per = 4.0f;
        split.count = (maxCount + 3) / 4;
        return split;
    }
    // Ten systems share a large burst; dividing by the float share could round up to eleven.
    split.per = static_cast<float>(maxCount) / 10.0f;
    split.count = 10;
    return split;
}

void GameArcBreakEff::SetValue(const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& color,
                               int maxCount, const std::vector<engine::Transform*>& allboundry, glm::vec3 psize)
{
    const Split split = SplitShards(maxCount);
    // The template may hold fewer systems than the split asks for, and the burst is then smaller.
    // An empty slot still counts as one of the used ones.
    const int used = std::min(split.count, static_cast<int>(allparsys.size()));
    for (int k = 0; k < static_cast<int>(allparsys.size()); ++k)
    {
        engine::ParticleSystem* system = allparsys[static_cast<std::size_t>(k)].Get();
        if (system == nullptr)
        {
            continue;
        }
        // Setting both states matters when the effect is used again, as a larger burst must wake
        // systems that a smaller one hid.
        system->GetObject()->SetActive(k < used);
        if (k >= used)
        {
            continue;
        }
        engine::ParticleSettings& settings = system->Settings();
        settings.shape = engine::EmitterShape::Mesh;
        settings.shapeMesh = mesh;
        settings.shapeScale = psize * shapeScaleRate;
        // The fraction is cut off here: 57 shards give a share of 5.7, so each of the ten systems
        // holds 5.
        system->SetMaxParticles(static_cast<int>(split.per));
        system->SetSharedMaterial(color);
        // These are borrowed pointers to the walls' transforms; the burst does not own them.
        system->collisionPlanes = allboundry;
    }
    if (engine::ParticleSystem* glow = flash.Get())
    {
        engine::ParticleSettings& settings = glow->Settings();
        settings.shape = engine::EmitterShape::Mesh;
        settings.shapeMesh = mesh;
        settings.shapeScale = psize * shapeScaleRate;
        // GlassColour returns an opaque colour, so the glow's own alpha is saved first and put
        // back afterwards.
        const float alpha = settings.startColour.a;
        settings.startColour = GlassColour(color.get());
        settings.startColour.a = alpha;
    }
}

glm::vec4 GameArcBreakEff::GlassColour(const engine::Material* material)
{
    // White remains the result for a null material or one with neither property.
    glm::vec4 colour(1.0f);
    if (material != nullptr)
    {
        if (material->HasProperty("_ColorGlass"))
        {
            colour = material->GetColor("_ColorGlass");
        }
        else if (material->HasProperty("_Color"))
        {
            colour = material->GetColor("_Color");
        }
    }
    colour.a = 1.0f;
    return colour;
}

std::vector<engine::Transform*> GameArcBreakEff::FieldPlanes()
{
    std::vector<engine::Transform*> planes;
    if (NewCircleControl::HasInstance())
    {
        std::vector<engine::Transform*> walls;
        glm::vec3 centre(0.0f);
        for (const engine::ObjectRef& wall : NewCircleControl::instance().allBoundryPanel)
        {
            if (engine::SceneObject* object = wall.Get())
            {
                walls.push_back(&object->GetTransform());
                centre += object->GetTransform().Position();
            }
        }
        // The middle is the average position of the walls found, so it needs a full pass before
        // any wall can be judged. The lower limit of 1 avoids dividing by zero when there are
        // none.
        centre /= static_cast<float>(std::max<std::size_t>(walls.size(), 1));
        // A plane keeps shards on its up side; one with the field behind it would pull every shard
        // onto itself, so only walls that face the middle of the field bound the burst.
        for (engine::Transform* wall : walls)
        {
            // With the middle at x 0, a wall at x -5 whose up is +x gives 5 and is kept; with up
            // -x it gives -5 and is dropped.
            if (glm::dot(centre - wall->Position(), wall->Up()) > 0.0f)
            {
                planes.push_back(wall);
            }
        }
    }
    return planes;
}

void GameArcBreakEff::InstallBreakHooks()
{
    // The lambda captures nothing, so it depends on no particular effect object and can serve
    // every break.
    ArcItem::startArcBreak = [](const ArcItem::ArcBreakStart& start) {
        GameArcBreakEff* burst = start.effect != nullptr ? start.effect->GetComponent<GameArcBreakEff>() : nullptr;
        if (burst == nullptr || start.arc == nullptr)
        {
            return;
        }
        const std::vector<engine::Transform*> planes = FieldPlanes();
        engine::SceneObject* parent = start.effect->Parent();
        // An effect without a parent counts as unscaled, which leaves shapeScaleRate as the whole
        // emitter scale.
        const glm::vec3 scale = parent != nullptr ? parent->GetTransform().LocalScale() : glm::vec3(1.0f);
        burst->SetValue(start.arc->selfmesh(), start.material, start.pieces, planes, scale);
    };
}

void RegisterGameArcBreakEff()
{
    engine::TypeRegistry::Register<GameArcBreakEff>("GameArcBreakEff")
        .Field("allparsys", &GameArcBreakEff::allparsys)
        .Field("subParsys", &GameArcBreakEff::subParsys)
        .Field("flash", &GameArcBreakEff::flash)
        .Field("shapeScaleRate", &GameArcBreakEff::shapeScaleRate);
    GameArcBreakEff::InstallBreakHooks();
}
