/*
 * Each late update projects the launcher's world position through the 3D camera to the screen,
 * then through the root canvas to the world point where the Rtrans object is put. If the target, a
 * singleton, the camera or the canvas is missing, the element stays where it was.
 */
#include "gameplay/BulletPos.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/C3PlayerControl.h"
#include "presentation/C3CameraControl.h"

void BulletPos::LateUpdate()
{
    engine::SceneObject* target = Rtrans.Get();
    if (target == nullptr || !C3PlayerControl::HasInstance() || !C3CameraControl::HasInstance())
    {
        return;
    }
    engine::Camera* camera = C3CameraControl::instance().camera3d();
    auto* rect = GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    if (camera == nullptr || canvas == nullptr)
    {
        return;
    }
    screepos = camera->WorldToScreenPoint(C3PlayerControl::instance().GetTransform().Position());
    // The canvas takes only x and y; the z of the projected point is dropped here.
    endpos = canvas->ScreenToWorld({screepos.x, screepos.y});
    target->GetTransform().SetPosition(endpos);
}

void RegisterBulletPos()
{
    engine::TypeRegistry::Register<BulletPos>("BulletPos").Field("Rtrans", &BulletPos::Rtrans);
}
