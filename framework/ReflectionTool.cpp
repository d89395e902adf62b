/*
 * Makes the marker component known to the type registry by name.
 */
#include "framework/ReflectionTool.h"

#include "engine/core/TypeRegistry.h"

void RegisterReflectionTool()
{
    engine::TypeRegistry::Register<ReflectionTool>("ReflectionTool");
}
