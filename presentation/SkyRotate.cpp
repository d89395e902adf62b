/*
 * Advances an angle with game time and writes it into the sky material of a camera each frame. The
 * camera is the one set beforehand or else the one on the same object, looked up again whenever
 * the handle is empty.
 */
#include "presentation/SkyRotate.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/time/Clock.h"

#include <cmath>

void SkyRotate::OnCreate()
{
    if (skybox.Get() == nullptr)
    {
        skybox = engine::Handle<engine::Camera>(GetComponent<engine::Camera>());
    }
}

void SkyRotate::Update()
{
    // The wrap keeps the angle below a full turn: 359.99 plus 0.02 becomes about 0.01. It advances
    // even while no camera or sky is present.
    curtime = std::fmod(curtime + engine::Clock::DeltaTime(), 360.0f);
    engine::Camera* camera = skybox.Get();
    if (camera == nullptr)
    {
        camera = GetComponent<engine::Camera>();
        skybox = engine::Handle<engine::Camera>(camera);
    }
    if (camera != nullptr && camera->skybox)
    {
        camera->skybox->SetFloat("_Rotation", curtime);
    }
}

void RegisterSkyRotate()
{
    using C = SkyRotate;
    engine::TypeRegistry::Register<SkyRotate>("SkyRotate")
        .Field("skybox", &C::skybox)
        .Field("curtime", &C::curtime)
        .Field("time_rotate", &C::time_rotate);
}
