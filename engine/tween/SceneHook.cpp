/*
 * Registers one pass with each scene and remembers which scenes have it. The scene's system holds
 * a shared token and the hook a weak one, so an expired token means that scene's pass is gone.
 */
#include "engine/tween/SceneHook.h"

#include <memory>
#include <vector>

namespace engine
{

struct SceneHook::Impl
{
    struct Entry
    {
        const Scene* scene;
        // Held only by the pass inside the scene: it expires when the scene drops its systems.
        std::weak_ptr<int> token;
    };
    FramePhase phase;
    std::function<void(float)> pass;
    std::vector<Entry> entries;
};

SceneHook::SceneHook(FramePhase phase, std::function<void(float dt)> pass) : impl_(new Impl{phase, std::move(pass), {}})
{
}

SceneHook::~SceneHook()
{
    delete impl_;
}

bool SceneHook::IsInstalled(const Scene& scene) const
{
    for (const Impl::Entry& entry : impl_->entries)
    {
        if (entry.scene == &scene && !entry.token.expired())
        {
            return true;
        }
    }
    return false;
}

bool SceneHook::Install(Scene& scene)
{
    // Entries of dead scenes are dropped first, which keeps the list from growing as scenes come
    // and go.
    std::erase_if(impl_->entries, [](const Impl::Entry& entry) { return entry.token.expired(); });
    if (IsInstalled(scene))
    {
        return false;
    }
    auto token = std::make_shared<int>(0);
    // Copied so that the system doesn't depend on the hook's lifetime.
    std::function<void(float)> pass = impl_->pass;
    scene.AddSystem(impl_->phase, [token, pass](float dt) { pass(dt); });
    impl_->entries.push_back({&scene, token});
    return true;
}

} // namespace engine
