/*
 * Destroys the owning object through one shared method, reached either by a timer set at start or
 * by disabling, whichever comes first.
 */
#include "presentation/ParticleDestroySelf.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

void ParticleDestroySelf::OnStart()
{
    // The method is given by name, matching the name registered below; keep the two equal when
    // renaming.
    Invoke("DestroySelf", time);
}

void ParticleDestroySelf::OnDisable()
{
    DestroySelf();
}

void ParticleDestroySelf::DestroySelf()
{
    // Both object and component are tested: if this component is already destroyed, the object is
    // left alone.
    engine::SceneObject* object = GetObject();
    // Destroying disables, which comes back here.
    if (object == nullptr || object->IsDestroyed() || IsDestroyed())
    {
        return;
    }
    object->GetScene().Destroy(object);
}

void RegisterParticleDestroySelf()
{
    engine::TypeRegistry::Register<ParticleDestroySelf>("ParticleDestroySelf")
        .Field("time", &ParticleDestroySelf::time)
        .Method("DestroySelf", &ParticleDestroySelf::DestroySelf);
}
