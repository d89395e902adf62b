#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Component;
class Scene;
class SceneObject;

// A weak reference to a scene object; reads as null once the object is destroyed.
using ObjectRef = Handle<SceneObject>;

// A node of the scene: name, active flag, layer, parent, ordered children, a transform and
// components. The scene owns every object; keep a raw pointer only for the current frame and an
// ObjectRef (or Handle<T> for a component) for anything kept longer. After Destroy the object reads
// as destroyed at once (handles give null, it leaves its parent and the scene's searches); its memory
// stays valid until the end of the frame.
class SceneObject
{
public:
    using HandleBase = SceneObject;

    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every parent active (false once destroyed).
    bool ActiveInHierarchy() const;

    // Render and physics layer, 0..31 (out-of-range values are clamped with a log line).
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    SceneObject* Parent() const { return parent_; }
    // keepWorld: keep the world position, rotation and scale; else keep the local values.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Null when out of range.
    SceneObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    // Clamped into the sibling range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const SceneObject& ancestor) const;

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <typename T> T* AddComponent();
    // By registered type name; null (with an error line) when the name is unknown.
    Component* AddComponent(const std::string& typeName);

    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first in child order.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents.
    template <typename T> T* GetComponentInParent() const;
    Component* GetComponent(std::string_view typeName) const;
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const;

    // A direct child by name (inactive ones too).
    SceneObject* FindChild(std::string_view name) const;
    // A descendant by path "a/b/c" below this object; "" gives this object.
    SceneObject* FindPath(std::string_view path) const;
    // The first active object of the scene with that name, or a path "root/child" from a root.
    static SceneObject* Find(std::string_view nameOrPath);
    // Path from the root of this object's tree ("Root/Child/Leaf").
    std::string Path() const;

    bool IsDestroyed() const { return destroyed_; }
    Scene& GetScene() const { return *scene_; }
    HandleId GetHandleId() const { return handleId_; }
    ObjectRef Ref() { return ObjectRef(this); }

private:
    friend class Scene;
    friend class Templates;
    SceneObject(Scene& scene, std::string name);

    Component* Attach(std::unique_ptr<Component> component, bool runLifecycle);
    void CollectComponents(std::vector<Component*>& out, bool includeInactive) const;

    Scene* scene_;
    std::string name_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    int layer_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
    HandleId handleId_;
};

} // namespace engine

#include "engine/scene/Component.h"

namespace engine
{

template <typename T> T* SceneObject::AddComponent()
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    return static_cast<T*>(Attach(std::unique_ptr<Component>(detail::MakeComponent<T>()), true));
}

template <typename T> T* SceneObject::GetComponent() const
{
    for (const auto& component : components_)
    {
        if (!component->IsDestroyed())
        {
            if (auto* typed = dynamic_cast<T*>(component.get()))
            {
                return typed;
            }
        }
    }
    return nullptr;
}

template <typename T> std::vector<T*> SceneObject::GetComponents() const
{
    std::vector<T*> result;
    for (const auto& component : components_)
    {
        if (!component->IsDestroyed())
        {
            if (auto* typed = dynamic_cast<T*>(component.get()))
            {
                result.push_back(typed);
            }
        }
    }
    return result;
}

template <typename T> T* SceneObject::GetComponentInChildren(bool includeInactive) const
{
    std::vector<Component*> all;
    CollectComponents(all, includeInactive);
    for (Component* component : all)
    {
        if (auto* typed = dynamic_cast<T*>(component))
        {
            return typed;
        }
    }
    return nullptr;
}

template <typename T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<Component*> all;
    CollectComponents(all, includeInactive);
    std::vector<T*> result;
    for (Component* component : all)
    {
        if (auto* typed = dynamic_cast<T*>(component))
        {
            result.push_back(typed);
        }
    }
    return result;
}

template <typename T> T* SceneObject::GetComponentInParent() const
{
    for (const SceneObject* object = this; object != nullptr; object = object->parent_)
    {
        if (T* found = object->GetComponent<T>())
        {
            return found;
        }
    }
    return nullptr;
}

// Shows or hides the object `ref` points at; nothing when it is gone.
void SetActive(const ObjectRef& ref, bool active);

} // namespace engine
