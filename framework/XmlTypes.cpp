/*
 * Turns configuration text into typed values by way of the type registry. Table2Instance makes an
 * object and hands each name and text to Set, which finds the property, chooses a conversion by
 * its type and assigns the result. ParseBinder supplies the parsers for single values and is
 * shared with StringExtension::ParseValue, which converts text without a target object. The two
 * routes differ in how they treat zeros, bools and failures, so a change to one does not carry
 * over to the other.
 */
#include "framework/XmlTypes.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TextParse.h"
#include "framework/ReflectionUtility.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace
{
using engine::TypeDescription;
using engine::TypeRegistry;
using engine::TypeShape;

// Keeps empty parts: "a,,b" gives "a", "" and "b", and an empty text gives one empty part. The
// parts are views into text, so it must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the last character so that the final part is stored too.
    for (std::size_t at = 0; at <= text.size(); ++at)
    {
        if (at == text.size() || text[at] == separator)
        {
            parts.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    return parts;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The characters are taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

const TypeDescription* ClassOf(const engine::Reflected& obj)
{
    return EngineExtension::ReflectionUtility::ClassOf(obj);
}

// Public properties of the object's class and its bases, instance or static as the flags say.
const engine::MemberDescription* FindProperty(const engine::Reflected& obj, std::string_view name, XmlTypes::PropertyFlags flags)
{
    // Starts at the object's own class, so its property wins over a base property of the same
    // name.
    const TypeDescription* at = ClassOf(obj);
    // The depth limit ends the walk even if the registered bases form a loop.
    for (int depth = 0; at != nullptr && depth < 64; ++depth)
    {
        for (const auto& m : at->members)
        {
            const bool wanted = m.isStatic ? flags.staticMembers : flags.instanceMembers;
            if (m.kind == engine::MemberKind::Property && m.isPublic && wanted && SameIgnoringCase(m.name, name))
            {
                return &m;
            }
        }
        at = at->base ? TypeRegistry::DescriptionOf(*at->base) : nullptr;
    }
    return nullptr;
}

std::string FullNameOf(std::type_index type)
{
    const TypeDescription* d = TypeRegistry::DescriptionOf(type);
    return d != nullptr ? d->fullName : std::string(type.name());
}
} // namespace

namespace XmlTypes
{

// Looks the type up once and remembers the answer. The vec3 and bool parsers here take precedence
// over registered ones. The returned reference stays valid as the cache grows, since an
// unordered_map does not move its elements.
const ParseFunction& ParseBinder::ParseMethod(std::type_index type)
{
    static std::unordered_map<std::type_index, ParseFunction> cache;
    auto found = cache.find(type);
    if (found != cache.end())
    {
        return found->second;
    }
    ParseFunction method;
    if (type == std::type_index(typeid(glm::vec3)))
    {
        method = [](std::string_view text) -> std::optional<std::any> {
            if (auto v = ParseVector3(text))
            {
                return std::any(*v);
            }
            return std::nullopt;
        };
    }
    else if (type == std::type_index(typeid(bool)))
    {
        method = [](std::string_view text) -> std::optional<std::any> { return std::any(ParseBool(text)); };
    }
    else if (const TypeDescription* d = TypeRegistry::DescriptionOf(type); d != nullptr && d->parse)
    {
        method = d->parse;
    }
    // An empty function is cached as well, so a type first asked for before its parser is
    // registered stays without one. Callers must test the result before calling it.
    return cache.emplace(type, std::move(method)).first->second;
}

// Bad input has two outcomes: "1,2" has the wrong number of parts, so it is logged and gives the
// zero vector, while "1,x,3" has a part that is no number and gives nullopt.
std::optional<glm::vec3> ParseBinder::ParseVector3(std::string_view src, char)
{
    if (src == "0")
    {
        return glm::vec3(0.0f);
    }
    const auto parts = Split(src, ',');
    if (parts.size() != 3)
    {
        engine::Log::Error(engine::Format("parse to Vector3 error {0}", src));
        return glm::vec3(0.0f);
    }
    glm::vec3 v(0.0f);
    for (int i = 0; i < 3; ++i)
    {
        auto value = engine::ParseNumber<float>(parts[static_cast<std::size_t>(i)]);
        if (!value)
        {
            return std::nullopt;
        }
        v[i] = *value;
    }
    return v;
}

bool ParseBinder::ParseBool(std::string_view text)
{
    // Only the exact text "0" is false; "false" and the empty text both give true.
    return text != "0";
}

// Null only when the type has no factory. An entry that Set refuses is logged there and skipped,
// so the object can come back partly filled.
std::unique_ptr<engine::Reflected> String2Instance::Table2Instance(std::type_index type, const Table& table)
{
    const TypeDescription* d = TypeRegistry::DescriptionOf(type);
    if (d == nullptr || !d->factory)
    {
        engine::Log::Error(engine::Format("class {0} cannot be made from a table", FullNameOf(type)));
        return nullptr;
    }
    std::unique_ptr<engine::Reflected> obj = d->factory();
    for (const auto& [name, value] : table)
    {
        Set(*obj, name, value);
    }
    return obj;
}

// Returns 1 on success and -1 after logging a refusal. The name is matched without regard to case.
int String2Instance::Set(engine::Reflected& obj, const std::string& name, const std::string& value, PropertyFlags flags)
{
    const TypeDescription* owner = ClassOf(obj);
    const std::string className = owner != nullptr ? owner->fullName : std::string(typeid(obj).name());
    const engine::MemberDescription* property = FindProperty(obj, name, flags);
    if (property == nullptr)
    {
        engine::Log::Warning(engine::Format("Property [{0}] function not exist in class {1}", name, className));
        return -1;
    }
    // Applies to string properties too, so a table cannot set one to the empty string.
    if (value.empty())
    {
        engine::Log::Warning(engine::Format("key = {0} value = {1} is null叫策划填写配置", name, value));
        return -1;
    }
    const TypeDescription* type = TypeRegistry::DescriptionOf(property->type);
    const auto fail = [&](std::string_view why) {
        engine::Log::Error(engine::Format("{0}.{1}: cannot take \"{2}\": {3}", className, property->name, value, why));
        return -1;
    };
    const auto assign = [&](const std::any& v) { return property->set(&obj, v) ? 1 : fail("the value is of another type"); };

    if (property->type == std::type_index(typeid(std::string)))
    {
        return assign(std::any(value));
    }
    // Uses the int parser instead of ParseBool: "2" gives true, but text the int parser rejects is
    // an error here, where ParseBool would give true.
    if (property->type == std::type_index(typeid(bool)))
    {
        const auto& parseInt = ParseBinder::ParseMethod(std::type_index(typeid(int)));
        auto number = parseInt(value);
        if (!number)
        {
            return fail("not an integer");
        }
        return assign(std::any(std::any_cast<int>(*number) != 0));
    }
    if (type != nullptr && type->shape == TypeShape::Enum)
    {
        // Matches member names exactly, case included; the member's number written as text is not
        // accepted.
        for (const auto& [member, number] : type->enumMembers)
        {
            if (member == value)
            {
                return assign(type->fromInteger(number));
            }
        }
        engine::Log::Error(engine::Format("枚举{0} 没有值{1}", type->fullName, value));
        return -1;
    }
    if (type != nullptr && type->shape == TypeShape::List && type->element && type->makeEmpty)
    {
        std::any list = type->makeEmpty();
        // Vectors are separated by '#' because the comma already separates their components.
        // "1,2,3#0#4,5" gives the single vector (1, 2, 3): "0" is skipped, and "4,5" has too few
        // fields.
        if (*type->element == std::type_index(typeid(glm::vec3)))
        {
            for (std::string_view part : Split(value, '#'))
            {
                const std::string_view trimmed = engine::TrimSpaces(part);
                const auto fields = Split(trimmed, ',');
                if (trimmed.empty() || trimmed == "0" || fields.size() < 3)
                {
                    continue;
                }
                glm::vec3 v(0.0f);
                for (int i = 0; i < 3; ++i)
                {
                    // A component that does not parse becomes 0 and fields after the third are
                    // ignored, so "1,x,3,9" gives (1, 0, 3).
                    v[i] = engine::ParseNumber<float>(fields[static_cast<std::size_t>(i)]).value_or(0.0f);
                }
                type->append(list, std::any(v));
            }
            return assign(list);
        }
        const ParseFunction& element = ParseBinder::ParseMethod(*type->element);
        for (std::string_view part : Split(value, ','))
        {
            const std::string_view trimmed = engine::TrimSpaces(part);
            // A "0" counts as an empty entry, so "1,0,2" gives a list of 1 and 2.
            if (trimmed.empty() || trimmed == "0")
            {
                continue;
            }
            auto item = element ? element(trimmed) : std::nullopt;
            if (!item || !type->append(list, *item))
            {
                // One bad entry refuses the whole list, and the property keeps its old value.
                return fail(engine::Format("\"{0}\" is not a {1}", trimmed, FullNameOf(*type->element)));
            }
        }
        return assign(list);
    }
    if (type != nullptr && type->shape == TypeShape::Array)
    {
        return 1; // other generic types take nothing
    }
    // Covers the remaining types, vec3 included. There "1,2" is logged by ParseVector3, yet its
    // zero vector is still assigned and the result is 1.
    const ParseFunction& parse = ParseBinder::ParseMethod(property->type);
    if (!parse)
    {
        engine::Log::Error(engine::Format("no method {0}", "Parse"));
        return -1;
    }
    auto parsed = parse(value);
    if (!parsed)
    {
        return fail("it does not parse");
    }
    return assign(*parsed);
}

} // namespace XmlTypes

namespace VoExtension
{

// Separates three results: nullopt means the text did not parse, an empty any means there was no
// type or no parser to apply, and otherwise the any holds the value.
std::optional<std::any> StringExtension::ParseValue(std::string_view text, std::optional<std::type_index> type)
{
    if (!type)
    {
        return std::any();
    }
    if (*type == std::type_index(typeid(std::string)))
    {
        return std::any(std::string(text));
    }
    const TypeDescription* d = TypeRegistry::DescriptionOf(*type);
    if (d != nullptr && d->shape == TypeShape::List && d->element && d->makeEmpty)
    {
        std::any list = d->makeEmpty();
        // ParseList drops blank parts but keeps "0", so zeros do enter the list here, unlike in
        // Set.
        for (const std::string& part : ParseList(text, listSeparator))
        {
            // An element that is itself a list is split by the same separator, which its part no
            // longer contains, so each inner list gets one element.
            auto item = ParseValue(part, *d->element);
            if (!item)
            {
                return std::nullopt;
            }
            // An empty any is acceptable for a single value but not as an element, so a list whose
            // element type has no parser fails at its first part.
            if (!item->has_value() || !d->append(list, *item))
            {
                return std::nullopt;
            }
        }
        return list;
    }
    if (d != nullptr && d->shape == TypeShape::Array)
    {
        return d->makeDefault ? d->makeDefault() : std::any();
    }
    const XmlTypes::ParseFunction& parse = XmlTypes::ParseBinder::ParseMethod(*type);
    if (!parse)
    {
        return std::any();
    }
    return parse(text);
}

// Trims each part and drops the blank ones: " a, ,b " split at ',' gives "a" and "b".
std::vector<std::string> StringExtension::ParseList(std::string_view strList, char listSpriter)
{
    std::vector<std::string> parts;
    if (engine::TrimSpaces(strList).empty())
    {
        return parts;
    }
    for (std::string_view part : Split(strList, listSpriter))
    {
        part = engine::TrimSpaces(part);
        if (!part.empty())
        {
            // Copied into a string, so the result does not depend on the lifetime of strList.
            parts.emplace_back(part);
        }
    }
    return parts;
}

} // namespace VoExtension
