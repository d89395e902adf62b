#pragma once

#include "engine/core/TypeRegistry.h"

#include <glm/vec3.hpp>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

// Text-to-value parsing for the reflective table loader, over the described types of the type
// registry. A parse gives none when the text does not parse (the caller logs and drops the row).
namespace XmlTypes
{

using ParseFunction = std::function<std::optional<std::any>(std::string_view)>;

struct ParseBinder
{
    // The parse function of a type: the built-in ones for 3D vectors and bools, else the type's
    // own "Parse"; an empty function when it has none. Cached per type, misses included.
    static const ParseFunction& ParseMethod(std::type_index type);
    // "0" is the zero vector; three ','-separated numbers are x, y, z; any other count logs and
    // gives the zero vector. A part that is not a number gives none. separator is not used.
    static std::optional<glm::vec3> ParseVector3(std::string_view src, char separator = ',');
    // False exactly for "0".
    static bool ParseBool(std::string_view text);
};

// Row maps keep their keys in the order the text gave them.
using Table = std::vector<std::pair<std::string, std::string>>;

struct PropertyFlags
{
    bool instanceMembers = true;
    bool staticMembers = true;
};

// A second table-to-object filler with its own conversion rules.
struct String2Instance
{
    // A new object of the class filled from the table; null when the class cannot be made.
    static std::unique_ptr<engine::Reflected> Table2Instance(std::type_index type, const Table& table);
    // 1 when the property was set, -1 when it was skipped or the value could not be used (logged).
    static int Set(engine::Reflected& obj, const std::string& name, const std::string& value, PropertyFlags flags = {});
};

} // namespace XmlTypes

namespace VoExtension
{

struct StringExtension
{
    static constexpr char listSeparator = ',';

    // The value as type (see ParseValue<T>); none when the text does not parse. An empty std::any
    // is "no value": no type, or a type without a parse function.
    static std::optional<std::any> ParseValue(std::string_view text, std::optional<std::type_index> type);
    template <typename T> static std::optional<T> ParseValue(std::string_view text)
    {
        engine::detail::EnsureDescribed<T>();
        auto value = ParseValue(text, std::type_index(typeid(T)));
        if (!value)
        {
            return std::nullopt;
        }
        if (const T* typed = std::any_cast<T>(&*value))
        {
            return *typed;
        }
        return T{};
    }
    // Parts between separators, trimmed, empty ones dropped; a blank text gives none.
    static std::vector<std::string> ParseList(std::string_view strList, char listSpriter = listSeparator);
};

} // namespace VoExtension
