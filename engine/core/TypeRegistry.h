/*
 * Describes component classes at run time, so that JSON and callers can reach their data members
 * and methods by name. Register creates or resets a registry entry and returns a TypeBuilder whose
 * chained calls add to it. The builder turns member pointers into type-erased callbacks, with
 * detail::FieldTraits choosing the JSON form from the member's type. ReadFields and WriteFields
 * later run those callbacks and pass reference values to a ReferenceContext. Describe,
 * DescribeEnum and DescribeValue fill a separate table for plain types. The callbacks downcast
 * without a check, so they must be given an object of the class they were registered for, or of a
 * subclass.
 */
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/TypeDescription.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine
{

// Reflection: component types by name, their serialisable fields and their methods callable by name.
//
// Registration is explicit, because a registrar object in a .cpp of a static library is dropped by
// the linker when nothing else refers to that file. Each game .cpp that defines components has a
// register function, e.g.
//
//   void RegisterArcItem()
//   {
//       engine::TypeRegistry::Register<ArcItem>("ArcItem")
//           .Field("speed", &ArcItem::speed)
//           .Method("LoadMain", &ArcItem::LoadMain);
//   }
//
// and RegisterGameTypes() (framework/GameTypes.cpp) calls every one of them; engine components are
// registered the same way from engine::RegisterEngineTypes() (engine/app/EngineTypes.cpp). main()
// and the test fixture call both. Registering a name again replaces its earlier entry.

enum class FieldKind
{
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4, // also colours: [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA"
    ObjectRef,
    ComponentRef,
    List,
};

// Where a component reference points: an object, and which component on it.
struct ComponentTarget
{
    SceneObject* object = nullptr;
    std::string typeName; // "path#TypeName"; empty: the first component of the field's type
    Component* component = nullptr; // the exact component, when the context knows it (clones)
};

// Turns references into their JSON form and back: paths relative to the template root in templates,
// positions inside the copied tree in clones.
class ReferenceContext
{
public:
    virtual ~ReferenceContext() = default;
    // Null when the value names nothing (a "null" reference is no error).
    virtual SceneObject* ResolveObject(const nlohmann::json& value) const = 0;
    virtual ComponentTarget ResolveComponent(const nlohmann::json& value) const = 0;
    // Empty references are passed on as null pointers by the field traits, so an implementation of
    // this and of WriteComponent has to accept null.
    virtual nlohmann::json WriteObject(const SceneObject* object) const = 0;
    virtual nlohmann::json WriteComponent(const Component* component) const = 0;
};

// The argument an animation event or a caller passes to a method called by name.
using MethodArg = std::variant<std::monostate, std::string, int, float>;

// One named value of a component. The callbacks hide the member's C++ type, so the registry can
// keep fields of different types in one vector.
struct FieldInfo
{
    std::string name;
    FieldKind kind = FieldKind::Int;
    // A field made from a member pointer gets its own kind here when it is no list; a field made
    // from functions keeps this default.
    FieldKind elementKind = FieldKind::Int; // for lists
    // False (after a warning line) when the value has the wrong form; the field keeps its value.
    std::function<bool(Component&, const nlohmann::json&, const ReferenceContext&)> read;
    std::function<nlohmann::json(const Component&, const ReferenceContext&)> write;
};

// A method in callable form. The wrapper in call converts whatever MethodArg it gets, so callers
// needn't match the parameter type; takesArgument just records whether the value is used.
struct MethodInfo
{
    std::string name;
    bool takesArgument = false;
    std::function<void(Component&, const MethodArg&)> call;
};

struct TypeInfo
{
    std::string name;
    // std::type_index has no default constructor, so void stands in until Insert sets the class.
    // This also makes the TypeInfo{} used for resetting possible.
    std::type_index type = typeid(void);
    // Kept as a type rather than a pointer, so the base can be registered later or be registered
    // again.
    std::optional<std::type_index> base;
    // Hands ownership to the caller. Empty when the class is abstract or has no default
    // constructor.
    std::function<Component*()> factory;
    // Also true for subclasses, which is how Find recognises an unregistered class by its
    // registered base.
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
};

namespace detail
{
std::string DescribeJson(const nlohmann::json& value);
void WarnField(std::string_view field, std::string_view expected, const nlohmann::json& value);
bool ReadColour(const nlohmann::json& value, glm::vec4& out);

// Left undefined on purpose, so a member of an unsupported type fails to compile when it is
// registered. Read returns false when the value doesn't fit, and for references and lists it may
// have changed out by then; Write is its counterpart.
template <typename V> struct FieldTraits;

template <> struct FieldTraits<bool>
{
    static constexpr FieldKind kind = FieldKind::Bool;
    static bool Read(const nlohmann::json& j, bool& out, const ReferenceContext&)
    {
        if (j.is_boolean())
        {
            out = j.get<bool>();
            return true;
        }
        // Numbers are accepted as flags: 0 gives false, and other values such as 1 or 0.5 give
        // true.
        if (j.is_number())
        {
            out = j.get<double>() != 0.0;
            return true;
        }
        return false;
    }
    static nlohmann::json Write(const bool& v, const ReferenceContext&) { return v; }
};

template <typename V>
    requires(std::is_integral_v<V> && !std::is_same_v<V, bool>) || std::is_enum_v<V>
struct FieldTraits<V>
{
    static constexpr FieldKind kind = FieldKind::Int;
    static bool Read(const nlohmann::json& j, V& out, const ReferenceContext&)
    {
        if (j.is_number_integer() || j.is_number_unsigned())
        {
            out = static_cast<V>(j.get<long long>());
            return true;
        }
        if (j.is_number_float())
        {
            double d = j.get<double>();
            // Accepts a float only if it is whole: 3.0 equals its truncated value 3 and is taken,
            // while 3.5 becomes 3, differs and is refused.
            if (d == static_cast<double>(static_cast<long long>(d)))
            {
                out = static_cast<V>(static_cast<long long>(d));
                return true;
            }
        }
        return false;
    }
    // Enums are stored by number, not by name, so renumbering the enumerators changes the meaning
    // of data already written.
    static nlohmann::json Write(const V& v, const ReferenceContext&) { return static_cast<long long>(v); }
};

template <typename V>
    requires std::is_floating_point_v<V>
struct FieldTraits<V>
{
    static constexpr FieldKind kind = FieldKind::Float;
    static bool Read(const nlohmann::json& j, V& out, const ReferenceContext&)
    {
        if (!j.is_number())
        {
            return false;
        }
        out = static_cast<V>(j.get<double>());
        return true;
    }
    static nlohmann::json Write(const V& v, const ReferenceContext&) { return v; }
};

template <> struct FieldTraits<std::string>
{
    static constexpr FieldKind kind = FieldKind::String;
    static bool Read(const nlohmann::json& j, std::string& out, const ReferenceContext&)
    {
        if (!j.is_string())
        {
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& v, const ReferenceContext&) { return v; }
};

// Accepts an array of exactly N numbers. The result is built in a local, so [1, 2, "x"] leaves out
// unchanged instead of half written.
template <int N, typename Vec> bool ReadVector(const nlohmann::json& j, Vec& out)
{
    if (!j.is_array() || j.size() != static_cast<std::size_t>(N))
    {
        return false;
    }
    Vec value;
    for (int i = 0; i < N; ++i)
    {
        if (!j[static_cast<std::size_t>(i)].is_number())
        {
            return false;
        }
        value[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
    out = value;
    return true;
}
template <int N, typename Vec> nlohmann::json WriteVector(const Vec& v)
{
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < N; ++i)
    {
        out.push_back(v[i]);
    }
    return out;
}

template <> struct FieldTraits<glm::vec2>
{
    static constexpr FieldKind kind = FieldKind::Vec2;
    static bool Read(const nlohmann::json& j, glm::vec2& out, const ReferenceContext&) { return ReadVector<2>(j, out); }
    static nlohmann::json Write(const glm::vec2& v, const ReferenceContext&) { return WriteVector<2>(v); }
};
template <> struct FieldTraits<glm::vec3>
{
    static constexpr FieldKind kind = FieldKind::Vec3;
    static bool Read(const nlohmann::json& j, glm::vec3& out, const ReferenceContext&) { return ReadVector<3>(j, out); }
    static nlohmann::json Write(const glm::vec3& v, const ReferenceContext&) { return WriteVector<3>(v); }
};
template <> struct FieldTraits<glm::vec4>
{
    static constexpr FieldKind kind = FieldKind::Vec4;
    // Text is accepted for reading only: a member read from "#FF0000" is written back as the array
    // [1, 0, 0, 1].
    static bool Read(const nlohmann::json& j, glm::vec4& out, const ReferenceContext&) { return ReadColour(j, out); }
    static nlohmann::json Write(const glm::vec4& v, const ReferenceContext&) { return WriteVector<4>(v); }
};

template <> struct FieldTraits<SceneObject*>
{
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static bool Read(const nlohmann::json& j, SceneObject*& out, const ReferenceContext& context)
    {
        // The result is stored even when nothing was found, so a failed lookup leaves null and not
        // the previous target. The return value then separates a JSON null, which is valid, from a
        // reference that didn't resolve.
        out = context.ResolveObject(j);
        return out != nullptr || j.is_null();
    }
    static nlohmann::json Write(SceneObject* const& v, const ReferenceContext& context) { return context.WriteObject(v); }
};
template <> struct FieldTraits<ObjectRef>
{
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static bool Read(const nlohmann::json& j, ObjectRef& out, const ReferenceContext& context)
    {
        SceneObject* object = context.ResolveObject(j);
        out = ObjectRef(object);
        return object != nullptr || j.is_null();
    }
    static nlohmann::json Write(const ObjectRef& v, const ReferenceContext& context) { return context.WriteObject(v.Get()); }
};
// A transform is stored as a reference to the object it belongs to, so its JSON has the same form
// as an object reference.
template <> struct FieldTraits<Transform*>
{
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static bool Read(const nlohmann::json& j, Transform*& out, const ReferenceContext& context)
    {
        SceneObject* object = context.ResolveObject(j);
        out = object != nullptr ? &object->GetTransform() : nullptr;
        return object != nullptr || j.is_null();
    }
    static nlohmann::json Write(Transform* const& v, const ReferenceContext& context)
    {
        return context.WriteObject(v != nullptr ? &v->GetObject() : nullptr);
    }
};

// Goes from the most exact information to the least: a known component, then a type name on the
// object, then the first component of type C. A component of another class gives null through
// dynamic_cast, without trying the later choices.
template <typename C> C* PickComponent(const ComponentTarget& target)
{
    if (target.component != nullptr)
    {
        return dynamic_cast<C*>(target.component);
    }
    if (target.object == nullptr)
    {
        return nullptr;
    }
    if (!target.typeName.empty())
    {
        return dynamic_cast<C*>(target.object->GetComponent(target.typeName));
    }
    return target.object->GetComponent<C>();
}

template <typename C>
    requires std::is_base_of_v<Component, C>
struct FieldTraits<C*>
{
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static bool Read(const nlohmann::json& j, C*& out, const ReferenceContext& context)
    {
        out = PickComponent<C>(context.ResolveComponent(j));
        return out != nullptr || j.is_null();
    }
    static nlohmann::json Write(C* const& v, const ReferenceContext& context) { return context.WriteComponent(v); }
};
// Follows the same rules as the raw pointer version; the handle is replaced even when the lookup
// gives null.
template <typename C>
    requires std::is_base_of_v<Component, C>
struct FieldTraits<Handle<C>>
{
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static bool Read(const nlohmann::json& j, Handle<C>& out, const ReferenceContext& context)
    {
        C* component = PickComponent<C>(context.ResolveComponent(j));
        out = Handle<C>(component);
        return component != nullptr || j.is_null();
    }
    static nlohmann::json Write(const Handle<C>& v, const ReferenceContext& context)
    {
        return context.WriteComponent(v.Get());
    }
};

template <typename E> struct FieldTraits<std::vector<E>>
{
    static constexpr FieldKind kind = FieldKind::List;
    // Taken from the direct element, so a list of lists reports List here.
    static constexpr FieldKind elementKind = FieldTraits<E>::kind;
    static bool Read(const nlohmann::json& j, std::vector<E>& out, const ReferenceContext& context)
    {
        // A value that is no array is refused before out is touched, unlike a list with bad
        // elements, which replaces out and then returns false.
        if (!j.is_array())
        {
            return false;
        }
        std::vector<E> values;
        bool allRead = true;
        for (const auto& item : j)
        {
            E value{};
            // Read stands on the left of && so that it still runs after an earlier failure. For a
            // list of int, [1, "x", 3] gives {1, 0, 3} and false: the bad element keeps its
            // default and the later ones keep their positions.
            allRead = FieldTraits<E>::Read(item, value, context) && allRead;
            values.push_back(std::move(value));
        }
        out = std::move(values);
        return allRead;
    }
    static nlohmann::json Write(const std::vector<E>& v, const ReferenceContext& context)
    {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : v)
        {
            out.push_back(FieldTraits<E>::Write(item, context));
        }
        return out;
    }
};

// Detects list traits by their elementKind member; other types fall back to their own kind.
// TypeBuilder uses the result to treat lists of references like single references.
template <typename V> constexpr FieldKind ElementKindOf()
{
    if constexpr (requires { FieldTraits<V>::elementKind; })
    {
        return FieldTraits<V>::elementKind;
    }
    else
    {
        return FieldTraits<V>::kind;
    }
}

// Gives the wording that completes "expects ..." in WarnField. The switch has no default, so a
// compiler can warn when a new kind isn't handled; the last return covers values outside the enum.
inline const char* KindName(FieldKind kind)
{
    switch (kind)
    {
    case FieldKind::Bool: return "a bool";
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a text";
    case FieldKind::Vec2: return "[x, y]";
    case FieldKind::Vec3: return "[x, y, z]";
    case FieldKind::Vec4: return "[r, g, b, a] or \"#RRGGBBAA\"";
    case FieldKind::ObjectRef: return "an object path";
    case FieldKind::ComponentRef: return "a component path";
    case FieldKind::List: return "a list";
    }
    return "a value";
}

template <typename T> void InvokeWithArgument(T& target, void (T::*method)(const std::string&), const MethodArg& arg)
{
    if (const auto* text = std::get_if<std::string>(&arg))
    {
        (target.*method)(*text);
    }
    else if (const auto* number = std::get_if<int>(&arg))
    {
        (target.*method)(std::to_string(*number));
    }
    else if (const auto* real = std::get_if<float>(&arg))
    {
        (target.*method)(std::to_string(*real));
    }
    else
    {
        (target.*method)(std::string());
    }
}
// Converts between the number types, so 2.9 passed to an int method arrives as 2. Text isn't
// parsed: the string "5" gives 0, the same as no argument.
template <typename T, typename N> N NumberArgument(const MethodArg& arg)
{
    if (const auto* number = std::get_if<int>(&arg))
    {
        return static_cast<N>(*number);
    }
    if (const auto* real = std::get_if<float>(&arg))
    {
        return static_cast<N>(*real);
    }
    return N{};
}
} // namespace detail

template <typename T> class TypeBuilder;

// Holds no data itself; its static functions work on the tables in the .cpp. A TypeInfo pointer
// stays valid once handed out, but FieldInfo and MethodInfo pointers lead into its vectors and go
// stale when the type is registered again or gains a field or method.
class TypeRegistry
{
public:
    template <typename T> static TypeBuilder<T> Register(const std::string& name);

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    // The entry of the component's own class, or of its nearest registered base class.
    static const TypeInfo* Find(const Component& component);
    template <typename T> static const TypeInfo* Find() { return Find(std::type_index(typeid(T))); }

    // A new, unattached component of a registered type; null (with an error line) when unknown.
    static std::unique_ptr<Component> Create(std::string_view name);

    // Every field of the type and of its registered bases, bases first.
    static std::vector<const FieldInfo*> Fields(const TypeInfo& type);
    // Null when neither the component's entry nor its registered bases have the method. Don't keep
    // the pointer across registrations.
    static const MethodInfo* FindMethod(const Component& component, std::string_view method);

    // Calls a registered method by name. An unknown name logs (Info) and does nothing; a method that
    // takes a text gets "" when no argument is given; one without an argument ignores the argument.
    static bool Call(Component& component, std::string_view method, const MethodArg& argument = {});
    static bool HasMethod(const Component& component, std::string_view method);

    // Applies the registered fields present in `fields` (other keys are left for Deserialize), then
    // calls the component's Deserialize hook.
    static void ReadFields(Component& component, const nlohmann::json& fields, const ReferenceContext& context);
    // Every registered field, then the Serialize hook.
    static nlohmann::json WriteFields(const Component& component, const ReferenceContext& context);

    static std::vector<std::string> TypeNames();

    // Plain classes, enums and the types of their members (TypeDescription.h). fullName carries the
    // namespace, "::" separated. Describing a class again replaces its members.
    template <typename T> static ClassBuilder<T> Describe(const std::string& fullName);
    template <typename E> static void DescribeEnum(const std::string& fullName, const std::vector<std::pair<std::string, E>>& members);
    // A plain value type with its own parse function.
    template <typename V>
    static void DescribeValue(const std::string& fullName, std::function<std::optional<V>(std::string_view)> parse);
    static const TypeDescription* DescriptionOf(std::type_index type);
    template <typename T> static const TypeDescription* DescriptionOf() { return DescriptionOf(std::type_index(typeid(T))); }
    // Every described type, in the order of first description.
    static std::vector<const TypeDescription*> Descriptions();
    // Strict derivation between described classes.
    static bool DerivesFrom(std::type_index type, std::type_index base);

private:
    template <typename T> friend class TypeBuilder;
    static TypeInfo& Insert(const std::string& name, std::type_index type);
};

// Edits the registered entry directly, so each chained call takes effect at once and there is no
// closing step. Copies of a builder refer to the same entry.
template <typename T> class TypeBuilder
{
public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    // A data member of T (or of a base of T).
    template <typename V, typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(const std::string& name, V C::*member)
    {
        using Traits = detail::FieldTraits<V>;
        FieldInfo field;
        field.name = name;
        field.kind = Traits::kind;
        field.elementKind = detail::ElementKindOf<V>();
        field.read = [member, name](Component& component, const nlohmann::json& value, const ReferenceContext& context) {
            // Starts from the current value, so a Read that refuses without touching its output
            // leaves the old value in place.
            V result = static_cast<T&>(component).*member;
            if (!Traits::Read(value, result, context))
            {
                // The reference context reports unresolved references itself; they read as null.
                constexpr FieldKind element = detail::ElementKindOf<V>();
                // Covers single references and lists of them, since elementKind equals the kind
                // for types that are no lists.
                constexpr bool references = element == FieldKind::ObjectRef || element == FieldKind::ComponentRef;
                if constexpr (!references)
                {
                    detail::WarnField(name, detail::KindName(Traits::kind), value);
                    // A list goes on to the assignment after the warning: its good elements are
                    // kept and the bad ones hold defaults. If the value was no array, result is
                    // still the old list, so the assignment changes nothing.
                    if constexpr (Traits::kind != FieldKind::List)
                    {
                        return false;
                    }
                }
            }
            // Unresolved references get here as well, so the member becomes null and the field
            // counts as read.
            static_cast<T&>(component).*member = std::move(result);
            return true;
        };
        field.write = [member](const Component& component, const ReferenceContext& context) {
            return Traits::Write(static_cast<const T&>(component).*member, context);
        };
        AddField(std::move(field));
        return *this;
    }

    // A field read and written through functions (engine components with computed state).
    TypeBuilder& Field(const std::string& name, FieldKind kind,
                       std::function<bool(T&, const nlohmann::json&, const ReferenceContext&)> read,
                       std::function<nlohmann::json(const T&, const ReferenceContext&)> write)
    {
        FieldInfo field;
        field.name = name;
        // The caller states the kind, since there is no member type to derive it from. The read
        // function decides for itself what to accept and whether to log a refusal.
        field.kind = kind;
        field.read = [read](Component& component, const nlohmann::json& value, const ReferenceContext& context) {
            return read(static_cast<T&>(component), value, context);
        };
        field.write = [write](const Component& component, const ReferenceContext& context) {
            return write(static_cast<const T&>(component), context);
        };
        AddField(std::move(field));
        return *this;
    }

    // C is deduced separately from T because a pointer to an inherited method has the type of the
    // class that declares it; &Derived::Run is a Base method pointer when Run is declared in Base.
    // The overloads below differ by the method's parameter and choose the matching conversion.
    template <typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const std::string& name, void (C::*method)())
    {
        return AddMethod(name, false, [method](Component& c, const MethodArg&) { (static_cast<T&>(c).*method)(); });
    }
    template <typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const std::string& name, void (C::*method)(const std::string&))
    {
        return AddMethod(name, true, [method](Component& c, const MethodArg& arg) {
            detail::InvokeWithArgument<C>(static_cast<T&>(c), method, arg);
        });
    }
    template <typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const std::string& name, void (C::*method)(int))
    {
        return AddMethod(name, true, [method](Component& c, const MethodArg& arg) {
            (static_cast<T&>(c).*method)(detail::NumberArgument<C, int>(arg));
        });
    }
    template <typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const std::string& name, void (C::*method)(float))
    {
        return AddMethod(name, true, [method](Component& c, const MethodArg& arg) {
            (static_cast<T&>(c).*method)(detail::NumberArgument<C, float>(arg));
        });
    }

    // Inherits the fields and methods registered for a base class (looked up when used).
    template <typename B>
        requires std::is_base_of_v<B, T>
    TypeBuilder& Base()
    {
        // Holds one base, so a second call replaces the first. Until that base is registered,
        // lookups simply end at this type.
        info_->base = std::type_index(typeid(B));
        return *this;
    }

