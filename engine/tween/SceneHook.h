#pragma once

#include "engine/scene/Scene.h"

#include <functional>

namespace engine
{

// Adds an engine pass to a scene's frame once per scene, however often it is asked. A scene that is
// destroyed takes its pass with it, so a new scene (even at the same address) gets a fresh one.
class SceneHook
{
public:
    SceneHook(FramePhase phase, std::function<void(float dt)> pass);
    ~SceneHook();
    SceneHook(const SceneHook&) = delete;
    SceneHook& operator=(const SceneHook&) = delete;

    // True when the pass was added now, false when the scene already had it.
    bool Install(Scene& scene);
    bool IsInstalled(const Scene& scene) const;

private:
    struct Impl;
    Impl* impl_;
};

} // namespace engine
