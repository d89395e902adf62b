#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Component;
class SceneObject;
class DelayedCalls;
class RoutineRunner;

// Where engine systems (physics, tweens, rendering helpers) hook into the frame.
enum class FramePhase
{
    BeforeUpdate,     // after OnStart calls, before any Update (physics steps here)
    AfterUpdate,      // after Update, delayed calls and routines (tweens advance here)
    AfterLateUpdate,  // after LateUpdate, before destroyed objects are freed
};

// The one live scene: owns every scene object and runs the frame.
class Scene
{
public:
    static Scene& Current();

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new active object at its parent's origin (a root at the world origin when parent is null).
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // Deferred: the object (with its children) reads as destroyed at once, its components get
    // OnDisable at once and OnDestroy when the frame ends, then it is freed. Null is ignored.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);

    // One frame: Clock::Advance(dt); OnStart for components not yet started; BeforeUpdate systems;
    // Update; due delayed calls; routines; AfterUpdate systems; LateUpdate; AfterLateUpdate systems;
    // then frees what was destroyed.
    void Update(float dt);
    // Frees what Destroy marked (Update does it at the end of every frame).
    void FlushDestroyed();
    // Destroys and frees every object now, drops every delayed call and routine. Systems stay.
    // Inside a frame, the objects are destroyed at once and freed when the frame ends.
    void Clear();

    int RootCount() const { return static_cast<int>(roots_.size()); }
    SceneObject* GetRoot(int index) const;
    // First object with that name (depth first from the roots, in order), or a path "root/child".
    SceneObject* FindObject(std::string_view nameOrPath, bool includeInactive = false) const;
    // Objects not destroyed.
    std::size_t ObjectCount() const;
    bool InFrame() const { return updating_; }

    // Calls OnAppPause on every enabled component of the active objects.
    void BroadcastAppPause(bool paused);

    // Systems are engine functions called once per frame in their phase, in the order added.
    int AddSystem(FramePhase phase, std::function<void(float dt)> system);
    void RemoveSystem(int id);

    DelayedCalls& GetDelayedCalls() { return *delayedCalls_; }
    RoutineRunner& GetRoutines() { return *routines_; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Templates;

    struct System
    {
        int id;
        FramePhase phase;
        std::function<void(float)> function;
    };

    SceneObject* NewObject(const std::string& name, SceneObject* parent, bool runLifecycle);
    void AddRoot(SceneObject* object, int index = -1);
    void RemoveRoot(SceneObject* object);
    void RegisterComponent(Component* component) { components_.push_back(component); }
    // Runs OnEnable / OnDisable on the subtree so each component matches its active state.
    void RefreshActive(SceneObject& object);
    void RefreshComponent(Component& component);
    void CreateTree(SceneObject& root);
    void MarkDestroyed(SceneObject& object);
    void MarkDestroyed(Component& component);
    void RunSystems(FramePhase phase, float dt);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_; // creation order, for the update passes
    std::vector<SceneObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    std::vector<System> systems_;
    int nextSystemId_ = 1;
    bool updating_ = false;
    std::unique_ptr<DelayedCalls> delayedCalls_;
    std::unique_ptr<RoutineRunner> routines_;
};

} // namespace engine