private:
    void AddField(FieldInfo field)
    {
        // One name, one field within a type: a repeated name replaces the earlier field and moves
        // to the end. Hiding a base class's field is left to Fields.
        std::erase_if(info_->fields, [&](const FieldInfo& f) { return f.name == field.name; });
        info_->fields.push_back(std::move(field));
    }
    TypeBuilder& AddMethod(const std::string& name, bool takesArgument, std::function<void(Component&, const MethodArg&)> call)
    {
        // Methods are told apart by name alone, so registering two overloads under one name keeps
        // just the later one.
        std::erase_if(info_->methods, [&](const MethodInfo& m) { return m.name == name; });
        info_->methods.push_back(MethodInfo{name, takesArgument, std::move(call)});
        return *this;
    }

    // Not owned. The registry keeps the entry at this address even when other types are added.
    TypeInfo* info_;
};

template <typename T> TypeBuilder<T> TypeRegistry::Register(const std::string& name)
{
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    TypeInfo& info = Insert(name, std::type_index(typeid(T)));
    // Set on each registration, because Insert hands back a blank entry.
    info.isInstance = [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; };
    // Other classes can still be registered, for instance an abstract base that shares its fields;
    // they get no factory, and Create refuses them.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    {
        info.factory = [] { return detail::MakeComponent<T>(); };
    }
    return TypeBuilder<T>(info);
}

