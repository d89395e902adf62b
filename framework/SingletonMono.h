#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/SceneObjectUtility.h"
#include "framework/SingletonRegistry.h"

#include <type_traits>

// Base of the services that are components. The first T that is created or found becomes the
// instance and is never replaced; a second T in the scene runs as an ordinary component.
// Use: class UIPanelManager : public SingletonMono<UIPanelManager> { ... };
template <typename T> class SingletonMono : public engine::Component
{
public:
    // The registered T: one found in the scene, or a new one on the shared object "Main".
    // Never returns null.
    static T& instance()
    {
        static_assert(std::is_base_of_v<SingletonMono<T>, T>, "T must derive from SingletonMono<T>");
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

    static bool HasInstance() { return !instanceIsNull; }

    // Registers this component unless another one already is.
    void AppyInstance()
    {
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
    SingletonMono() = default;
    ~SingletonMono() override { Forget(this); }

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
    static void Forget(const SingletonMono* which)
    {
        if (which == nullptr || s_Instance == which)
        {
            s_Instance = nullptr;
            instanceIsNull = true;
        }
    }

    static inline SingletonMono* s_Instance = nullptr;
    static inline bool instanceIsNull = true;
};
