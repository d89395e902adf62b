#pragma once

#include "engine/core/TypeRegistry.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace VoExtension
{

// Classes of the program (the described types of the type registry) by name and by base.
struct TypeUtility
{
    using Type = std::type_index;
    using Types = std::vector<const engine::TypeDescription*>;

    static const Types& GetSubTypes(Type type);
    static std::vector<std::string> GetSubTypeNames(Type type);
    // Null, with a warning, when no subclass has that simple name.
    static const engine::TypeDescription* GetSubTypeByName(Type type, const std::string& name);
    // A new object of that subclass; null when none matches or it cannot be made.
    static std::unique_ptr<engine::Reflected> GetSubInstanceByName(Type type, const std::string& name);
    static std::string GetSoleName(Type type);
    // The value of the member named enumname, ignoring case; none (with an error line) without one.
    static std::optional<long long> GetValueByName(Type type, const std::string& enumname);
    // The public field's type, else the public property's; none without either.
    static std::optional<Type> GetMemberType(Type type, const std::string& name);
    // Found classes are cached by name; a miss asks the registry again next time.
    static const engine::TypeDescription* GetType(const std::string& name);
    static Types GetTypeByName(const std::string& className);

    // Forgets both caches (classes described later are then seen).
    static void ClearCaches();
};

} // namespace VoExtension
