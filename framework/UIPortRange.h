#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine
{
class RectTransform;
}

// On a screen more than twice as tall as wide (by pixels), moves its rect to anchored position
// (10, 22) with size delta (-156, -44), once, when it starts.
class UIPortRange : public engine::Component
{
public:
    engine::Handle<engine::RectTransform> recttrans;

    void OnStart() override;
};

void RegisterUIPortRange();
