/*
 * Turns a click on the replace button, a replace cube or the break prop into one ring being
 * rebuilt. Only the click is charged; the events enter at UseProp directly. UseProp picks a
 * standing ring at random, marks it through NewCircleControl and launches an effect whose arrival
 * calls ReplaceMoveCallBack. Marking raises a count there that blocks firing, so a started
 * replacement has to reach that callback, at once if nothing can fly. Event connections last from
 * OnEnable to OnDisable, and the button's look is recomputed from live state.
 */
#include "gameplay/GameProp_Replace.h"

#include "data/ConstData.h"
#include "data/PlayerData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/PanelName.h"
#include "framework/UIPanelManager.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/CircleItem.h"
#include "gameplay/FieldLayers.h"
#include "gameplay/GameProp_Break.h"
#include "gameplay/GamePropCubeItem.h"
#include "gameplay/MoveToTranform.h"
#include "gameplay/NewCircleControl.h"
#include "platform/InlandSdkTools.h"
#include "presentation/C3CameraControl.h"

namespace
{
// Reach of the placement ray from its origin. A surface farther away is not hit, and the effect
// then stays where it was instantiated.
constexpr float kRayLength = 100.0f;
} // namespace

void GameProp_Replace::OnEnable()
{
    // The lambdas capture this component, so their connections are collected in one list that
    // OnDisable can drop as a whole.
    enabledSubscriptions.push_back(PlayerData::eventUpdateGold.Connect([this](int num, bool state) { UpdatePropNum(num, state); }));
    enabledSubscriptions.push_back(
        NewCircleControl::eventUpdateGameState.Connect([this](bool state) { NewCircleControl_eventUpdateGameState(state); }));
    enabledSubscriptions.push_back(GamePropCubeItem::eventPropCubeReplace.Connect(
        [this](engine::SceneObject* cube) { GamePropCubeItem_eventPropCubeReplace(cube); }));
    enabledSubscriptions.push_back(
        C3PlayerControl::eventContinueObstacle.Connect([this](bool state) { C3PlayerControl_eventContinueObstacle(state); }));
    // The break prop passes the object its flight should start from and skips the payment done in
    // OnClickedUseProp.
    enabledSubscriptions.push_back(GameProp_Break::eventUseProp.Connect([this](engine::SceneObject* from) { UseProp(from); }));
    // Gold or rings may have changed while the button was disabled and not listening, so its look
    // is brought up to date here.
    UpdatePropNum(0, false);
}

void GameProp_Replace::OnDisable()
{
    // Without this, each further enable would add a second set of connections, and one cube event
    // would start two replacements.
    enabledSubscriptions.clear();
}

void GameProp_Replace::OnClickedUseProp()
{
    // This is also false when no controller exists or the game is paused, so instance() below is
    // reached only with a live controller.
    if (!NewCircleControl::IsGamePlay())
    {
        return;
    }
    NewCircleControl& control = NewCircleControl::instance();
    // Checked before any payment: a click with no ring to replace, or with a replacement still
    // pending, costs nothing.
    if (!control.GetCircleExisting().empty() && !control.IsReplace())
    {
        InlandSdkTools::instance().CustomEvent("Game_Prop_Replace");
        PlayerData& save = PlayerData::instance();
        // A free prop goes before gold. Otherwise the price is passed as a negative amount, and
        // the result of SetPlayerGold decides between launching and opening the store.
        if (save.GetFreeProp() > 0)
        {
            UseProp(nullptr);
            save.SetFreeProp(-1);
        }
        else if (save.SetPlayerGold(-ConstData::PRICE_REPLACE(), false))
        {
            UseProp(nullptr);
        }
        else
        {
            UIPanelManager::instance().OpenPanel(PanelName::StorePanel);
        }
        InlandSdkTools::instance().CustomEvent("use_item");
    }
    // Clicks that found no ring to replace come here too, since only the IsGamePlay check returns
    // early.
    if (C3PlayerControl::HasInstance())
    {
        C3PlayerControl::instance().HitState(true);
    }
}

// Cube and break events come here without the IsReplace check made for clicks, so flights can
// overlap; NewCircleControl keeps a count rather than a flag for that reason.
void GameProp_Replace::UseProp(engine::SceneObject* fromobj)
{
    NewCircleControl& control = NewCircleControl::instance();
    // Taken before ReplaceCircle marks a ring, because GetCircleExisting leaves out main rings
    // that are already being replaced.
    const std::vector<CircleItem*> targets = control.GetCircleExisting();
    if (!targets.empty())
    {
        // With three rings the call is Range(0, 3) and must give 0, 1 or 2, so the upper bound has
        // to be one that is never returned.
        CircleItem* ring = targets[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(targets.size())))];
        control.ReplaceCircle(ring);
        engine::SceneObject* arrival = ring->GetFirstArcPos();
        engine::SceneObject* effect = arrival != nullptr ? LaunchEffect(fromobj) : nullptr;
        if (effect == nullptr)
        {
            // Paid for, so the ring is replaced at once rather than leaving the stage unable to fire.
            engine::Log::Warning(engine::Format("GameProp_Replace: nothing flies to ring {0}; replaced at once",
                                                ring->CircleIdx()));
            control.ReplaceMoveCallBack(ring);
        }
        else
        {
            // The mover works in the parent's local space, so hanging the effect on the ring lets
            // the whole flight turn along with it.
            effect->SetParent(ring->gameObject(), true);
            auto* mover = effect->GetComponent<MoveToTranform>();
            if (mover == nullptr)
            {
                mover = effect->AddComponent<MoveToTranform>();
            }
            // The ring or the controller can be destroyed during the flight. The handle then
            // yields null and the arrival does nothing.
            const engine::Handle<CircleItem> target(ring);
            mover->SetValue(arrival, movetime, [target] {
                if (CircleItem* item = target.Get(); item != nullptr && NewCircleControl::HasInstance())
                {
                    NewCircleControl::instance().ReplaceMoveCallBack(item);
                }
            });
        }
    }
    UpdatePropNum(0, false);
}

