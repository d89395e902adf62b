#pragma once

namespace engine
{

// Registers the Animator with the TypeRegistry, for templates and clones.
void RegisterAnimTypes();

} // namespace engine
