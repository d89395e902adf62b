/*
 * Dresses a set of particle systems in the mesh and colour of a broken prop.
 */
#include "presentation/GamePropBreakEff.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

void GamePropBreakEff::SetValue(const std::shared_ptr<engine::Mesh>& mesh, const engine::Colour& color)
{
    // Handles that no longer resolve are skipped. The shape type is set along with shapeMesh so
    // that the emitter uses that mesh.
    for (const engine::Handle<engine::ParticleSystem>& handle : allparsys)
    {
        if (engine::ParticleSystem* system = handle.Get())
        {
            system->particleMesh = mesh;
            system->Settings().shape = engine::EmitterShape::Mesh;
            system->Settings().shapeMesh = mesh;
            system->SetStartColour(color);
        }
    }
}

void RegisterGamePropBreakEff()
{
    engine::TypeRegistry::Register<GamePropBreakEff>("GamePropBreakEff").Field("allparsys", &GamePropBreakEff::allparsys);
}