engine::SceneObject* GameProp_Replace::LaunchEffect(engine::SceneObject* fromobj)
{
    // A null result sends UseProp down its immediate path, so a missing template costs the
    // animation but not the replacement.
    if (!engine::Templates::Exists(kStartEffect))
    {
        return nullptr;
    }
    engine::SceneObject* button = btn_replace.Get();
    engine::SceneObject* effect = engine::Templates::Instantiate(kStartEffect, button != nullptr ? button : GetObject());
    if (effect == nullptr)
    {
        return nullptr;
    }
    if (fromobj == nullptr)
    {
        PlaceAtButtonRay(*effect);
    }
    else
    {
        // Placed beside the cube rather than under it, then set to the cube's world position, so
        // the effect does not hang on the cube itself.
        effect->SetParent(fromobj->Parent(), true);
        effect->GetTransform().SetPosition(fromobj->GetTransform().Position());
    }
    return effect;
}

// Maps the button from the interface into the field: its canvas position becomes a screen point,
// the 3D camera casts a ray through it, and the effect is put where the ray first hits.
void GameProp_Replace::PlaceAtButtonRay(engine::SceneObject& effect) const
{
    engine::SceneObject* button = btn_replace.Get();
    engine::Camera* camera = C3CameraControl::HasInstance() ? C3CameraControl::instance().camera3d() : nullptr;
    auto* rect = button != nullptr ? button->GetComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    // A missing button gives a null rect and that a null canvas, so this one test also guards the
    // use of button below.
    if (camera == nullptr || canvas == nullptr)
    {
        return;
    }
    const glm::vec2 screen = canvas->WorldToScreen(button->GetTransform().Position());
    const engine::Ray ray = camera->ScreenPointToRay(screen);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray.origin, ray.direction, kRayLength, FieldLayers::Mask(FieldLayers::Ignore), hit))
    {
        // Only a temporary parent: UseProp moves the effect to the ring afterwards, keeping the
        // world position set here.
        effect.SetParent(hit.object, true);
        effect.GetTransform().SetPosition(hit.point);
    }
}

// Both parameters are ignored and everything is read afresh, which is why callers simply pass 0
// and false.
void GameProp_Replace::UpdatePropNum(int, bool)
{
    const bool hasTarget = NewCircleControl::HasInstance() && !NewCircleControl::instance().GetCircleExisting().empty();
    SetActive(obj_replace, hasTarget);
    // Gold equal to the price is enough, so obj_null shows only below it.
    SetActive(obj_null, PlayerData::instance().GetPlayerGold() < ConstData::PRICE_REPLACE());
}

void GameProp_Replace::NewCircleControl_eventUpdateGameState(bool)
{
    UpdatePropNum(0, false);
}

void GameProp_Replace::GamePropCubeItem_eventPropCubeReplace(engine::SceneObject* cube)
{
    UseProp(cube);
}

void GameProp_Replace::C3PlayerControl_eventContinueObstacle(bool state)
{
    engine::Animator* animator = animator_btn.Get();
    if (animator == nullptr || !animator->GetObject()->ActiveInHierarchy())
    {
        return;
    }
    const char* name = state ? "btn_tips" : "btn_idle";
    // An animator without these states is left as it is instead of being asked for an unknown one.
    if (animator->HasState(name))
    {
        animator->Play(name);
    }
}

void RegisterGameProp_Replace()
{
    // The strings are lookup keys separate from the C++ names. If a member is renamed its key has
    // to stay, or whatever binds by the old key no longer finds it.
    engine::TypeRegistry::Register<GameProp_Replace>("GameProp_Replace")
        .Field("btn_replace", &GameProp_Replace::btn_replace)
        .Field("text_replacenum", &GameProp_Replace::text_replacenum)
        .Field("obj_null", &GameProp_Replace::obj_null)
        .Field("animator_btn", &GameProp_Replace::animator_btn)
        .Field("obj_replace", &GameProp_Replace::obj_replace)
        .Field("movetime", &GameProp_Replace::movetime)
        .Method("OnClickedUseProp", &GameProp_Replace::OnClickedUseProp);
}
