/*
 * Lists the members of described classes and walks object graphs through their fields. Chain finds
 * a class and its bases, Level filters their members, and the public and serialize getters cache
 * the result per type. RecursionSubclass follows the serialize listing from object to object, and
 * GetAllReferenceInstance adds a visited set to it to collect what is reachable. Listings hold
 * pointers into the registry's descriptions, so those must stay in place while a listing is in
 * use.
 */
#include "framework/ReflectionUtility.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace EngineExtension
{

namespace
{
using engine::MemberDescription;
using engine::MemberKind;
using engine::TypeDescription;
using engine::TypeRegistry;
using engine::TypeShape;

// Getters return references into these maps. Adding entries leaves them valid, because both map
// kinds keep their elements in place. An empty listing is cached too, so a type should be
// described before it is first queried.
struct Caches
{
    std::unordered_map<std::type_index, Members> fieldInfoLookup;
    std::unordered_map<std::type_index, Members> fieldSerializeInfoLookup;
    std::unordered_map<std::type_index, Members> fieldSerializeAllInfoLookup;
    // Keyed by the flag as well: one listing per (class, flag).
    std::map<std::pair<std::type_index, bool>, Members> fieldSerializePrivateInfoLookup;
    std::unordered_map<std::type_index, Members> propertyInfoLookup;
};

Caches& GetCaches()
{
    static Caches caches;
    return caches;
}

// The class and its described bases, the class first.
std::vector<const TypeDescription*> Chain(std::type_index type)
{
    std::vector<const TypeDescription*> chain;
    // A type without a description gives an empty chain, and a base without one ends it. The limit
    // of 64 levels stops the walk if base links ever form a loop.
    for (const TypeDescription* at = TypeRegistry::DescriptionOf(type); at != nullptr && chain.size() < 64;
         at = at->base ? TypeRegistry::DescriptionOf(*at->base) : nullptr)
    {
        chain.push_back(at);
    }
    return chain;
}

// Visibility and storage are tested separately: a public static field needs both publicMembers and
// staticMembers.
bool Matches(const MemberDescription& m, MemberKind kind, const MemberFlags& flags)
{
    return m.kind == kind && (m.isPublic ? flags.publicMembers : flags.nonPublicMembers) &&
           (m.isStatic ? flags.staticMembers : flags.instanceMembers);
}

// What one class level lists: its own members for the flags, and its bases' public ones when the
// flags take public members (a subclass member hides a base one of the same name).
Members Level(std::type_index type, MemberKind kind, const MemberFlags& flags)
{
    Members out;
    const auto chain = Chain(type);
    for (std::size_t level = 0; level < chain.size(); ++level)
    {
        for (const MemberDescription& m : chain[level]->members)
        {
            // Non-public members of a base are left out here whatever the flags say; callers that
            // want them add NonPublicOf for the base levels.
            const bool take = level == 0 ? Matches(m, kind, flags) : (m.isPublic && Matches(m, kind, flags));
            // Only members already taken can hide others, so a subclass member that the flags
            // reject does not hide a public base member of the same name.
            const bool hidden = std::any_of(out.begin(), out.end(), [&](const MemberDescription* e) { return e->name == m.name; });
            if (take && !hidden)
            {
                out.push_back(&m);
            }
        }
    }
    return out;
}

// Looks at one class level only and drops no repeated names, since private fields of the same name
// in a base and a subclass are separate fields.
Members NonPublicOf(const TypeDescription& d)
{
    Members out;
    for (const MemberDescription& m : d.members)
    {
        if (m.kind == MemberKind::Field && !m.isPublic && !m.isStatic)
        {
            out.push_back(&m);
        }
    }
    return out;
}

// Gives the description of what a container field holds, or null when the shape differs or the
// element is not described. For a list of pointers that is the pointer type, whose own element is
// the class pointed to.
const TypeDescription* Element(const MemberDescription& field, TypeShape shape)
{
    const TypeDescription* d = TypeRegistry::DescriptionOf(field.type);
    if (d == nullptr || d->shape != shape || !d->element)
    {
        return nullptr;
    }
    return TypeRegistry::DescriptionOf(*d->element);
}

// The pointee class of a pointer type, when it is one.
std::optional<std::type_index> Pointee(std::type_index type)
{
    const TypeDescription* d = TypeRegistry::DescriptionOf(type);
    if (d == nullptr || d->shape != TypeShape::Pointer || !d->element)
    {
        return std::nullopt;
    }
    return *d->element;
}
} // namespace

const Members& ReflectionUtility::GetPublicFields(const engine::Reflected& obj)
{
    // ClassOf lets an object of an undescribed subclass use the listing of its closest described
    // class. If there is none, the object's own type is used and the listing is empty.
    const TypeDescription* d = ClassOf(obj);
    return GetPublicFields(d != nullptr ? d->type : Type(typeid(obj)));
}

const Members& ReflectionUtility::GetPublicFields(Type type)
{
    auto& cache = GetCaches().fieldInfoLookup;
    auto found = cache.find(type);
    if (found == cache.end())
    {
        found = cache.emplace(type, Level(type, MemberKind::Field, MemberFlags{})).first;
    }
    return found->second;
}

const Members& ReflectionUtility::GetPublicProperties(const engine::Reflected& obj)
{
    const TypeDescription* d = ClassOf(obj);
    return GetPublicProperties(d != nullptr ? d->type : Type(typeid(obj)));
}

const Members& ReflectionUtility::GetPublicProperties(Type type)
{
    auto& cache = GetCaches().propertyInfoLookup;
    auto found = cache.find(type);
    if (found == cache.end())
    {
        found = cache.emplace(type, Level(type, MemberKind::Property, MemberFlags{})).first;
    }
    return found->second;
}

const Members& ReflectionUtility::GetSerializeFields(const engine::Reflected& obj, bool includeBaseClass)
{
    const TypeDescription* d = ClassOf(obj);
    return GetSerializeFields(d != nullptr ? d->type : Type(typeid(obj)), includeBaseClass);
}

const Members& ReflectionUtility::GetSerializeFields(Type type, bool includeBaseClass)
{
    Caches& caches = GetCaches();
    // The flag selects the cache, because the same type has a different listing with and without
    // its bases' non-public fields.
    auto& cache = includeBaseClass ? caches.fieldSerializeAllInfoLookup : caches.fieldSerializeInfoLookup;
    auto found = cache.find(type);
    if (found != cache.end())
    {
        return found->second;
    }
    Members fields = Level(type, MemberKind::Field, MemberFlags{true, true, true, false});
    if (includeBaseClass)
    {
        const auto chain = Chain(type);
        // Starts at 1 because Level has already dealt with the class itself and with the public
        // fields of its bases.
        for (std::size_t level = 1; level < chain.size(); ++level)
        {
            const Members more = NonPublicOf(*chain[level]);
            fields.insert(fields.end(), more.begin(), more.end());
        }
    }
    return cache.emplace(type, std::move(fields)).first->second;
}

const Members& ReflectionUtility::GetSerializePrivateFields(Type type, bool includeBaseClass)
{
    auto& cache = GetCaches().fieldSerializePrivateInfoLookup;
    const auto key = std::make_pair(type, includeBaseClass);
    auto found = cache.find(key);
    if (found != cache.end())
    {
        return found->second;
    }
    Members fields;
    const auto chain = Chain(type);
    // The class itself is always listed; its bases follow, nearest first, only when asked for.
    for (std::size_t level = 0; level < chain.size() && (level == 0 || includeBaseClass); ++level)
    {
        const Members more = NonPublicOf(*chain[level]);
        fields.insert(fields.end(), more.begin(), more.end());
    }
    return cache.emplace(key, std::move(fields)).first->second;
}

// Ends the life of references returned earlier by the serialize getters, so none may be held
// across this call. The next query rebuilds its listing; the public field and property caches
// stay.
void ReflectionUtility::Clear()
{
    Caches& caches = GetCaches();
    caches.fieldSerializeInfoLookup.clear();
    caches.fieldSerializeAllInfoLookup.clear();
    caches.fieldSerializePrivateInfoLookup.clear();
}

Members ReflectionUtility::GetAllFields(Type type, MemberFlags flags)
{
    Members out;
    for (const TypeDescription* level : Chain(type))
    {
        // Level also brings in public base fields, so a field can come up repeatedly. If C derives
        // from B and B from A, a public field of A that the flags accept is listed three times for
        // C, once per level.
        const Members more = Level(level->type, MemberKind::Field, flags);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

std::vector<std::string> ReflectionUtility::GetFieldNames(Type type)
{
    std::vector<std::string> names;
    for (const MemberDescription* m : GetAllFields(type, MemberFlags{}))
    {
        names.push_back(m->name);
    }
    return names;
}

std::vector<std::string> ReflectionUtility::GetPropertyNames(Type type, bool)
{
    std::vector<std::string> names;
    for (const MemberDescription* m : GetPublicProperties(type))
    {
        names.push_back(m->name);
    }
    return names;
}

std::vector<std::string> ReflectionUtility::GetPropertyAndFieldNames(Type type, bool requiresWrite)
{
    // Properties come before fields, and a name found in both parts is kept in both.
    std::vector<std::string> names = GetPropertyNames(type, requiresWrite);
    const std::vector<std::string> fields = GetFieldNames(type);
    names.insert(names.end(), fields.begin(), fields.end());
    return names;
}

std::vector<std::string> ReflectionUtility::GetMethodNames(Type type)
{
    std::vector<std::string> names;
    for (const TypeDescription* level : Chain(type))
    {
        for (const auto& method : level->methods)
        {
            // Overloads and overrides share one entry, placed where the most derived class first
            // names the method.
            if (std::find(names.begin(), names.end(), method.name) == names.end())
            {
                names.push_back(method.name);
            }
        }
    }
    return names;
}

std::vector<std::string> ReflectionUtility::GetAllComponentNames()
{
    return TypeRegistry::TypeNames();
}

// Returns a copy of the cached listing, so the caller may change it freely.
Members ReflectionUtility::GetFields(Type type)
{
    return GetPublicFields(type);
}

// A name declared in both a class and its base finds the subclass field, as Level dropped the
// hidden one. An unknown name or an undescribed type gives null.
const engine::MemberDescription* ReflectionUtility::GetField(Type type, const std::string& name)
{
    for (const MemberDescription* m : GetPublicFields(type))
    {
        if (m->name == name)
        {
            return m;
        }
    }
    return nullptr;
}

const engine::MemberDescription* ReflectionUtility::GetProperty(Type type, const std::string& name)
{
    for (const MemberDescription* m : GetPublicProperties(type))
    {
        if (m->name == name)
        {
            return m;
        }
    }
    return nullptr;
}

bool ReflectionUtility::IsSubclassOf(Type type, Type c)
{
    return TypeRegistry::DerivesFrom(type, c);
}

// An exact description wins. Otherwise the described classes that accept the object compete by
// depth: with a base of chain length 1 and its subclass of length 2, the subclass is chosen. The
// result is null when no class accepts it.
const engine::TypeDescription* ReflectionUtility::ClassOf(const engine::Reflected& obj)
{
    if (const TypeDescription* exact = TypeRegistry::DescriptionOf(Type(typeid(obj))))
    {
        return exact;
    }
    const TypeDescription* best = nullptr;
    std::size_t bestLength = 0;
    for (const TypeDescription* d : TypeRegistry::Descriptions())
    {
        if (d->shape == TypeShape::Class && d->isInstance && d->isInstance(obj))
        {
            const std::size_t length = Chain(d->type).size();
            // The strict comparison keeps the first class found when two are equally deep.
            if (best == nullptr || length > bestLength)
            {
                best = d;
                bestLength = length;
            }
        }
    }
    return best;
}

// Visits the objects held by root's pointer, array and list fields, and then theirs in turn.
// Nothing here remembers visited objects, so on cyclic data ifRecursionChild must refuse those
// already seen. Without recursionReference nothing is visited, not even root's direct children.
void ReflectionUtility::RecursionSubclass(Type base, engine::Reflected* root, const Filter& ifRecursionChild,
                                          const Visit& beforeAction, const Visit& action, bool recursionReference)
{
    if (root == nullptr || !recursionReference)
    {
        return;
    }
    const TypeDescription* baseClass = TypeRegistry::DescriptionOf(base);
    const auto visit = [&](engine::Reflected* v) {
        if (beforeAction)
        {
            beforeAction(v);
        }
        // The filter decides only about descending; action below still runs for a refused object.
        if (!ifRecursionChild || ifRecursionChild(v))
        {
            RecursionSubclass(base, v, ifRecursionChild, beforeAction, action, true);
        }
        if (action)
        {
            // Runs after the descent, so objects deeper down are reported before the one that
            // holds them.
            action(v);
        }
    };
    // A declared class counts when it strictly derives from base; base itself does not.
    const auto counts = [&](const TypeDescription* d) { return d != nullptr && IsSubclassOf(d->type, base); };
    // The listing is a reference into the cache and stays in use during the callbacks. Nested
    // queries may add entries, but a callback must not call Clear.
    for (const MemberDescription* field : GetSerializeFields(*root, true))
    {
        if (!field->objects)
        {
            continue;
        }
        if (auto pointee = Pointee(field->type))
        {
            if (IsSubclassOf(*pointee, base))
            {
                // The accessor of a pointer field must return one entry even when the pointer is
                // null, because front() needs a non-empty result.
                if (engine::Reflected* v = field->objects(root).front())
                {
                    visit(v);
                }
            }
            continue;
        }
        const TypeDescription* arrayElement = Element(*field, TypeShape::Array);
        // The element must be a pointer whose declared class derives from base; the objects
        // themselves are not tested again, unlike in lists.
        if (arrayElement != nullptr && arrayElement->element && counts(TypeRegistry::DescriptionOf(*arrayElement->element)))
        {
            for (engine::Reflected* v : field->objects(root))
            {
                if (v != nullptr)
                {
                    visit(v);
                }
            }
            continue;
        }
        const TypeDescription* listElement = Element(*field, TypeShape::List);
        if (listElement != nullptr && listElement->element && counts(TypeRegistry::DescriptionOf(*listElement->element)))
        {
            for (engine::Reflected* v : field->objects(root))
            {
                // Lists also test each object against base, so when base has no description or no
                // isInstance test, their objects are skipped.
                if (v != nullptr && baseClass != nullptr && baseClass->isInstance && baseClass->isInstance(*v))
                {
                    visit(v);
                }
            }
        }
    }
}

// Appends to the list and keeps what it holds. Objects listed beforehand are not descended into,
// so whatever is reachable only through them is not added.
void ReflectionUtility::GetAllReferenceInstance(Type base, std::vector<engine::Reflected*>* list, engine::Reflected* root,
                                                bool recursionReference)
{
    if (list == nullptr)
    {
        return;
    }
    // Marked when first met, so that a cycle among objects not yet listed ends too.
    std::unordered_set<engine::Reflected*> met(list->begin(), list->end());
    met.insert(root);
    RecursionSubclass(
        base, root, [&](engine::Reflected* v) { return met.insert(v).second; }, {},
        [&](engine::Reflected* v) {
            // A met object still gets here, hence the search. Root is added only if some field
            // leads back to it: with root holding A and A holding root, both of fitting types, the
            // list receives root and then A.
            if (std::find(list->begin(), list->end(), v) == list->end())
            {
                list->push_back(v);
            }
        },
        recursionReference);
}

} // namespace EngineExtension
