#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine
{
class RectTransform;
}

// Scales its element up by the larger relative deviation of the interface root from the 576 x 1024
// reference (in either direction), once, when it starts; nothing for a root of zero size or a
// deviation beyond 10.
class UISelfAdaption : public engine::Component
{
public:
    static inline const glm::vec2 Screen_standard{576.0f, 1024.0f};
    engine::Handle<engine::RectTransform> recttrans;

    void OnStart() override;
    // The scale for a root of that size (0 when none applies).
    static float ScaleFor(glm::vec2 rootSize);
};

void RegisterUISelfAdaption();
