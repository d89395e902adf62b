#pragma once

namespace engine
{

// Registers the interface component types with the TypeRegistry (RegisterEngineTypes calls it).
void RegisterUITypes();

} // namespace engine
