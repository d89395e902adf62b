#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Collision.h"
#include "engine/time/Routine.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine
{

class SceneObject;
class Scene;
class Transform;

class Component;
using RoutineId = std::uint64_t;

namespace detail
{
template <typename T> Component* MakeComponent();
}

// Behaviour attached to a scene object. Lifecycle (all hooks are called by the scene):
// - OnCreate: once, when the component is added (for a template: once the whole tree and its field
//   values are in place), whether or not the object is active;
// - OnEnable: each time it becomes enabled and active in the hierarchy (parents before children);
// - OnStart: once, before its first Update;
// - Update, then LateUpdate: every frame while enabled and active, in creation order;
// - OnDisable: each time it stops being enabled and active (also just before destruction);
// - OnDestroy: once, when the scene frees it at the end of the frame of the Destroy.
// Routines stop when the component leaves enabled-and-active and when it is destroyed; delayed calls
// (Invoke) keep their schedule while disabled and are cancelled when it is destroyed.
class Component
{
public:
    using HandleBase = Component;

    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnAppPause(bool paused) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    // `other` is the other object's collider component.
    virtual void OnTriggerEnter(Component& other) {}
    virtual void OnTriggerExit(Component& other) {}

    // Extra data beyond the registered fields: Deserialize is called after the registered fields of a
    // template (or clone) are applied, with the component's whole "fields" object; Serialize adds to
    // that object when the component is cloned.
    virtual void Deserialize(const nlohmann::json& fields) {}
    virtual void Serialize(nlohmann::json& fields) const {}

    SceneObject* GetObject() const { return object_; }
    SceneObject* gameObject() const { return object_; }
    Transform& transform() const;
    Transform& GetTransform() const { return transform(); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // True from the moment Destroy is called on it or its object.
    bool IsDestroyed() const { return destroyed_; }
    // The registered type name, or the compiler's name of the class when it was never registered.
    std::string TypeName() const;

    // The same lookups as the object's, for brevity in components.
    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Delayed calls of a registered method by name (unknown names log and do nothing when due).
    void Invoke(const std::string& method, float seconds);
    void InvokeRepeating(const std::string& method, float delay, float interval);
    // Engine code may schedule a function; `name` lets CancelInvoke and IsInvoking find it.
    void Invoke(std::function<void()> function, float seconds, const std::string& name = "");
    // Cancels every pending call of that name on this component.
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    // Starts a routine on this component (0 when the component is not enabled and active, with a
    // warning, or when the routine ended in its first step). Names need not be unique.
    RoutineId StartRoutine(Routine routine, const std::string& name = "");
    // Stops every routine of that name on this component.
    void StopRoutine(const std::string& name);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(const std::string& name) const;

    HandleId GetHandleId() const { return handleId_; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Templates;
    template <typename T> friend Component* detail::MakeComponent();

    SceneObject* object_ = nullptr;
    HandleId handleId_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    Component* (*factory_)() = nullptr; // makes a blank one of the same class (cloning)
};

} // namespace engine

#include "engine/scene/SceneObject.h"

namespace engine::detail
{
// A new, unattached T that remembers how to make another of its class (for cloning).
template <typename T> Component* MakeComponent()
{
    Component* component = new T();
    component->factory_ = &MakeComponent<T>;
    return component;
}
} // namespace engine::detail

template <typename T> T* engine::Component::GetComponent() const
{
    return object_ != nullptr ? object_->GetComponent<T>() : nullptr;
}
template <typename T> T* engine::Component::GetComponentInChildren(bool includeInactive) const
{
    return object_ != nullptr ? object_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T> std::vector<T*> engine::Component::GetComponentsInChildren(bool includeInactive) const
{
    return object_ != nullptr ? object_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <typename T> T* engine::Component::GetComponentInParent() const
{
    return object_ != nullptr ? object_->GetComponentInParent<T>() : nullptr;
}
