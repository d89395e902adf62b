#pragma once

namespace engine
{

// Registers Rigidbody and the colliders with the TypeRegistry, for templates and clones.
void RegisterPhysicsTypes();

} // namespace engine
