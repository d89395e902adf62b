#pragma once

#include "engine/core/Event.h"

namespace engine
{

// Raised once a scene has been built from its asset.
struct SceneEvents
{
    static inline Event<> sceneLoaded;
};

} // namespace engine
