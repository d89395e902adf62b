#include "engine/app/EngineTypes.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/ui/UIRegistration.h"
#include "engine/render/RenderSystem.h"

namespace engine
{

void RegisterEngineTypes()
{
    // Engine modules add their register calls here.
    RegisterPhysicsTypes();
    RegisterAnimTypes();
    RegisterUITypes();
    RenderSystem::RegisterTypes();
}

} // namespace engine
