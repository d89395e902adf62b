#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine
{
class Camera;
}

// Turns the sky of its camera one degree per second.
class SkyRotate : public engine::Component
{
public:
    engine::Handle<engine::Camera> skybox; // the camera whose sky turns; its own when unset
    float curtime = 0.0f;                  // the angle, degrees
    float time_rotate = 40.0f;             // kept for the scene settings; the rate is fixed

    void OnCreate() override;
    void Update() override;
};

void RegisterSkyRotate();
