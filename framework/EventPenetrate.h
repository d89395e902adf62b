#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine
{
class Image;
}

// Lets pointers through a rectangular hole in a blocking element: with a target image, the element
// takes pointers only outside the target's rect; without one, everywhere.
class EventPenetrate : public engine::Component, public engine::IRaycastFilter
{
public:
    engine::Handle<engine::Image> target;

    bool IsRaycastLocationValid(glm::vec2 screenPoint, const engine::Camera* camera) const override;
};

void RegisterEventPenetrate();
