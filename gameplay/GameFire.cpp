/*
 * Turns presses of the fire button into shots: one ball per press when play, the tutorial and
 * CanFire allow it, or a repeating shot while GameProp_Break::IsContinuous is set. The named
 * FireContinuous routine carries the held press, and releasing the button or disabling the
 * component stops it.
 */
#include "gameplay/GameFire.h"

#include "data/PlayerData.h"
#include "engine/core/TypeRegistry.h"
#include "framework/PathE.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/GameProp_Break.h"
#include "gameplay/NewCircleControl.h"
#include "screens/NewGamePanel.h"

namespace
{
void Shoot(const std::string& sound)
{
    SoundManager::instance().PlayEffectOneShot(PathE::toSoundPath(sound), SoundLayer::SoundOnce, false);
    C3PlayerControl::instance().FireBall();
}
} // namespace

void GameFire::OnPointDown()
{
    if (!NewCircleControl::IsGamePlay())
    {
        return;
    }
    // Continuous shots branch off here, so they skip the tutorial and CanFire tests below.
    if (GameProp_Break::IsContinuous)
    {
        // Stopped before the restart, so a second press without a release can't leave two loops
        // firing.
        StopRoutine("FireContinuous");
        StartRoutine(FireContinuous(), "FireContinuous");
        return;
    }
    // Stage 2 of a level waits for the tutorial's centre step.
    if (NewGamePanel::CurLevelIdx == 1 && !PlayerData::instance().GetGuideState(3))
    {
        return;
    }
    if (!NewCircleControl::instance().CanFire())
    {
        return;
    }
    Shoot(sound_ball);
}

void GameFire::OnPointUp()
{
    StopRoutine("FireContinuous");
}

void GameFire::OnPointerDown(engine::PointerEventData&)
{
    OnPointDown();
}

void GameFire::OnPointerUp(engine::PointerEventData&)
{
    OnPointUp();
}

void GameFire::OnDisable()
{
    StopRoutine("FireContinuous");
}

engine::Routine GameFire::FireContinuous()
{
    GameProp_Break::CloseGuideStep(17);
    while (GameProp_Break::IsContinuous)
    {
        if (NewCircleControl::IsGamePlay())
        {
            C3PlayerControl::instance().SetPropType(PropBreakType::Continuous);
            Shoot(sound_ball);
        }
        // The wait sits outside the play test: a held press fires nothing while play is halted,
        // then resumes without a new press.
        co_await engine::WaitSeconds{waitTime};
    }
}

void RegisterGameFire()
{
    engine::TypeRegistry::Register<GameFire>("GameFire")
        .Field("sound_ball", &GameFire::sound_ball)
        .Field("waitTime", &GameFire::waitTime)
        .Method("OnPointDown", &GameFire::OnPointDown)
        .Method("OnPointUp", &GameFire::OnPointUp);
}
