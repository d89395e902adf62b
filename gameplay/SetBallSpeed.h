#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

// Debug widget: shows the ball speed and changes it by one.
class SetBallSpeed : public engine::Component
{
public:
    engine::ObjectRef text_speed;

    void OnStart() override;
    void UpdateSpeed();
    void Add();
    void Subtract();
};

void RegisterSetBallSpeed();