template <typename T> ClassBuilder<T> TypeRegistry::Describe(const std::string& fullName)
{
    static_assert(std::is_base_of_v<Reflected, T>, "described classes derive from engine::Reflected");
    static_assert(!std::is_base_of_v<Component, T>, "components are registered with Register");
    bool created = false;
    TypeDescription& d = detail::DescribeSlot(std::type_index(typeid(T)), created);
    d.fullName = fullName;
    d.shape = TypeShape::Class;
    d.abstract = std::is_abstract_v<T>;
    // The slot may come from an earlier call, so its lists are emptied to keep members from
    // appearing twice.
    d.members.clear();
    d.methods.clear();
    d.isInstance = [](const Reflected& object) { return dynamic_cast<const T*>(&object) != nullptr; };
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    {
        d.factory = [] { return std::unique_ptr<Reflected>(std::make_unique<T>()); };
    }
    if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
    {
        d.clone = [](const Reflected& source) {
            // Copies as exactly T. The source must be a T, and a subclass object would lose its
            // additional part, so the description has to match the object's own class.
            return std::unique_ptr<Reflected>(std::make_unique<T>(static_cast<const T&>(source)));
        };
    }
    detail::FinishDescription(d);
    return ClassBuilder<T>(d);
}

template <typename E>
void TypeRegistry::DescribeEnum(const std::string& fullName, const std::vector<std::pair<std::string, E>>& members)
{
    static_assert(std::is_enum_v<E>);
    bool created = false;
    TypeDescription& d = detail::DescribeSlot(std::type_index(typeid(E)), created);
    d.fullName = fullName;
    d.shape = TypeShape::Enum;
    // E{} is the enumerator value 0, which needn't be among the listed members.
    d.makeDefault = [] { return std::any(E{}); };
    // A plain cast with no lookup in enumMembers, so values that have no listed name convert as
    // well.
    d.fromInteger = [](long long value) { return std::any(static_cast<E>(value)); };
    d.enumMembers.clear();
    for (const auto& [name, value] : members)
    {
        // Widened to long long so that enums of different underlying types share one description
        // format and match the input of fromInteger.
        d.enumMembers.emplace_back(name, static_cast<long long>(value));
    }
    detail::FinishDescription(d);
}

template <typename V>
void TypeRegistry::DescribeValue(const std::string& fullName, std::function<std::optional<V>(std::string_view)> parse)
{
    bool created = false;
    TypeDescription& d = detail::DescribeSlot(std::type_index(typeid(V)), created);
    d.fullName = fullName;
    d.shape = TypeShape::Value;
    d.makeDefault = [] { return std::any(V{}); };
    // Tested first because calling an empty std::function throws; the wrapper is stored only when
    // there is something to call.
    if (parse)
    {
        // Wraps the typed result in std::any, so callers can parse text without knowing V; a
        // refused text stays nullopt.
        d.parse = [parse](std::string_view text) -> std::optional<std::any> {
            if (auto value = parse(text))
            {
                return std::any(*value);
            }
            return std::nullopt;
        };
    }
    detail::FinishDescription(d);
}

} // namespace engine
