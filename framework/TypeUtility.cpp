/*
 * Looks up described types, their subclasses, enum values and member types by scanning the type
 * registry. GetSubTypes and GetType keep their results in two caches shared by the whole process,
 * while the other registry scans start afresh on each call. The subclass lookups by name, and the
 * creation of an instance, all build on GetSubTypes, so they see its cached list until ClearCaches
 * is called.
 */
#include "framework/TypeUtility.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace VoExtension
{

namespace
{
using engine::TypeDescription;
using engine::TypeRegistry;
using engine::TypeShape;

// Both maps hold plain pointers to descriptions that the registry hands out; nothing here owns or
// frees them.
struct Caches
{
    std::unordered_map<std::string, const TypeDescription*> typeLookup;
    std::unordered_map<std::type_index, TypeUtility::Types> subTypesMap;
};

Caches& GetCaches()
{
    // Built on the first call, so a lookup made during static initialisation already finds the
    // maps constructed.
    static Caches caches;
    return caches;
}

// Named types: classes, enums and values; not the lists, arrays and pointers made for members.
bool IsNamed(const TypeDescription& d)
{
    return d.shape == TypeShape::Class || d.shape == TypeShape::Enum || d.shape == TypeShape::Value;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. The lambda takes unsigned char since tolower is undefined for negative char
    // values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string NameOf(std::type_index type)
{
    const TypeDescription* d = TypeRegistry::DescriptionOf(type);
    // A type that was not described falls back to the compiler's own type name, whose spelling
    // differs between platforms.
    return d != nullptr ? d->name : std::string(type.name());
}
} // namespace

const TypeUtility::Types& TypeUtility::GetSubTypes(Type type)
{
    auto& cache = GetCaches().subTypesMap;
    auto found = cache.find(type);
    if (found != cache.end())
    {
        return found->second;
    }
    Types subTypes;
    for (const TypeDescription* d : TypeRegistry::Descriptions())
    {
        if (d->shape == TypeShape::Class && TypeRegistry::DerivesFrom(d->type, type))
        {
            subTypes.push_back(d);
        }
    }
    // An empty list is cached too, so a subclass described afterwards stays unseen until
    // ClearCaches. The returned reference survives later insertions, because unordered_map does
    // not move its elements, but it ends with ClearCaches.
    return cache.emplace(type, std::move(subTypes)).first->second;
}

std::vector<std::string> TypeUtility::GetSubTypeNames(Type type)
{
    std::vector<std::string> names;
    for (const TypeDescription* d : GetSubTypes(type))
    {
        names.push_back(d->name);
    }
    return names;
}

const engine::TypeDescription* TypeUtility::GetSubTypeByName(Type type, const std::string& name)
{
    // When two subclasses share a simple name, the first in registry order wins.
    for (const TypeDescription* d : GetSubTypes(type))
    {
        if (d->name == name)
        {
            return d;
        }
    }
    engine::Log::Warning(engine::Format("not find the sub class[{0}] in [{1}]", name, NameOf(type)));
    return nullptr;
}

std::unique_ptr<engine::Reflected> TypeUtility::GetSubInstanceByName(Type type, const std::string& name)
{
    const TypeDescription* d = GetSubTypeByName(type, name);
    if (d == nullptr)
    {
        return nullptr;
    }
    // An empty factory marks a class that cannot be made without arguments. Otherwise the caller
    // owns the new object.
    if (!d->factory)
    {
        engine::Log::Warning(engine::Format("class [{0}] has no parameterless constructor", d->fullName));
        return nullptr;
    }
    return d->factory();
}

std::string TypeUtility::GetSoleName(Type type)
{
    return NameOf(type);
}

std::optional<long long> TypeUtility::GetValueByName(Type type, const std::string& enumname)
{
    const TypeDescription* d = TypeRegistry::DescriptionOf(type);
    if (d != nullptr && d->shape == TypeShape::Enum)
    {
        // Members are tried in their listed order, so if two names differ only in case the first
        // one gives the value.
        for (const auto& [name, value] : d->enumMembers)
        {
            if (SameIgnoringCase(name, enumname))
            {
                return value;
            }
        }
    }
    // Reached for an undescribed type and for a described type that is no enum, as well as for an
    // unknown member name.
    engine::Log::Error(engine::Format("node find {0} in class {1}", enumname, d != nullptr ? d->fullName : NameOf(type)));
    return std::nullopt;
}

std::optional<std::type_index> TypeUtility::GetMemberType(Type type, const std::string& name)
{
    // The entire base chain is searched for fields before properties are considered, so a public
    // field on a distant base beats a property of the same name on the type itself.
    for (const bool fields : {true, false})
    {
        const TypeDescription* at = TypeRegistry::DescriptionOf(type);
        // The walk starts at the type itself and visits at most 64 levels, so it ends even if the
        // described bases form a loop.
        for (int depth = 0; at != nullptr && depth < 64; ++depth)
        {
            for (const auto& m : at->members)
            {
                const bool kind = fields ? m.kind == engine::MemberKind::Field : m.kind == engine::MemberKind::Property;
                if (kind && m.isPublic && !m.isStatic && m.name == name)
                {
                    return m.type;
                }
            }
            // A base that has no description ends the walk, and anything above it is not searched.
            at = at->base ? TypeRegistry::DescriptionOf(*at->base) : nullptr;
        }
    }
    return std::nullopt;
}

const engine::TypeDescription* TypeUtility::GetType(const std::string& name)
{
    auto& cache = GetCaches().typeLookup;
    auto found = cache.find(name);
    if (found != cache.end())
    {
        return found->second;
    }
    // Simple names may be shared: the first match in registry order is returned and stays the
    // cached answer, whereas GetTypeByName returns all of them.
    for (const TypeDescription* d : TypeRegistry::Descriptions())
    {
        if (IsNamed(*d) && d->name == name)
        {
            cache.emplace(name, d);
            return d;
        }
    }
    return nullptr;
}

TypeUtility::Types TypeUtility::GetTypeByName(const std::string& className)
{
    Types found;
    for (const TypeDescription* d : TypeRegistry::Descriptions())
    {
        if (IsNamed(*d) && d->name == className)
        {
            found.push_back(d);
        }
    }
    return found;
}

void TypeUtility::ClearCaches()
{
    // Lists obtained by reference from GetSubTypes must not be used after this.
    GetCaches().typeLookup.clear();
    GetCaches().subTypesMap.clear();
}

} // namespace VoExtension
