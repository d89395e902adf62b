#include "engine/app/EngineTypes.h"

namespace engine
{

void RegisterEngineTypes()
{
    // Engine modules add their register calls here.
}

} // namespace engine
