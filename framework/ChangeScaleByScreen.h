#pragma once

#include "engine/scene/Component.h"

// Shrinks its element to sizerate on a 3:4 interface root (width / height exactly 0.75), once,
// when it is created.
class ChangeScaleByScreen : public engine::Component
{
public:
    float sizerate = 0.8f;

    void OnCreate() override;
};

void RegisterChangeScaleByScreen();
