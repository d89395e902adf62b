#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/SceneObjectUtility.h"
#include "framework/SingletonRegistry.h"

#include <mutex>
#include <type_traits>

namespace detail
{
// The lock of SingletonMono: none, as every game service lives on the main thread.
struct NoLock
{
    void lock() {}
    void unlock() {}
};
} // namespace detail

// Base of the services that are components. The first T that is created or found becomes the
// instance and is never replaced; a second T in the scene runs as an ordinary component.
// Use: class UIPanelManager : public SingletonMono<UIPanelManager> { ... };
// SingletonMonoAsync<T> does the same lookup and registration under a class-wide lock (recursive,
// as adding the component runs its creation hook, which registers under the same lock).
template <typename T, typename Lock> class SingletonMonoBase : public engine::Component
{
public:
    // The registered T: one found in the scene, or a new one on the shared object "Main".
    // Never returns null.
    static T& instance()
    {
        static_assert(std::is_base_of_v<SingletonMonoBase, T>, "T must derive from SingletonMono<T>");
        std::lock_guard<Lock> guard(locked);
        if (!instanceIsNull)
        {
            return *static_cast<T*>(s_Instance);
        }
        T* component = FindInScene();
        if (component == nullptr)
        {
            engine::SceneObject* main = SceneObjectUtility::FindOrNew("Main", true);
            // Adding runs the creation hook, which normally registers the component already.
            component = main->AddComponent<T>();
        }
        component->AppyInstance();
        return *static_cast<T*>(s_Instance);
    }

    static bool HasInstance()
    {
        std::lock_guard<Lock> guard(locked);
        return !instanceIsNull;
    }

    // Registers this component unless another one already is.
    void AppyInstance()
    {
        std::lock_guard<Lock> guard(locked);
        if (instanceIsNull)
        {
            s_Instance = this;
            instanceIsNull = false;
            SingletonRegistry::Add([] { Forget(nullptr); });
        }
    }

    // Overrides call the base first (or, like SoundManager, leave registration to instance()).
    void OnCreate() override { AppyInstance(); }
    void OnStart() override {}
    // A destroyed instance must not be handed out again; overrides call the base.
    void OnDestroy() override { Forget(this); }

protected:
    SingletonMonoBase() = default;
    ~SingletonMonoBase() override { Forget(this); }

private:
    static T* FindInScene()
    {
        engine::Scene& scene = engine::Scene::Current();
        for (int i = 0; i < scene.RootCount(); ++i)
        {
            engine::SceneObject* root = scene.GetRoot(i);
            if (root == nullptr || root->IsDestroyed())
            {
                continue;
            }
            if (T* found = root->template GetComponentInChildren<T>(true))
            {
                return found;
            }
        }
        return nullptr;
    }

    // Clears the registration when it is `which` (any registration for null).
    static void Forget(const SingletonMonoBase* which)
    {
        std::lock_guard<Lock> guard(locked);
        if (which == nullptr || s_Instance == which)
        {
            s_Instance = nullptr;
            instanceIsNull = true;
        }
    }

    static inline SingletonMonoBase* s_Instance = nullptr;
    static inline bool instanceIsNull = true;
    static inline Lock locked;
};

template <typename T> using SingletonMono = SingletonMonoBase<T, detail::NoLock>;
template <typename T> using SingletonMonoAsync = SingletonMonoBase<T, std::recursive_mutex>;
