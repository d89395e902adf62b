#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

// One argument of a panel's opening or closing: nothing, an integer (enumerations travel as their
// number), a number, a flag, a text, a scene object (transforms travel as their object), a
// component, or any other value.
class PanelArg
{
public:
    using Value = std::variant<std::monostate, int, float, bool, std::string, engine::ObjectRef,
                               engine::Handle<engine::Component>, std::any>;

    PanelArg() = default;
    PanelArg(int value) : value_(value) {}
    PanelArg(float value) : value_(value) {}
    PanelArg(double value) : value_(static_cast<float>(value)) {}
    PanelArg(bool value) : value_(value) {}
    PanelArg(const char* value) : value_(std::string(value != nullptr ? value : "")) {}
    PanelArg(std::string value) : value_(std::move(value)) {}
    template <typename E>
        requires std::is_enum_v<E>
    PanelArg(E value) : value_(static_cast<int>(value))
    {
    }
    PanelArg(engine::SceneObject* object) : value_(engine::ObjectRef(object)) {}
    PanelArg(engine::Transform* transform)
        : value_(engine::ObjectRef(transform != nullptr ? &transform->GetObject() : nullptr))
    {
    }
    template <typename C>
        requires std::is_base_of_v<engine::Component, C>
    PanelArg(C* component) : value_(engine::Handle<engine::Component>(component))
    {
    }
    // Any other value (a data row, a struct); read back with GetArg<T> of the same type.
    template <typename T> static PanelArg Of(T value)
    {
        PanelArg arg;
        arg.value_ = std::any(std::move(value));
        return arg;
    }

    const Value& Get() const { return value_; }
    bool IsNone() const { return std::holds_alternative<std::monostate>(value_); }
    // What it holds, for log lines ("an integer", "a text", ...).
    std::string KindName() const;
    // The text form: numbers in invariant notation, flags "True"/"False", objects and components by
    // their object's name; nullopt for nothing (or a destroyed object).
    std::optional<std::string> ToText() const;

    // For GetArg: the warning of a missing or mismatched argument, and the kind T names.
    static void LogMismatch(std::string_view receiver, std::size_t index, std::string_view expected,
                            const std::vector<PanelArg>& args);
    template <typename T> static std::string_view ExpectedKind();

private:
    Value value_;
};

using PanelArgs = std::vector<PanelArg>;

template <typename T> std::string_view PanelArg::ExpectedKind()
{
    if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>)
    {
        return "an integer";
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        return "a number";
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        return "a flag";
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        return "a text";
    }
    else if constexpr (std::is_pointer_v<T>)
    {
        return "an object";
    }
    else
    {
        return typeid(T).name();
    }
}


// The argument at `index` as T, or nullopt when it is missing or of another kind (no log line).
// Integers read as numbers too; objects read as any component on them, components as their object
// or transform or another component on the same object.
template <typename T> std::optional<T> TryArg(const PanelArgs& args, std::size_t index)
{
    if (index >= args.size())
    {
        return std::nullopt;
    }
    const PanelArg::Value& value = args[index].Get();
    if constexpr (std::is_same_v<T, int>)
    {
        if (const int* v = std::get_if<int>(&value))
        {
            return *v;
        }
    }
    else if constexpr (std::is_enum_v<T>)
    {
        if (const int* v = std::get_if<int>(&value))
        {
            return static_cast<T>(*v);
        }
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        if (const float* v = std::get_if<float>(&value))
        {
            return *v;
        }
        if (const int* v = std::get_if<int>(&value))
        {
            return static_cast<float>(*v);
        }
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        if (const bool* v = std::get_if<bool>(&value))
        {
            return *v;
        }
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        if (const std::string* v = std::get_if<std::string>(&value))
        {
            return *v;
        }
    }
    else if constexpr (std::is_pointer_v<T>)
    {
        using Target = std::remove_cv_t<std::remove_pointer_t<T>>;
        engine::SceneObject* object = nullptr;
        engine::Component* component = nullptr;
        if (const auto* ref = std::get_if<engine::ObjectRef>(&value))
        {
            object = ref->Get();
        }
        else if (const auto* handle = std::get_if<engine::Handle<engine::Component>>(&value))
        {
            component = handle->Get();
            object = component != nullptr ? component->GetObject() : nullptr;
        }
        if (object == nullptr)
        {
            return std::nullopt;
        }
        if constexpr (std::is_same_v<Target, engine::SceneObject>)
        {
            return object;
        }
        else if constexpr (std::is_same_v<Target, engine::Transform>)
        {
            return &object->GetTransform();
        }
        else if constexpr (std::is_base_of_v<engine::Component, Target>)
        {
            if (auto* exact = dynamic_cast<Target*>(component))
            {
                return exact;
            }
            if (Target* found = object->GetComponent<Target>())
            {
                return found;
            }
        }
    }
    else
    {
        if (const std::any* any = std::get_if<std::any>(&value))
        {
            if (const T* v = std::any_cast<T>(any))
            {
                return *v;
            }
        }
    }
    return std::nullopt;
}

// The argument at `index` as T; a missing argument or one of another kind logs one warning naming
// the receiver and gives T{} (0, "", false, null).
template <typename T> T GetArg(const PanelArgs& args, std::size_t index, std::string_view receiver)
{
    if (std::optional<T> value = TryArg<T>(args, index))
    {
        return *value;
    }
    PanelArg::LogMismatch(receiver, index, PanelArg::ExpectedKind<T>(), args);
    return T{};
}

// The text form of the argument at `index`, or nullopt when it is missing or nothing.
std::optional<std::string> TryArgText(const PanelArgs& args, std::size_t index);
