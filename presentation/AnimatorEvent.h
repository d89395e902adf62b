#pragma once

#include "engine/scene/Component.h"

// Receiver of an animation event that hides its own object at the end of a clip.
class AnimatorEvent : public engine::Component
{
public:
    void CloseSelf();
};

void RegisterAnimatorEvent();
