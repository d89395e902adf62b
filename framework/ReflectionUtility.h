#pragma once

#include "engine/core/TypeRegistry.h"

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace EngineExtension
{

using Members = std::vector<const engine::MemberDescription*>;

// Which members a listing takes.
struct MemberFlags
{
    bool publicMembers = true;
    bool nonPublicMembers = false;
    bool instanceMembers = true;
    bool staticMembers = false;
};

// Listings of the described classes' fields, properties and methods, cached per class. A class's
// own field listing holds the fields it declares and the public fields of its bases; "with base
// classes" adds the non-public fields of every base, nearest first.
struct ReflectionUtility
{
    using Type = std::type_index;

    static const Members& GetPublicFields(const engine::Reflected& obj);
    static const Members& GetPublicFields(Type type);
    static const Members& GetPublicProperties(const engine::Reflected& obj);
    static const Members& GetPublicProperties(Type type);
    static const Members& GetSerializeFields(const engine::Reflected& obj, bool includeBaseClass);
    static const Members& GetSerializeFields(Type type, bool includeBaseClass);
    static const Members& GetSerializePrivateFields(Type type, bool includeBaseClass);
    // Empties the instance-field caches; the public field and property caches stay.
    static void Clear();

    // The class's fields for the flags, then those of its base, down the chain.
    static Members GetAllFields(Type type, MemberFlags flags);
    static std::vector<std::string> GetFieldNames(Type type);
    static std::vector<std::string> GetPropertyNames(Type type, bool requiresWrite);
    static std::vector<std::string> GetPropertyAndFieldNames(Type type, bool requiresWrite);
    static std::vector<std::string> GetMethodNames(Type type);
    static std::vector<std::string> GetAllComponentNames();

    static Members GetFields(Type type);
    static const engine::MemberDescription* GetField(Type type, const std::string& name);
    static const engine::MemberDescription* GetProperty(Type type, const std::string& name);
    static bool IsSubclassOf(Type type, Type c);

    // The class of an object as described (its own class, else its nearest described base).
    static const engine::TypeDescription* ClassOf(const engine::Reflected& obj);

    using Visit = std::function<void(engine::Reflected*)>;
    using Filter = std::function<bool(engine::Reflected*)>;
    // Walks the objects reachable from root through fields whose declared type is a pointer to a
    // strict subclass of base, or an array or list of such pointers.
    static void RecursionSubclass(Type base, engine::Reflected* root, const Filter& ifRecursionChild,
                                  const Visit& beforeAction, const Visit& action, bool recursionReference);
    template <typename T>
    static void RecursionSubclass(engine::Reflected* root, const Filter& ifRecursionChild, const Visit& beforeAction,
                                  const Visit& action, bool recursionReference)
    {
        RecursionSubclass(Type(typeid(T)), root, ifRecursionChild, beforeAction, action, recursionReference);
    }

    // Appends every object reachable from root, each once, after the objects reached through it.
    // A cycle ends at the first object met again.
    static void GetAllReferenceInstance(Type base, std::vector<engine::Reflected*>* list, engine::Reflected* root,
                                        bool recursionReference);
    template <typename T>
    static void GetAllReferenceInstance(std::vector<engine::Reflected*>* list, engine::Reflected* root, bool recursionReference)
    {
        GetAllReferenceInstance(Type(typeid(T)), list, root, recursionReference);
    }
};

} // namespace EngineExtension
