/*
 * Keeps two process-wide tables, one of registered component types and one of plain type
 * descriptions, and answers lookups by name, by C++ type or by a live component. Insert supplies
 * an entry in the first table, which the header's templates then complete. Find, Fields and
 * FindMethod follow declared bases at lookup time, so a base may be registered after its subclass.
 * ReadFields and WriteFields move component state from and to JSON through the field callbacks
 * found that way. A lookup by component can also write to a shared cache, so calls from several
 * threads need outside synchronisation.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TextParse.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace engine
{

namespace
{
struct Registry
{
    // Held through pointers so that a TypeInfo keeps its address while the vector grows; byType,
    // resolved and each TypeBuilder store such addresses. The order is that of registration and
    // decides ties in Find.
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    // Unregistered classes resolved to their nearest registered base (or to null).
    std::unordered_map<std::type_index, const TypeInfo*> resolved;
};

int ChainLength(const TypeInfo& info);

struct DescriptionTable
{
    // Owns the descriptions in the order they were first made; byType points at the same objects.
    std::vector<std::unique_ptr<TypeDescription>> ordered;
    std::unordered_map<std::type_index, TypeDescription*> byType;
};
DescriptionTable& GetDescriptions();

// Adds a finished description straight to the table it is handed. It must not go through
// GetDescriptions or detail::DescribeSlot, because it runs while GetDescriptions is still
// initialising its static, and entering that again is undefined behaviour.
template <typename V> void AddBuiltIn(DescriptionTable& all, const char* fullName, std::function<std::optional<V>(std::string_view)> parse)
{
    auto d = std::make_unique<TypeDescription>();
    d->type = std::type_index(typeid(V));
    d->fullName = fullName;
    const std::string full = fullName;
    // The short name is what follows the last "::", so "std::uint64_t" gives "uint64_t", while
    // "int" has no separator and stays whole.
    const auto colon = full.rfind("::");
    d->name = colon == std::string::npos ? full : full.substr(colon + 2);
    d->makeDefault = [] { return std::any(V{}); };
    // Without a parse function, as for glm::vec3 below, d->parse stays empty, which tells a caller
    // that the type can't be read from text.
    if (parse)
    {
        d->parse = [parse](std::string_view text) -> std::optional<std::any> {
            if (auto value = parse(text))
            {
                return std::any(*value);
            }
            return std::nullopt;
        };
    }
    // The raw pointer has to be taken before the move below empties d.
    all.byType[d->type] = d.get();
    all.ordered.push_back(std::move(d));
}

DescriptionTable& GetDescriptions()
{
    // Built on the first call and never deleted, so descriptions can still be read while other
    // static objects are destroyed at exit.
    static DescriptionTable* all = [] {
        auto* made = new DescriptionTable();
        AddBuiltIn<int>(*made, "int", ParseNumber<int>);
        AddBuiltIn<unsigned>(*made, "unsigned", ParseNumber<unsigned>);
        AddBuiltIn<long long>(*made, "long long", ParseNumber<long long>);
        AddBuiltIn<std::uint64_t>(*made, "std::uint64_t", ParseNumber<std::uint64_t>);
        AddBuiltIn<float>(*made, "float", ParseNumber<float>);
        AddBuiltIn<double>(*made, "double", ParseNumber<double>);
        AddBuiltIn<bool>(*made, "bool", [](std::string_view text) -> std::optional<bool> {
            // Compares in lower case, so "TRUE" reads as true, while "1" or "yes" gives nullopt.
            std::string lower(TrimSpaces(text));
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (lower == "true")
            {
                return true;
            }
            if (lower == "false")
            {
                return false;
            }
            return std::nullopt;
        });
        AddBuiltIn<std::string>(*made, "std::string", [](std::string_view text) { return std::optional<std::string>(text); });
        AddBuiltIn<glm::vec3>(*made, "glm::vec3", {});
        return made;
    }();
    return *all;
}

Registry& GetRegistry()
{
    // Created on first use, so registration doesn't depend on the order in which static objects
    // are initialised; never deleted, like the description table.
    static Registry* registry = new Registry();
    return *registry;
}

// Gives 0 to 15, or -1 for any other character, which ReadColour takes as a malformed colour.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}
// Counts the steps to registered bases. If C declares B and B declares A, C gives 2; if A isn't
// registered, the loop breaks before the increment and C gives 1. The limit of 32 ends a chain
// that loops.
int ChainLength(const TypeInfo& info)
{
    int length = 0;
    for (const TypeInfo* at = &info; at->base && length < 32; ++length)
    {
        at = TypeRegistry::Find(*at->base);
        if (at == nullptr)
        {
            break;
        }
    }
    return length;
}
} // namespace

namespace detail
{
std::string DescribeJson(const nlohmann::json& value)
{
    std::string text = value.dump();
    // Keeps log lines short: 77 characters plus three dots make exactly 80.
    if (text.size() > 80)
    {
        text = text.substr(0, 77) + "...";
    }
    return text;
}

void WarnField(std::string_view field, std::string_view expected, const nlohmann::json& value)
{
    Log::Warning(Format("field \"{0}\" expects {1}, got {2}", field, expected, DescribeJson(value)));
}

bool ReadColour(const nlohmann::json& value, glm::vec4& out)
{
    if (value.is_string())
    {
        const std::string text = value.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        {
            return false;
        }
        // Alpha starts at 1, so the seven-character form, which has no alpha digits, gives an
        // opaque colour.
        glm::vec4 colour(1.0f);
        // Each step reads the two digits after position i. "#FF8000" runs with i = 0, 2 and 4 and
        // fills components 0, 1 and 2 with 255, 128 and 0, each divided by 255.
        for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        {
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0)
            {
                return false;
            }
            colour[static_cast<int>(i / 2)] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        out = colour;
        return true;
    }
    if (value.is_array() && value.size() == 3)
    {
        glm::vec3 rgb;
        if (!ReadVector<3>(value, rgb))
        {
            return false;
        }
        out = glm::vec4(rgb, 1.0f);
        return true;
    }
    return ReadVector<4>(value, out);
}
} // namespace detail

// Returns a blank entry for the name and class. A reused entry is reset in place, so pointers to
// the TypeInfo stay valid, but its fields, methods and base must be registered again.
TypeInfo& TypeRegistry::Insert(const std::string& name, std::type_index type)
{
    Registry& registry = GetRegistry();
    auto sameName = std::find_if(registry.types.begin(), registry.types.end(),
                                 [&](const auto& info) { return info->name == name; });
    TypeInfo* info;
    if (sameName != registry.types.end())
    {
        info = sameName->get();
        // Has to come before the reset, which overwrites the type used as the key here. Without it
        // the class that held this name before would still lead to the entry.
        registry.byType.erase(info->type);
        *info = TypeInfo{};
    }
    else
    {
        auto sameType = registry.byType.find(type);
        if (sameType != registry.byType.end())
        {
            // One class, one name: a second name replaces the first.
            info = sameType->second;
            *info = TypeInfo{};
        }
        else
        {
            registry.types.push_back(std::make_unique<TypeInfo>());
            info = registry.types.back().get();
        }
    }
    info->name = name;
    info->type = type;
    registry.byType[type] = info;
    // The new entry may be a nearer base for a class whose lookup was cached earlier, even one
    // cached as null.
    registry.resolved.clear();
    return *info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name)
{
    for (const auto& info : GetRegistry().types)
    {
        if (info->name == name)
        {
            return info.get();
        }
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type)
{
    const auto& byType = GetRegistry().byType;
    auto found = byType.find(type);
    return found != byType.end() ? found->second : nullptr;
}

const TypeInfo* TypeRegistry::Find(const Component& component)
{
    if (const TypeInfo* exact = Find(std::type_index(typeid(component))))
    {
        return exact;
    }
    // An unregistered subclass of registered classes: the one with the longest declared base chain
    // (the first registered on a tie).
    Registry& registry = GetRegistry();
    const std::type_index type(typeid(component));
    auto cached = registry.resolved.find(type);
    if (cached != registry.resolved.end())
    {
        return cached->second;
    }
    const TypeInfo* best = nullptr;
    // Starts below 0 so that a matching class with no declared base, whose chain length is 0,
    // still beats having no match.
    int bestLength = -1;
    for (const auto& info : registry.types)
    {
        if (info->isInstance && info->isInstance(component))
        {
            const int length = ChainLength(*info);
            if (length > bestLength)
            {
                best = info.get();
                bestLength = length;
            }
        }
    }
    // A null result is cached too, so a class without any registered base is scanned for once
    // until the next Insert.
    registry.resolved[type] = best;
    return best;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name)
{
    const TypeInfo* info = Find(name);
    // An entry without a factory, such as an abstract class, ends in the same error as an unknown
    // name.
    if (info == nullptr || !info->factory)
    {
        Log::Error(Format("component type \"{0}\" is not registered", name));
        return nullptr;
    }
    return std::unique_ptr<Component>(info->factory());
}

// Collects the chain from the type up to its root, then walks it backwards. With base fields speed
// and size and a subclass field speed, the result is the base's size followed by the subclass's
// speed.
std::vector<const FieldInfo*> TypeRegistry::Fields(const TypeInfo& type)
{
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* info = &type; info != nullptr && chain.size() < 32;
         info = info->base ? Find(*info->base) : nullptr)
    {
        chain.push_back(info);
    }
    std::vector<const FieldInfo*> fields;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        for (const FieldInfo& field : (*it)->fields)
        {
            // A subclass field of the same name hides the base one.
            std::erase_if(fields, [&](const FieldInfo* f) { return f->name == field.name; });
            fields.push_back(&field);
        }
    }
    return fields;
}

// Searches from the component's own entry towards its bases, so a subclass method hides a base
// method of the same name.
const MethodInfo* TypeRegistry::FindMethod(const Component& component, std::string_view method)
{
    int depth = 0;
    for (const TypeInfo* info = Find(component); info != nullptr && depth < 32;
         info = info->base ? Find(*info->base) : nullptr, ++depth)
    {
        for (const MethodInfo& entry : info->methods)
        {
            if (entry.name == method)
            {
                return &entry;
            }
        }
    }
    return nullptr;
}

bool TypeRegistry::HasMethod(const Component& component, std::string_view method)
{
    return FindMethod(component, method) != nullptr;
}

bool TypeRegistry::Call(Component& component, std::string_view method, const MethodArg& argument)
{
    const MethodInfo* entry = FindMethod(component, method);
    if (entry == nullptr)
    {
        Log::Info(Format("{0} has no method \"{1}\" to call", component.TypeName(), method));
        return false;
    }
    entry->call(component, argument);
    return true;
}

// Goes through the registered fields rather than the JSON keys, so values are applied bases first,
// whatever order the document has them in.
void TypeRegistry::ReadFields(Component& component, const nlohmann::json& fields, const ReferenceContext& context)
{
    if (!fields.is_object())
    {
        if (!fields.is_null())
        {
            Log::Warning(Format("{0}: \"fields\" must be an object, got {1}", component.TypeName(),
                                detail::DescribeJson(fields)));
        }
        // The hook still runs, with an empty object, so a component can rely on Deserialize being
        // called even when it has no fields.
        component.Deserialize(nlohmann::json::object());
        return;
    }
    if (const TypeInfo* info = Find(component))
    {
        for (const FieldInfo* field : Fields(*info))
        {
            auto value = fields.find(field->name);
            if (value != fields.end())
            {
                // The result is ignored on purpose of order: a field that fails to read doesn't
                // stop the ones after it.
                field->read(component, *value, context);
            }
        }
    }
    component.Deserialize(fields);
}

nlohmann::json TypeRegistry::WriteFields(const Component& component, const ReferenceContext& context)
{
    nlohmann::json fields = nlohmann::json::object();
    if (const TypeInfo* info = Find(component))
    {
        for (const FieldInfo* field : Fields(*info))
        {
            fields[field->name] = field->write(component, context);
        }
    }
    // Runs last, so the hook sees the registered values and can add to them or overwrite them.
    component.Serialize(fields);
    return fields;
}

namespace detail
{
// Finds or creates the description of a type. An existing one comes back with its contents, so the
// caller has to clear the lists it refills; created tells the two cases apart.
TypeDescription& DescribeSlot(std::type_index type, bool& created)
{
    DescriptionTable& all = GetDescriptions();
    auto found = all.byType.find(type);
    created = found == all.byType.end();
    if (!created)
    {
        return *found->second;
    }
    auto d = std::make_unique<TypeDescription>();
    d->type = type;
    TypeDescription* slot = d.get();
    all.byType[type] = slot;
    all.ordered.push_back(std::move(d));
    return *slot;
}

// Has to run after fullName and shape are set, since the fallback name depends on the shape and
// the short name on fullName.
void FinishDescription(TypeDescription& d)
{
    if (d.fullName.empty())
    {
        switch (d.shape)
        {
        case TypeShape::List: d.fullName = "std::vector"; break;
        case TypeShape::Array: d.fullName = "std::array"; break;
        case TypeShape::Pointer: d.fullName = "pointer"; break;
        default: d.fullName = d.type.name(); break;
        }
    }
    const auto colon = d.fullName.rfind("::");
    d.name = colon == std::string::npos ? d.fullName : d.fullName.substr(colon + 2);
}
} // namespace detail

const TypeDescription* TypeRegistry::DescriptionOf(std::type_index type)
{
    const auto& byType = GetDescriptions().byType;
    auto found = byType.find(type);
    return found != byType.end() ? found->second : nullptr;
}

std::vector<const TypeDescription*> TypeRegistry::Descriptions()
{
    std::vector<const TypeDescription*> out;
    for (const auto& d : GetDescriptions().ordered)
    {
        out.push_back(d.get());
    }
    return out;
}

// Follows the described bases upwards. A type doesn't derive from itself, and the base asked for
// needs no description of its own, because it is compared before it is looked up.
bool TypeRegistry::DerivesFrom(std::type_index type, std::type_index base)
{
    const TypeDescription* at = DescriptionOf(type);
    for (int depth = 0; at != nullptr && at->base && depth < 64; ++depth)
    {
        if (*at->base == base)
        {
            return true;
        }
        at = DescriptionOf(*at->base);
    }
    return false;
}

std::vector<std::string> TypeRegistry::TypeNames()
{
    std::vector<std::string> names;
    for (const auto& info : GetRegistry().types)
    {
        names.push_back(info->name);
    }
    return names;
}

} // namespace engine
