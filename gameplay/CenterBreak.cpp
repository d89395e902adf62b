/*
 * Carries out the steps of the centre's break, each a method registered by name, so it can be
 * called through the type registry. ClearCircle does the main work: sound, clearing the stage, an
 * event and the choice of effect. The other steps pass on to the camera, the stage control or the
 * current route point, or raise an event.
 */
#include "gameplay/CenterBreak.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "framework/SoundManager.h"
#include "gameplay/C3LevelPathItem.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/GridDissolve.h"
#include "gameplay/NewCircleControl.h"
#include "presentation/C3CameraControl.h"

void CenterBreak::ClearCircle()
{
    SoundManager::instance().PlayEffectOneShot("Sound/sfx/" + sound_explode, SoundLayer::SoundOnce, false);
    NewCircleControl& control = NewCircleControl::instance();
    control.ClearCircle();
    eventCloseGameUI.Raise();
    engine::SceneObject* normal = eff_NomalCenter.Get();
    // Asked after the stage is cleared and the event raised, so the answer reflects the state
    // those calls leave behind.
    if (!control.CurIsGoldCenter())
    {
        if (normal != nullptr)
        {
            normal->SetActive(true);
        }
        return;
    }
    if (normal != nullptr)
    {
        normal->SetActive(false);
    }
    // Tested before the pool is asked, so no effect is marked busy without a receiver to play it.
    if (startGoldBreak)
    {
        if (engine::SceneObject* effect = C3SegmentPool::instance().GetGoldEffectObject())
        {
            // The gold effect goes beside the normal one, under the same parent, or under this
            // object when no normal effect is set.
            startGoldBreak(effect, normal != nullptr ? normal->Parent() : GetObject(), 100);
        }
    }
}

namespace
{
// The grid of the route point the stage stands on.
engine::Animator* CurrentGrid()
{
    if (!NewCircleControl::HasInstance())
    {
        return nullptr;
    }
    C3LevelPathItem* point = NewCircleControl::instance().CurCenterPathItem();
    // Null covers three cases: no stage control, no current point, or a point without a grid.
    return point != nullptr ? point->centergrid.Get() : nullptr;
}
} // namespace

void CenterBreak::PlayBodong()
{
    if (C3CameraControl::HasInstance())
    {
        C3CameraControl::instance().PlayBodong(CurrentGrid());
    }
}

void CenterBreak::PlayCreateGrid()
{
    if (!NewCircleControl::HasInstance())
    {
        return;
    }
    if (C3LevelPathItem* point = NewCircleControl::instance().CurCenterPathItem())
    {
        if (GridDissolve* dissolve = point->Dissolve())
        {
            dissolve->PlayClose();
        }
    }
}

void CenterBreak::PlayHuifu()
{
    if (C3CameraControl::HasInstance())
    {
        C3CameraControl::instance().PlayToIdle(CurrentGrid());
    }
    // Checked apart from the camera, so the stage control still hears of the end when there is no
    // camera control.
    if (NewCircleControl::HasInstance())
    {
        NewCircleControl::instance().CenterPlayEnd();
    }
}

void CenterBreak::PlayWin()
{
    eventCenterBreakEnd.Raise();
}

void CenterBreak::RegisterType()
{
    engine::TypeRegistry::Register<CenterBreak>("CenterBreak")
        .Field("sound_explode", &CenterBreak::sound_explode)
        .Field("eff_NomalCenter", &CenterBreak::eff_NomalCenter)
        .Method("ClearCircle", &CenterBreak::ClearCircle)
        .Method("PlayBodong", &CenterBreak::PlayBodong)
        .Method("PlayCreateGrid", &CenterBreak::PlayCreateGrid)
        .Method("PlayHuifu", &CenterBreak::PlayHuifu)
        .Method("PlayWin", &CenterBreak::PlayWin)
        .Method("CloseUI", &CenterBreak::CloseUI);
}

void RegisterCenterBreak()
{
    CenterBreak::RegisterType();
}
