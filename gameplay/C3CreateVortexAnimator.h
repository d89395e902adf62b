#pragma once

#include "engine/scene/Component.h"

// Receives the creation vortex clip's events on the camera's vortex object.
class C3CreateVortexAnimator : public engine::Component
{
public:
    void OpenCircle();
    void CloseEffect();
    void OpenEffectGrid();
};

void RegisterC3CreateVortexAnimator();
