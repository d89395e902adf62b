#pragma once

#include <glm/vec3.hpp>

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine
{

// Plain (non-component) classes that the type registry describes derive from this root, so that
// an object of any described class can be handled through one pointer type.
class Reflected
{
public:
    virtual ~Reflected() = default;
};

// What C++ cannot tell at run time is said once at registration:
// - access: a member is registered as public or non-public (there is no access query in C++);
// - properties: C++ has only data members. A member registered with Property() is a property
//   (reached through the class, as a name-value pair), one registered with Field() is a field;
//   the two are listed apart, as the lookups ask for one or the other;
// - static members: registered with StaticProperty(), read and written without an object;
// - a type's "Parse" method: a function from text registered with the type (built in for numbers,
//   texts and bools);
// - arrays are std::array, lists are std::vector.
enum class MemberKind
{
    Field,
    Property,
};

enum class TypeShape
{
    Value, // numbers, texts, vectors and other plain values
    Enum,
    Class, // a described class (derives from Reflected)
    Pointer, // a pointer to a described class
    Array, // std::array of an element type
    List, // std::vector of an element type
};

struct MemberDescription
{
    std::string name;
    MemberKind kind = MemberKind::Field;
    bool isPublic = true;
    bool isStatic = false;
    std::type_index type = typeid(void);
    std::type_index declaringType = typeid(void);
    // The value as the member's own type; the object is ignored for static members.
    std::function<std::any(const Reflected*)> get;
    // False when the value is not of the member's type; the member keeps its value.
    std::function<bool(Reflected*, const std::any&)> set;
    // Members that point at described objects (a pointer, or an array or list of pointers): the
    // objects, null entries included. Empty function for other members.
    std::function<std::vector<Reflected*>(const Reflected*)> objects;
    // Points a pointer member at an object (false when it is not of the pointee's class), or
    // replaces a list member's elements.
    std::function<bool(Reflected*, Reflected*)> setObject;
    std::function<bool(Reflected*, const std::vector<Reflected*>&)> setObjects;
};

struct MethodDescription
{
    std::string name;
    std::function<void(Reflected&)> call;
};

struct TypeDescription
{
    std::string name; // simple name, without namespace
    std::string fullName; // with namespace, "::" separated
    std::type_index type = typeid(void);
    TypeShape shape = TypeShape::Value;
    std::optional<std::type_index> base; // classes
    std::optional<std::type_index> element; // pointers: the pointee; arrays and lists: the element
    bool abstract = false;
    std::function<std::unique_ptr<Reflected>()> factory; // classes with a parameterless constructor
    std::function<std::unique_ptr<Reflected>(const Reflected&)> clone; // copyable classes: member copy
    std::function<bool(const Reflected&)> isInstance; // classes: the object is of this class or a subclass
    // The value a member of this type has when nothing was given (V{}).
    std::function<std::any()> makeDefault;
    // Enums: the member of that integer value.
    std::function<std::any(long long)> fromInteger;
    // Values: a new, empty value (lists), and appending one element to it.
    std::function<std::any()> makeEmpty;
    std::function<bool(std::any&, const std::any&)> append;
    // The type's "Parse": none when the text does not parse. Empty function: the type has none.
    std::function<std::optional<std::any>(std::string_view)> parse;
    std::vector<std::pair<std::string, long long>> enumMembers;
    std::vector<MemberDescription> members; // declared by this class only, in registration order
    std::vector<MethodDescription> methods; // public, without parameters, returning nothing
};

namespace detail
{
TypeDescription& DescribeSlot(std::type_index type, bool& created);
void FinishDescription(TypeDescription& description);

template <typename V> struct IsStdArray : std::false_type
{
};
template <typename E, std::size_t N> struct IsStdArray<std::array<E, N>> : std::true_type
{
    using Element = E;
};
template <typename V> struct IsStdVector : std::false_type
{
};
template <typename E, typename A> struct IsStdVector<std::vector<E, A>> : std::true_type
{
    using Element = E;
};

template <typename V> constexpr bool IsObjectPointer()
{
    if constexpr (std::is_pointer_v<V>)
    {
        return std::is_base_of_v<Reflected, std::remove_cv_t<std::remove_pointer_t<V>>>;
    }
    else
    {
        return false;
    }
}

template <typename V> void EnsureDescribed();

template <typename V> void DescribeShape(TypeDescription& d)
{
    if constexpr (std::is_default_constructible_v<V> && std::is_copy_constructible_v<V>)
    {
        d.makeDefault = [] { return std::any(V{}); };
    }
    if constexpr (IsStdVector<V>::value)
    {
        using E = typename IsStdVector<V>::Element;
        d.shape = TypeShape::List;
        d.element = std::type_index(typeid(E));
        d.makeEmpty = [] { return std::any(V{}); };
        d.append = [](std::any& list, const std::any& item) {
            auto* values = std::any_cast<V>(&list);
            const auto* value = std::any_cast<E>(&item);
            if (values == nullptr || value == nullptr)
            {
                return false;
            }
            values->push_back(*value);
            return true;
        };
        EnsureDescribed<E>();
    }
    else if constexpr (IsStdArray<V>::value)
    {
        using E = typename IsStdArray<V>::Element;
        d.shape = TypeShape::Array;
        d.element = std::type_index(typeid(E));
        EnsureDescribed<E>();
    }
    else if constexpr (IsObjectPointer<V>())
    {
        d.shape = TypeShape::Pointer;
        d.element = std::type_index(typeid(std::remove_cv_t<std::remove_pointer_t<V>>));
    }
    else if constexpr (std::is_enum_v<V>)
    {
        d.shape = TypeShape::Enum;
        d.fromInteger = [](long long value) { return std::any(static_cast<V>(value)); };
    }
    else if constexpr (std::is_base_of_v<Reflected, V>)
    {
        d.shape = TypeShape::Class;
    }
    else
    {
        d.shape = TypeShape::Value;
    }
}

// Member types are described on first use; classes and enums get their names when registered.
template <typename V> void EnsureDescribed()
{
    bool created = false;
    TypeDescription& d = DescribeSlot(std::type_index(typeid(V)), created);
    if (created)
    {
        DescribeShape<V>(d);
        FinishDescription(d);
    }
}

template <typename V> std::function<std::vector<Reflected*>(const Reflected*)> ObjectsReader(std::function<const V*(const Reflected*)> at)
{
    if constexpr (IsObjectPointer<V>())
    {
        return [at](const Reflected* o) { return std::vector<Reflected*>{const_cast<Reflected*>(static_cast<const Reflected*>(*at(o)))}; };
    }
    else if constexpr (IsStdVector<V>::value || IsStdArray<V>::value)
    {
        using E = std::remove_cvref_t<decltype(*std::declval<V>().begin())>;
        if constexpr (IsObjectPointer<E>())
        {
            return [at](const Reflected* o) {
                std::vector<Reflected*> out;
                for (E item : *at(o))
                {
                    out.push_back(const_cast<Reflected*>(static_cast<const Reflected*>(item)));
                }
                return out;
            };
        }
        else
        {
            return {};
        }
    }
    else
    {
        return {};
    }
}
} // namespace detail

template <typename T> class ClassBuilder
{
public:
    explicit ClassBuilder(TypeDescription& d) : d_(&d) {}

    template <typename B>
        requires std::is_base_of_v<B, T>
    ClassBuilder& Base()
    {
        d_->base = std::type_index(typeid(B));
        return *this;
    }

    template <typename V, typename C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& Field(const std::string& name, V C::*member, bool isPublic = true)
    {
        return Member(name, MemberKind::Field, isPublic, member);
    }

    template <typename V, typename C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& Property(const std::string& name, V C::*member)
    {
        return Member(name, MemberKind::Property, true, member);
    }

    // A class-wide value, reached as a public static property.
    template <typename V> ClassBuilder& StaticProperty(const std::string& name, V* variable)
    {
        detail::EnsureDescribed<V>();
        MemberDescription m;
        m.name = name;
        m.kind = MemberKind::Property;
        m.isStatic = true;
        m.type = std::type_index(typeid(V));
        m.declaringType = std::type_index(typeid(T));
        m.get = [variable](const Reflected*) { return std::any(*variable); };
        m.set = [variable](Reflected*, const std::any& value) {
            const V* typed = std::any_cast<V>(&value);
            if (typed == nullptr)
            {
                return false;
            }
            *variable = *typed;
            return true;
        };
        Add(std::move(m));
        return *this;
    }

    template <typename C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& Method(const std::string& name, void (C::*method)())
    {
        std::erase_if(d_->methods, [&](const MethodDescription& m) { return m.name == name; });
        d_->methods.push_back(MethodDescription{name, [method](Reflected& o) { (static_cast<T&>(o).*method)(); }});
        return *this;
    }

private:
    template <typename V, typename C> ClassBuilder& Member(const std::string& name, MemberKind kind, bool isPublic, V C::*member)
    {
        detail::EnsureDescribed<V>();
        MemberDescription m;
        m.name = name;
        m.kind = kind;
        m.isPublic = isPublic;
        m.type = std::type_index(typeid(V));
        m.declaringType = std::type_index(typeid(T));
        m.get = [member](const Reflected* o) { return std::any(static_cast<const T*>(o)->*member); };
        m.set = [member](Reflected* o, const std::any& value) {
            const V* typed = std::any_cast<V>(&value);
            if (typed == nullptr)
            {
                return false;
            }
            static_cast<T*>(o)->*member = *typed;
            return true;
        };
        m.objects = detail::ObjectsReader<V>([member](const Reflected* o) { return &(static_cast<const T*>(o)->*member); });
        if constexpr (detail::IsObjectPointer<V>())
        {
            using P = std::remove_pointer_t<V>;
            m.setObject = [member](Reflected* o, Reflected* value) {
                auto* typed = dynamic_cast<P*>(value);
                if (value != nullptr && typed == nullptr)
                {
                    return false;
                }
                static_cast<T*>(o)->*member = typed;
                return true;
            };
        }
        else if constexpr (detail::IsStdVector<V>::value)
        {
            using E = typename detail::IsStdVector<V>::Element;
            if constexpr (detail::IsObjectPointer<E>())
            {
                using P = std::remove_pointer_t<E>;
                m.setObjects = [member](Reflected* o, const std::vector<Reflected*>& values) {
                    V list;
                    for (Reflected* value : values)
                    {
                        auto* typed = dynamic_cast<P*>(value);
                        if (value != nullptr && typed == nullptr)
                        {
                            return false;
                        }
                        list.push_back(typed);
                    }
                    static_cast<T*>(o)->*member = std::move(list);
                    return true;
                };
            }
        }
        Add(std::move(m));
        return *this;
    }

    void Add(MemberDescription m)
    {
        std::erase_if(d_->members, [&](const MemberDescription& e) { return e.name == m.name && e.kind == m.kind; });
        d_->members.push_back(std::move(m));
    }

    TypeDescription* d_;
};

} // namespace engine
