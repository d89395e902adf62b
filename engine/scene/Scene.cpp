/*
 * Keeps the tree of objects alive and drives every component through the frame. Objects are owned
 * in one flat list, while roots and components are tracked in separate lists of raw pointers.
 * Destruction has two stages: Destroy marks, unlinks and queues at once, and FlushDestroyed later
 * calls OnDestroy and releases the memory. The updating_ flag ties the two together, since no
 * memory is released while a frame walks its snapshot of components. Enabling and disabling go
 * through RefreshComponent, which pairs OnEnable with OnDisable by remembering which ran last.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/RoutineRunner.h"

#include <algorithm>
#include <unordered_set>

namespace engine
{

Scene& Scene::Current()
{
    // Never destroyed: components must not run OnDestroy during static destruction at exit.
    static Scene* scene = new Scene();
    return *scene;
}

Scene::Scene() : delayedCalls_(std::make_unique<DelayedCalls>()), routines_(std::make_unique<RoutineRunner>()) {}

Scene::~Scene()
{
    // Done in the body, while the delayed calls and routines still exist, because marking a
    // component destroyed uses both.
    Clear();
}

SceneObject* Scene::CreateObject(const std::string& name, SceneObject* parent)
{
    return NewObject(name, parent, true);
}

SceneObject* Scene::NewObject(const std::string& name, SceneObject* parent, bool)
{
    // A destroyed parent is freed together with everything in its child list, so a new object
    // placed there would vanish with it.
    if (parent != nullptr && parent->IsDestroyed())
    {
        Log::Warning("\"" + name + "\" is made a root: its parent \"" + parent->Name() + "\" is destroyed");
        parent = nullptr;
    }
    // The SceneObject constructor is private and open to Scene as a friend, which std::make_unique
    // could not call.
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, name)));
    SceneObject* object = objects_.back().get();
    if (parent != nullptr)
    {
        object->parent_ = parent;
        parent->children_.push_back(object);
    }
    else
    {
        AddRoot(object);
    }
    return object;
}

void Scene::AddRoot(SceneObject* object, int index)
{
    // A negative index, the default, or one past the end appends. With 3 roots, index 3 still
    // inserts at the end and index 4 falls into this branch.
    if (index < 0 || index > static_cast<int>(roots_.size()))
    {
        roots_.push_back(object);
    }
    else
    {
        roots_.insert(roots_.begin() + index, object);
    }
}

void Scene::RemoveRoot(SceneObject* object)
{
    std::erase(roots_, object);
}

SceneObject* Scene::GetRoot(int index) const
{
    if (index < 0 || index >= RootCount())
    {
        return nullptr;
    }
    return roots_[static_cast<std::size_t>(index)];
}

std::size_t Scene::ObjectCount() const
{
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(),
                                                  [](const auto& object) { return !object->IsDestroyed(); }));
}

namespace
{
// Depth first, testing an object before its children. An inactive object hides its whole subtree,
// so a search begun at a root meets only objects active in the hierarchy.
SceneObject* FindByName(SceneObject& object, std::string_view name, bool includeInactive)
{
    if (!includeInactive && !object.ActiveSelf())
    {
        return nullptr;
    }
    if (object.Name() == name)
    {
        return &object;
    }
    for (int i = 0; i < object.ChildCount(); ++i)
    {
        if (SceneObject* found = FindByName(*object.GetChild(i), name, includeInactive))
        {
            return found;
        }
    }
    return nullptr;
}
} // namespace

SceneObject* Scene::FindObject(std::string_view nameOrPath, bool includeInactive) const
{
    const std::size_t slash = nameOrPath.find('/');
    // "UI/Panel/Ok" splits into the root name "UI" and the path "Panel/Ok" below it. Roots may
    // share a name, so a failed path moves on to the next root of that name.
    if (slash != std::string_view::npos)
    {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (SceneObject* root : roots_)
        {
            if (root->Name() != rootName)
            {
                continue;
            }
            SceneObject* found = root->FindPath(nameOrPath.substr(slash + 1));
            // FindPath ignores the active flags, so activity is tested on the result.
            if (found != nullptr && (includeInactive || found->ActiveInHierarchy()))
            {
                return found;
            }
        }
        return nullptr;
    }
    for (SceneObject* root : roots_)
    {
        if (SceneObject* found = FindByName(*root, nameOrPath, includeInactive))
        {
            return found;
        }
    }
    return nullptr;
}

void Scene::RefreshComponent(Component& component)
{
    // Until OnCreate is due no other hook may run. FlushDestroyed clears the flag again, which
    // also silences a component after its OnDestroy.
    if (!component.created_)
    {
        return;
    }
    const bool wanted = component.IsActiveAndEnabled();
    // The flag changes before the hook runs. If OnEnable deactivates its own object, the nested
    // call finds the flag set and delivers OnDisable; if it were set afterwards, that OnDisable
    // would be lost.
    if (wanted && !component.enabledCalled_)
    {
        component.enabledCalled_ = true;
        component.OnEnable();
    }
    else if (!wanted && component.enabledCalled_)
    {
        component.enabledCalled_ = false;
        routines_->StopAll(component);
        component.OnDisable();
    }
}

void Scene::RefreshActive(SceneObject& object)
{
    // Hooks may add components or children: walk copies, parents first.
    std::vector<Component*> components;
    components.reserve(object.components_.size());
    for (const auto& component : object.components_)
    {
        components.push_back(component.get());
    }
    for (Component* component : components)
    {
        RefreshComponent(*component);
    }
    const std::vector<SceneObject*> children = object.children_;
    for (SceneObject* child : children)
    {
        // A hook may have moved the child elsewhere. SetParent has then refreshed it already, so
        // it is skipped here.
        if (child->parent_ == &object)
        {
            RefreshActive(*child);
        }
    }
}

// Brings a finished tree to life: OnCreate runs on every component before the first OnEnable, so a
// hook can rely on the rest of the tree being in place.
void Scene::CreateTree(SceneObject& root)
{
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty())
    {
        SceneObject* object = stack.back();
        stack.pop_back();
        order.push_back(object);
        // Children are pushed in reverse so that they pop in order. A root with children A and B,
        // where A has a child A1, gives root, A, A1, B.
        for (auto it = object->children_.rbegin(); it != object->children_.rend(); ++it)
        {
            stack.push_back(*it);
        }
    }
    std::vector<Component*> components;
    for (SceneObject* object : order)
    {
        for (const auto& component : object->components_)
        {
            components.push_back(component.get());
        }
    }
    for (Component* component : components)
    {
        // An earlier OnCreate may have destroyed a component further down the list.
        if (!component->created_ && !component->destroyed_)
        {
            component->created_ = true;
            component->OnCreate();
        }
    }
    if (!root.IsDestroyed())
    {
        RefreshActive(root);
    }
}

void Scene::Destroy(SceneObject* object)
{
    // A second Destroy must not queue the same object twice.
    if (object == nullptr || object->IsDestroyed())
    {
        return;
    }
    MarkDestroyed(*object);
}

void Scene::Destroy(Component* component)
{
    if (component == nullptr || component->IsDestroyed())
    {
        return;
    }
    MarkDestroyed(*component);
    pendingComponents_.push_back(component);
}

// Shared by both forms of Destroy. The mark comes first, so code run from OnDisable already sees
// the component as destroyed.
void Scene::MarkDestroyed(Component& component)
{
    component.destroyed_ = true;
    RefreshComponent(component);
    // RefreshComponent stops routines only when it also calls OnDisable, so this covers the other
    // cases. Calls are cancelled after the hook so that one scheduled inside OnDisable is dropped
    // too.
    routines_->StopAll(component);
    delayedCalls_->CancelAll(component);
    HandleTable::Remove(component.handleId_);
}

void Scene::MarkDestroyed(SceneObject& object)
{
    std::vector<SceneObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
    {
        for (SceneObject* child : subtree[i]->children_)
        {
            subtree.push_back(child);
        }
    }
    // Every object is marked before any hook runs, so an OnDisable never sees a half-destroyed
    // subtree.
    for (SceneObject* member : subtree)
    {
        member->destroyed_ = true;
    }
    for (SceneObject* member : subtree)
    {
        for (const auto& component : member->components_)
        {
            if (!component->destroyed_)
            {
                MarkDestroyed(*component);
            }
        }
    }
    for (SceneObject* member : subtree)
    {
        HandleTable::Remove(member->handleId_);
    }
    // Only the top object is unlinked. The links below it stay, because FlushDestroyed walks them
    // to find what to free. A child destroyed earlier has already left this list and has its own
    // queue entry.
    if (object.parent_ != nullptr)
    {
        std::erase(object.parent_->children_, &object);
    }
    else
    {
        RemoveRoot(&object);
    }
    pendingObjects_.push_back(&object);
}

void Scene::FlushDestroyed()
{
    // Update still holds raw pointers to these components; it calls this again once the frame is
    // over.
    if (updating_)
    {
        return;
    }
    // OnDestroy may destroy more: repeat until nothing is pending.
    for (int round = 0; round < 64 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round)
    {
        std::vector<SceneObject*> objects;
        // The queues are emptied first, so whatever OnDestroy adds lands in the next round.
        objects.swap(pendingObjects_);
        std::vector<Component*> loose;
        loose.swap(pendingComponents_);

        std::unordered_set<const SceneObject*> deadObjects;
        std::unordered_set<const Component*> deadComponents;
        std::vector<Component*> toNotify;
        for (SceneObject* top : objects)
        {
            std::vector<SceneObject*> subtree{top};
            for (std::size_t i = 0; i < subtree.size(); ++i)
            {
                deadObjects.insert(subtree[i]);
                for (SceneObject* child : subtree[i]->children_)
                {
                    subtree.push_back(child);
                }
                for (const auto& component : subtree[i]->components_)
                {
                    // A component destroyed by itself and then again through its object appears in
                    // both queues; the set lets it be notified once.
                    if (deadComponents.insert(component.get()).second)
                    {
                        toNotify.push_back(component.get());
                    }
                }
            }
        }
        for (Component* component : loose)
        {
            if (deadComponents.insert(component).second)
            {
                toNotify.push_back(component);
            }
        }
        for (Component* component : toNotify)
        {
            // Components that never had OnCreate get no OnDestroy.
            if (component->created_)
            {
                component->created_ = false;
                component->OnDestroy();
            }
        }
        std::erase_if(components_, [&](const Component* c) { return deadComponents.contains(c); });
        for (Component* component : loose)
        {
            SceneObject* owner = component->object_;
            // When the owner is dying too, the component is released with it below.
            if (owner != nullptr && !deadObjects.contains(owner))
            {
                std::erase_if(owner->components_, [&](const auto& c) { return c.get() == component; });
            }
        }
        // Erasing the owning pointers frees the objects together with their remaining components,
        // so this must follow the hooks.
        std::erase_if(objects_, [&](const auto& object) { return deadObjects.contains(object.get()); });
    }
}

void Scene::Clear()
{
    // Destroy removes each root from roots_, so a copy is walked.
    const std::vector<SceneObject*> roots = roots_;
    for (SceneObject* root : roots)
    {
        Destroy(root);
    }
    delayedCalls_->Clear();
    if (updating_)
    {
        return;
    }
    FlushDestroyed();
    routines_->Clear();
    // OnDestroy hooks may have scheduled new calls during the flush.
    delayedCalls_->Clear();
}

void Scene::BroadcastAppPause(bool paused)
{
    // A copy, because OnAppPause may add components. The flags are tested at each turn since an
    // earlier hook may have disabled or destroyed a later component.
    const std::vector<Component*> components = components_;
    for (Component* component : components)
    {
        if (!component->destroyed_ && component->enabledCalled_)
        {
            component->OnAppPause(paused);
        }
    }
}

int Scene::AddSystem(FramePhase phase, std::function<void(float dt)> system)
{
    const int id = nextSystemId_++;
    systems_.push_back(System{id, phase, std::move(system)});
    return id;
}

void Scene::RemoveSystem(int id)
{
    for (System& system : systems_)
    {
        if (system.id == id)
        {
            // Only emptied here, because erasing would shift the indices RunSystems is using.
            // During a frame the entry is dropped when Update ends.
            system.function = nullptr;
        }
    }
    if (!updating_)
    {
        std::erase_if(systems_, [](const System& system) { return !system.function; });
    }
}

void Scene::RunSystems(FramePhase phase, float dt)
{
    // Indexed, with the size read again each turn, because a system may add others. One added to
    // the phase being run is still called in this pass.
    for (std::size_t i = 0; i < systems_.size(); ++i)
    {
        if (systems_[i].phase == phase && systems_[i].function)
        {
            // Called through a copy, since the system may remove itself or make the vector
            // reallocate while it runs.
            auto function = systems_[i].function;
            function(dt);
        }
    }
}

void Scene::Update(float dt)
{
    if (updating_)
    {
        Log::Error("Scene::Update called inside a frame; ignored");
        return;
    }
    Clock::Advance(dt);
    const float delta = Clock::DeltaTime();
    updating_ = true;
    // Components added during the frame are not in the snapshot, so their OnStart and first Update
    // come in the next one.
    const std::vector<Component*> snapshot = components_;
    for (Component* component : snapshot)
    {
        if (!component->started_ && component->enabledCalled_ && !component->destroyed_)
        {
            component->started_ = true;
            component->OnStart();
        }
    }
    RunSystems(FramePhase::BeforeUpdate, delta);
    for (Component* component : snapshot)
    {
        // started_ can still be false here. With A before B, if B's OnStart activates A, the start
        // pass has already gone by A, which then waits for the next frame.
        if (component->started_ && component->enabledCalled_ && !component->destroyed_)
        {
            component->Update();
        }
    }
    delayedCalls_->Run();
    routines_->Run();
    RunSystems(FramePhase::AfterUpdate, delta);
    for (Component* component : snapshot)
    {
        if (component->started_ && component->enabledCalled_ && !component->destroyed_)
        {
            component->LateUpdate();
        }
    }
    RunSystems(FramePhase::AfterLateUpdate, delta);
    // Must be cleared before FlushDestroyed, which returns at once while it is set.
    updating_ = false;
    std::erase_if(systems_, [](const System& system) { return !system.function; });
    FlushDestroyed();
}

} // namespace engine
