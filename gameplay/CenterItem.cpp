/*
 * Turns a ball's contact with the centre target into the end of the stage. OnTriggerEnter filters
 * by object name and hands over to HitCenter, which checks the contact, marks the ball, raises the
 * reward events, moves the rings on, starts the shatter and raises eventGameOver last.
 * ShowEffCrazing and SetEffValue dress the shatter's particle systems with the current material
 * and boundary planes, both taken from NewCircleControl.
 */
#include "gameplay/CenterItem.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "framework/CommonFunc.h"
#include "gameplay/C3Ball.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/NewCircleControl.h"

void CenterItem::OnTriggerEnter(engine::Component& other)
{
    engine::SceneObject* object = other.GetObject();
    // The name only has to contain "ball" somewhere; HitCenter still refuses an object that has no
    // C3Ball.
    if (object != nullptr && object->Name().find("ball") != std::string::npos)
    {
        HitCenter(object);
    }
}

bool CenterItem::HitCenter(engine::SceneObject* objball)
{
    C3Ball* ball = objball != nullptr ? objball->GetComponent<C3Ball>() : nullptr;
    if (ball == nullptr || ball->IsCollision())
    {
        return false;
    }
    // A win while paused would be ignored by the screen and paid again by the next ball.
    if (!NewCircleControl::IsGamePlay())
    {
        return false;
    }
    // Marked before the events go out, so a second trigger from the same ball stops at the
    // IsCollision test and is not paid twice. The refusals above leave the ball unmarked, so it
    // can still count later.
    ball->SetCollision();
    CommonFunc::HandheldVibrate(3);
    C3PlayerControl::instance().HitState(true);
    eventBreakCenter.Raise(0, 1);
    eventAddSkill.Raise(0);
    eventHitEnergy.Raise(GetObject());
    NewCircleControl& control = NewCircleControl::instance();
    control.SetHitCircle();
    control.ShowNextCircle();
    ShowEffCrazing();
    eventGameOver.Raise();
    return true;
}

void CenterItem::ShowEffCrazing()
{
    // This method is also registered by name, so it can run without HitCenter and with no control
    // present.
    if (!NewCircleControl::HasInstance())
    {
        return;
    }
    NewCircleControl& control = NewCircleControl::instance();
    const std::shared_ptr<engine::Material> material =
        control.CurIsGoldCenter() ? control.GetColorMaterial(false, false, true) : control.GetModelMaterial();
    for (const auto& parsys : allparsys)
    {
        SetEffValue(parsys.Get(), material, control.GetBoundryPanel());
    }
}

void CenterItem::SetEffValue(engine::SceneObject* parsys, const std::shared_ptr<engine::Material>& material,
                             const std::vector<engine::ObjectRef>& allboundry)
{
    auto* system = parsys != nullptr ? parsys->GetComponent<engine::ParticleSystem>() : nullptr;
    if (system == nullptr)
    {
        return;
    }
    // Without a material the system keeps the one it has, but its planes are still replaced.
    if (material)
    {
        system->SetSharedMaterial(material);
    }
    // Cleared first so that planes of an earlier call do not pile up. The list takes the addresses
    // of the transforms, so the boundary objects have to outlive their use here.
    system->collisionPlanes.clear();
    for (const auto& plane : allboundry)
    {
        if (plane)
        {
            system->collisionPlanes.push_back(&plane->GetTransform());
        }
    }
}

void CenterItem::UpdateSubParsys(const glm::vec4& color)
{
    for (const auto& parsys : subParsys)
    {
        if (auto* system = parsys ? parsys->GetComponent<engine::ParticleSystem>() : nullptr)
        {
            system->SetStartColour(color);
        }
    }
}

void CenterItem::RegisterType()
{
    engine::TypeRegistry::Register<CenterItem>("CenterItem")
        .Field("allparsys", &CenterItem::allparsys)
        .Field("subParsys", &CenterItem::subParsys)
        .Field("sound_center", &CenterItem::sound_center)
        .Field("sound_Impact_Center", &CenterItem::sound_Impact_Center)
        .Method("ShowEffCrazing", &CenterItem::ShowEffCrazing);
}

void RegisterCenterItem()
{
    CenterItem::RegisterType();
}
