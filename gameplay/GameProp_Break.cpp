/*
 * Keeps the break prop's charge and spends it. Breaks reported by arcs and the centre raise the
 * fill until it becomes a charge, and one of three click handlers uses that charge up. Continuous
 * fire is a routine that drains the bar over allTime, while the static IsContinuous tells the fire
 * button and the prop cubes that it is running. UpdateProp shows a held charge, but emptying the
 * bar is left to the callers.
 */
#include "gameplay/GameProp_Break.h"

#include "data/AchieveManager.h"
#include "data/ConfigControl.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"
#include "framework/PanelName.h"
#include "framework/PathE.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"
#include "framework/UIPanelManager.h"
#include "gameplay/ArcItem.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/CenterItem.h"
#include "gameplay/FieldLookup.h"
#include "gameplay/GuideRequest.h"
#include "gameplay/NewCircleControl.h"
#include "screens/NewGamePanel.h"

#include <algorithm>
#include <string>

void GameProp_Break::CloseGuideStep(int step)
{
    if (FieldLookup::IsOpen("GuidePanel"))
    {
        FieldLookup::Call("GuideManager", "CloseGuide", step);
    }
}

void GameProp_Break::OnEnable()
{
    StopRoutine("FireContinuous");
    // The handlers capture this, so the connections are kept in a list that OnDisable empties.
    enabledSubscriptions.push_back(ArcItem::eventAddSkill.Connect([this](int curidx) { OnBreakGlass(curidx); }));
    enabledSubscriptions.push_back(CenterItem::eventAddSkill.Connect([this](int curidx) { OnBreakGlass(curidx); }));
    enabledSubscriptions.push_back(NewGamePanel::eventClearData.Connect([this] { ClearData(); }));
}

void GameProp_Break::OnDisable()
{
    enabledSubscriptions.clear();
    // Leaving the screen mid-run must not carry free, stock-frozen fire into the next attempt.
    if (IsContinuous)
    {
        StopContinuous();
    }
}

void GameProp_Break::SetFill(float value)
{
    // Stored even when there is no image, because OnBreakGlass adds to this value and not to the
    // one on screen.
    fill = value;
    if (engine::SceneObject* obj = img_prop.Get())
    {
        if (auto* image = obj->GetComponent<engine::Image>())
        {
            image->SetFillAmount(value);
        }
    }
}

void GameProp_Break::propCount(int value)
{
    // Only the upper end is limited: with a maximum of 1, adding to a held charge leaves it at 1.
    // The number is written from 2 up, so at this maximum the text stays empty.
    _propcount = std::min(value, MAXPROPCOUNT);
    UpdateProp();
    if (engine::SceneObject* obj = text_num.Get())
    {
        if (auto* text = obj->GetComponent<engine::Text>())
        {
            text->SetText(_propcount >= 2 ? std::to_string(_propcount) : std::string());
        }
    }
}

void GameProp_Break::UpdateProp()
{
    const bool held = _propcount > 0;
    if (engine::SceneObject* glow = obj_lightbg.Get())
    {
        glow->SetActive(held);
    }
    // Without a charge the fill is left alone, so a partly charged bar survives this call.
    if (held)
    {
        SetFill(1.0f);
        GuideRequest::Show(14);
    }
    if (engine::Animator* animator = animator_handletips.Get())
    {
        const char* state = held ? "btn_tips" : "btn_idle";
        if (animator->HasState(state))
        {
            animator->Play(state);
        }
    }
}

void GameProp_Break::OnBreakGlass(int curidx)
{
    // Breaks charge nothing while a charge is held or continuous fire runs, since the bar then
    // shows the charge or the remaining time.
    if (_propcount > 0 || IsContinuous)
    {
        return;
    }
    const auto& rows = ConfigControl::instance().ScoreConf().dataMaps;
    // An index outside the score table adds 0 instead of failing.
    float add = curidx >= 0 && curidx < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(curidx)].skillbar : 0.0f;
    float value = fill + add;
    // For example, a fill of 0.9 plus a skillbar of 0.25 gives 1.15: one charge, with 0.15 left
    // over. The held charge then sets the bar to 1, so the remainder is lost.
    while (value >= 1.0f)
    {
        propCount(_propcount + 1);
        value -= 1.0f;
    }
    SetFill(_propcount > 0 ? 1.0f : value);
}

void GameProp_Break::ClearData()
{
    if (IsContinuous)
    {
        StopContinuous();
    }
    // StopContinuous resets the state but doesn't end the routine, which would go on writing the
    // bar every frame.
    StopRoutine("FireContinuous");
    SetFill(0.0f);
    propCount(0);
}

