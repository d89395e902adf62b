/*
 * Subscribes to the camera control's colour event at start and passes each notice on to
 * UpdateColor, which changes nothing.
 */
#include "presentation/SkyColor.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/anim/Animator.h"
#include "presentation/C3CameraControl.h"

void SkyColor::OnStart()
{
    // The lambda captures this component, so the subscription must not outlive it; the connection
    // is therefore held as a member.
    connection_ = C3CameraControl::eventUpdateColor.Connect(
        [this](int old, int cur, float progress) { UpdateColor(old, cur, progress); });
}

void SkyColor::UpdateColor(int, int, float) {}

void RegisterSkyColor()
{
    using C = SkyColor;
    engine::TypeRegistry::Register<SkyColor>("SkyColor")
        .Field("effect_sky", &C::effect_sky)
        .Field("skycolor", &C::skycolor)
        .Field("animator_cloud", &C::animator_cloud)
        .Field("lastOldColor", &C::lastOldColor)
        .Field("lastCurIdx", &C::lastCurIdx);
}
