#pragma once

#include "engine/core/TypeRegistry.h"

#include <string_view>

namespace engine
{
class Component;
}

// Finds components of the interface and the props by their registered type name, so the field can ask
// them without depending on them; nothing is found while they are not in the scene.
class FieldLookup
{
public:
    // The first component of that type in the scene, inactive ones included; null when none.
    static engine::Component* Find(std::string_view typeName);
    // Whether such a component is on an active object (a panel that is open).
    static bool IsOpen(std::string_view typeName);
    // Calls a registered method on the first such component; false when there is none.
    static bool Call(std::string_view typeName, std::string_view method, const engine::MethodArg& arg = {});
};