void GameProp_Break::MainMono_eventAddBall()
{
    propCount(_propcount + 1);
}

void GameProp_Break::ShowNoChargeAlert()
{
    UIPanelManager::instance().OpenPanel(PanelName::Alert, {LanguageManager::instance().GetTextById(71)});
}

void GameProp_Break::OnClickedOneArc()
{
    if (!NewCircleControl::IsGamePlay() || _propcount <= 0)
    {
        return;
    }
    propCount(_propcount - 1);
    // propCount doesn't empty the bar, so the spent charge is cleared from it here.
    SetFill(0.0f);
    C3PlayerControl::instance().SetPropType(PropBreakType::Arc);
    SoundManager::instance().PlayEffectOneShot(PathE::toSoundPath(sound_ball), SoundLayer::SoundOnce, false);
    C3PlayerControl::instance().FireBall();
}

void GameProp_Break::OnClickedOneCircle()
{
    // Tested before the play state, so the alert also appears outside play.
    if (_propcount <= 0)
    {
        ShowNoChargeAlert();
        return;
    }
    if (!NewCircleControl::IsGamePlay() || _propcount != 1)
    {
        return;
    }
    CloseGuideStep(14);
    NewCircleControl& control = NewCircleControl::instance();
    // The charge is spent only when there are rings and no replacement is under way; otherwise it
    // is kept for a later click.
    if (!control.GetCircleExisting().empty() && !control.IsReplace())
    {
        propCount(0);
        SetFill(0.0f);
        AchieveManager::instance().TriggerEnter(AchievementType::SkillUseNum);
        eventUseProp.Raise(nullptr);
    }
    C3PlayerControl::instance().HitState(true);
}

void GameProp_Break::OnClickedContinuous()
{
    CloseGuideStep(14);
    if (!NewCircleControl::IsGamePlay() || _propcount <= 0)
    {
        return;
    }
    StopRoutine("FireContinuous");
    StartRoutine(FireContinuous(), "FireContinuous");
}

engine::Routine GameProp_Break::FireContinuous()
{
    GuideRequest::Show(17);
    propCount(0);
    // Set before the event is raised, so listeners that read the flag see the new state.
    IsContinuous = true;
    UpdateContinuousState.Raise();
    UpdateProp();
    elapsed = 0.0f;
    while (true)
    {
        if (elapsed >= allTime)
        {
            StopContinuous();
            co_return;
        }
        // The tutorial's hint holds the clock.
        if (!FieldLookup::IsOpen("GuidePanel"))
        {
            elapsed += engine::Clock::DeltaTime();
            // The bar shows the share of time left: with allTime at 3 s, 0.75 s elapsed gives 1 -
            // 0.25 = 0.75.
            SetFill(1.0f - elapsed / allTime);
        }
        co_await engine::NextFrame{};
    }
}

void GameProp_Break::StopContinuous()
{
    // Cleared first, so the listeners and the ball count update below already see the run as over.
    IsContinuous = false;
    SetFill(0.0f);
    UpdateContinuousState.Raise();
    // The stock was frozen: a run that ends with no balls left and none in flight is the end of the attempt.
    if (C3PlayerControl::HasInstance() && NewCircleControl::IsGamePlay())
    {
        C3PlayerControl::instance().UpdateBulletNum(0);
    }
}

void RegisterGameProp_Break()
{
    engine::TypeRegistry::Register<GameProp_Break>("GameProp_Break")
        .Field("img_prop", &GameProp_Break::img_prop)
        .Field("text_num", &GameProp_Break::text_num)
        .Field("btn_oneArc", &GameProp_Break::btn_oneArc)
        .Field("btn_oneCircle", &GameProp_Break::btn_oneCircle)
        .Field("animator_handletips", &GameProp_Break::animator_handletips)
        .Field("obj_lightbg", &GameProp_Break::obj_lightbg)
        .Field("sound_ball", &GameProp_Break::sound_ball)
        .Field("allTime", &GameProp_Break::allTime)
        .Method("OnClickedOneArc", &GameProp_Break::OnClickedOneArc)
        .Method("OnClickedOneCircle", &GameProp_Break::OnClickedOneCircle)
        .Method("OnClickedContinuous", &GameProp_Break::OnClickedContinuous)
        .Method("ClearData", &GameProp_Break::ClearData)
        .Method("MainMono_eventAddBall", &GameProp_Break::MainMono_eventAddBall);
}
