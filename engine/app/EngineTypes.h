#pragma once

namespace engine
{

// Registers every engine component type with the TypeRegistry (render, physics, UI, ... each add
// their register call in EngineTypes.cpp). Safe to call more than once.
void RegisterEngineTypes();

} // namespace engine
