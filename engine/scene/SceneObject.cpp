/*
 * Implements the tree node: its place among parent and siblings, its active state, its components
 * and the lookups over them. A live object is listed either in its parent's children or in the
 * scene's roots, and reparenting and reordering edit those lists directly. Changes that can affect
 * activity then go back to the scene, which decides which components get OnEnable or OnDisable.
 * Destroyed objects refuse to be moved.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine
{

// Links the object into no list; Scene::NewObject does that. The handle is registered in the body,
// once every member is built.
SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this)
{
    handleId_ = HandleTable::Add(this);
}

SceneObject::~SceneObject()
{
    HandleTable::Remove(handleId_);
}

bool SceneObject::ActiveInHierarchy() const
{
    for (const SceneObject* object = this; object != nullptr; object = object->parent_)
    {
        if (!object->activeSelf_ || object->destroyed_)
        {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool active)
{
    if (activeSelf_ == active)
    {
        return;
    }
    activeSelf_ = active;
    // A destroyed object records the flag but triggers no hooks.
    if (!destroyed_)
    {
        scene_->RefreshActive(*this);
    }
}

void SceneObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31)
    {
        Log::Warning(Format("layer {0} of \"{1}\" is outside 0..31", layer, name_));
        layer = std::clamp(layer, 0, 31);
    }
    layer_ = layer;
}

// Each object receives the original value and clamps it itself, so layer 40 on a tree of three
// objects logs three warnings and gives each 31.
void SceneObject::SetLayerRecursively(int layer)
{
    SetLayer(layer);
    for (SceneObject* child : children_)
    {
        child->SetLayerRecursively(layer);
    }
}

// Strict: an object is not a child of itself, which is why SetParent tests that case separately.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const
{
    for (const SceneObject* object = parent_; object != nullptr; object = object->parent_)
    {
        if (object == &ancestor)
        {
            return true;
        }
    }
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld)
{
    if (parent == parent_)
    {
        return;
    }
    if (destroyed_ || (parent != nullptr && parent->destroyed_))
    {
        Log::Warning(Format("\"{0}\" cannot change parent: an object involved is destroyed", name_));
        return;
    }
    // A cycle would make every walk up the parents endless.
    if (parent == this || (parent != nullptr && parent->IsChildOf(*this)))
    {
        Log::Error(Format("\"{0}\" cannot become a child of itself or of its own child", name_));
        return;
    }
    // Read before relinking, because the world values depend on the old parent.
    const glm::vec3 position = transform_.Position();
    const glm::quat rotation = transform_.Rotation();
    const glm::vec3 scale = transform_.LossyScale();

    if (parent_ != nullptr)
    {
        std::erase(parent_->children_, this);
    }
    else
    {
        scene_->RemoveRoot(this);
    }
    parent_ = parent;
    if (parent_ != nullptr)
    {
        parent_->children_.push_back(this);
    }
    else
    {
        scene_->AddRoot(this);
    }
    transform_.MarkDirty();
    // With unrotated, unscaled parents, an object at local x 2 under a parent at x 10 is at world
    // x 12. Made a root, it gets local x 12 with keepWorld, or stays at local x 2 and jumps to
    // world x 2 without it.
    if (keepWorld)
    {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        transform_.SetLossyScale(scale);
    }
    // The new parent chain may be active where the old one was not, or the reverse.
    scene_->RefreshActive(*this);
}

SceneObject* SceneObject::GetChild(int index) const
{
    if (index < 0 || index >= ChildCount())
    {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

int SceneObject::GetSiblingIndex() const
{
    const std::vector<SceneObject*>& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    auto found = std::find(siblings.begin(), siblings.end(), this);
    // An object missing from the list, such as one unlinked by Destroy, also reports 0.
    return found != siblings.end() ? static_cast<int>(found - siblings.begin()) : 0;
}

void SceneObject::SetSiblingIndex(int index)
{
    if (destroyed_)
    {
        return;
    }
    std::vector<SceneObject*>& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    auto found = std::find(siblings.begin(), siblings.end(), this);
    if (found == siblings.end())
    {
        return;
    }
    siblings.erase(found);
    // The index counts positions after removal. Moving A to 2 in A, B, C, D leaves B, C, D and
    // then gives B, C, A, D; index 9 is clamped to 3, the end.
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void SceneObject::SetAsLastSibling()
{
    // Relies on the clamp in SetSiblingIndex to turn a huge index into the last position.
    SetSiblingIndex(1 << 30);
}

Component* SceneObject::AddComponent(const std::string& typeName)
{
    std::unique_ptr<Component> component = TypeRegistry::Create(typeName);
    if (!component)
    {
        return nullptr;
    }
    return Attach(std::move(component), true);
}

// Takes ownership and returns a borrowed pointer. Without runLifecycle the component stays
// uncreated and receives no hooks until Scene::CreateTree runs over it.
Component* SceneObject::Attach(std::unique_ptr<Component> component, bool runLifecycle)
{
    Component* added = component.get();
    added->object_ = this;
    components_.push_back(std::move(component));
    scene_->RegisterComponent(added);
    // created_ is still false at this point, so such a component gets no lifecycle hook at all.
    if (destroyed_)
    {
        // Added to an object that is on its way out: it goes with it.
        scene_->MarkDestroyed(*added);
        return added;
    }
    if (runLifecycle)
    {
        // Set before the hook so that activity changes made inside OnCreate already reach this
        // component. The refresh afterwards does not repeat an OnEnable that has run.
        added->created_ = true;
        added->OnCreate();
        scene_->RefreshComponent(*added);
    }
    return added;
}

Component* SceneObject::GetComponent(std::string_view typeName) const
{
    const TypeInfo* info = TypeRegistry::Find(typeName);
    for (const auto& component : components_)
    {
        if (component->IsDestroyed())
        {
            continue;
        }
        // A registered name is decided by the type's own instance test, and matches nothing if the
        // type has none. Any other name must equal TypeName exactly.
        if (info != nullptr ? (info->isInstance && info->isInstance(*component)) : component->TypeName() == typeName)
        {
            return component.get();
        }
    }
    return nullptr;
}

// Counts destroyed components that are not yet freed, so the result may be one of them, unlike the
// other lookups.
Component* SceneObject::GetComponentAt(int index) const
{
    if (index < 0 || index >= ComponentCount())
    {
        return nullptr;
    }
    return components_[static_cast<std::size_t>(index)].get();
}

void SceneObject::CollectComponents(std::vector<Component*>& out, bool includeInactive) const
{
    // The test climbs to the root, so starting below an inactive parent collects nothing unless
    // inactive objects are included.
    if (destroyed_ || (!includeInactive && !ActiveInHierarchy()))
    {
        return;
    }
    for (const auto& component : components_)
    {
        if (!component->IsDestroyed())
        {
            out.push_back(component.get());
        }
    }
    for (const SceneObject* child : children_)
    {
        child->CollectComponents(out, includeInactive);
    }
}

SceneObject* SceneObject::FindChild(std::string_view name) const
{
    for (SceneObject* child : children_)
    {
        if (child->name_ == name)
        {
            return child;
        }
    }
    return nullptr;
}

// Follows the path one part at a time. "Panel/../Ok" enters Panel, returns and looks for Ok, so
// Panel must exist. Empty parts and "." are skipped, which makes "a//b/" the same as "a/b". Going
// above a root with ".." gives null.
SceneObject* SceneObject::FindPath(std::string_view path) const
{
    const SceneObject* at = this;
    while (!path.empty() && at != nullptr)
    {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".")
        {
            continue;
        }
        at = part == ".." ? at->parent_ : at->FindChild(part);
    }
    return const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::Find(std::string_view nameOrPath)
{
    // Searches the current scene, even if the caller's object belongs to another.
    return Scene::Current().FindObject(nameOrPath, false);
}

// Siblings may share a name, so looking this path up again can lead to a different object.
std::string SceneObject::Path() const
{
    std::string path = name_;
    for (const SceneObject* object = parent_; object != nullptr; object = object->parent_)
    {
        path = object->name_ + "/" + path;
    }
    return path;
}

void SetActive(const ObjectRef& ref, bool active)
{
    if (SceneObject* object = ref.Get())
    {
        object->SetActive(active);
    }
}

} // namespace engine
