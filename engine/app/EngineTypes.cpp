#include "engine/app/EngineTypes.h"

#include "engine/physics/PhysicsRegistration.h"

namespace engine
{

void RegisterEngineTypes()
{
    // Engine modules add their register calls here.
    RegisterPhysicsTypes();
}

} // namespace engine
