/*
 * Runs the field of a big level: it lines up one centre per stage along a route, moves the map rig
 * from point to point, builds and opens each stage's rings, and keeps the play, pause and
 * replacement state that other code asks for. IniLevel has to store a stage's data first;
 * IniCenter or NextCenter then leads through MoveCenter and MoveToBattle to BuildStage, which
 * reads it. Centres move between allcenter (free) and usedcenter (queued, current one in front),
 * and glass materials between two similar lists. Much of the work continues in tweens, routines
 * and camera clips, so ClearAll has to stop what is still under way.
 */
#include "gameplay/NewCircleControl.h"

#include "data/BulletSkinConfig.h"
#include "data/ConfigControl.h"
#include "data/NewLevelValue.h"
#include "data/PlayerData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "framework/CommonFunc.h"
#include "framework/PathE.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"
#include "gameplay/ArcItem.h"
#include "gameplay/C3LevelPath.h"
#include "gameplay/C3LevelPathItem.h"
#include "gameplay/C3LevelState.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/CircleItem.h"
#include "gameplay/FieldLayers.h"
#include "gameplay/FieldLookup.h"
#include "gameplay/GameProp_Break.h"
#include "gameplay/GamePropCube.h"
#include "gameplay/GamePropReplaceEffect.h"
#include "gameplay/GridDissolve.h"
#include "gameplay/OneLevel.h"
#include "platform/InlandSdkTools.h"
#include "presentation/C3CameraControl.h"
#include "presentation/C3ColorControl.h"
#include "screens/GuidePanel.h"
#include "screens/NewGamePanel.h"
#include "screens/NewSkinPanel.h"
#include "framework/UIPanelManager.h"
#include "platform/GameADManager.h"
#include "screens/SettingPanel.h"
#include "screens/StorePanel.h"

#include <algorithm>

namespace
{
// The camera conducts the vortex and the grid clips; calls go by name so a camera without a clip
// (or no camera at all, in headless runs) simply answers false.
engine::Component* Camera()
{
    // The live singleton is preferred; the search by type name is only the fallback and may still
    // return null.
    if (C3CameraControl::HasInstance())
    {
        return &C3CameraControl::instance();
    }
    return FieldLookup::Find("C3CameraControl");
}

bool CameraCall(const char* method, const engine::MethodArg& arg = {})
{
    engine::Component* camera = Camera();
    // BuildStage relies on the false answer: it means that no camera clip will carry the opening
    // on, so the stage must open itself.
    if (camera == nullptr || !engine::TypeRegistry::HasMethod(*camera, method))
    {
        return false;
    }
    return engine::TypeRegistry::Call(*camera, method, arg);
}

// The colour-scheme controller when the scene has one. A scene without one is walked once a frame,
// not once for every arc a stage build colours.
C3ColorControl* ColourControl()
{
    if (C3ColorControl::HasInstance())
    {
        return &C3ColorControl::instance();
    }
    static std::uint64_t missedInFrame = 0;
    // Shifted by one so that 0 can mean "no miss yet". A miss in frame 41 stores 42, so further
    // calls in that frame return at once, while frame 42 compares 43 and searches again.
    const std::uint64_t frame = engine::Clock::FrameCount() + 1;
    if (missedInFrame == frame)
    {
        return nullptr;
    }
    auto* found = dynamic_cast<C3ColorControl*>(FieldLookup::Find("C3ColorControl"));
    missedInFrame = found == nullptr ? frame : 0;
    return found;
}

void SetActive(engine::SceneObject* obj, bool state)
{
    if (obj != nullptr)
    {
        obj->SetActive(state);
    }
}

void CallOn(const engine::ObjectRef& ref, const char* typeName, const char* method, const engine::MethodArg& arg = {})
{
    engine::SceneObject* obj = ref.Get();
    if (obj == nullptr)
    {
        return;
    }
    // Inactive children are searched too, so a hidden component still gets the call, and each
    // component of that type receives it.
    for (engine::Component* c : obj->GetComponentsInChildren<engine::Component>(true))
    {
        if (c->TypeName() == typeName)
        {
            engine::TypeRegistry::Call(*c, method, arg);
        }
    }
}
} // namespace

bool NewCircleControl::IsPause()
{
    return HasInstance() && instance().ispause;
}

// False without an instance, so callers may ask before the controller exists or after it is gone.
bool NewCircleControl::IsGamePlay()
{
    return HasInstance() && instance().isGamePlay && !instance().ispause;
}

void NewCircleControl::OnCreate()
{
    SingletonMono<NewCircleControl>::OnCreate();
}

void NewCircleControl::OnStart()
{
    // Each panel reports under its own source, so closing one does not lift a pause that another
    // still holds.
    subscriptions.push_back(NewGamePanel::eventGamePause.Connect(
        [this](bool state) { SetPauseSource(PauseSource::GamePanel, state); }));
    subscriptions.push_back(SettingPanel::eventGamePause.Connect(
        [this](bool state) { SetPauseSource(PauseSource::Setting, state); }));
    subscriptions.push_back(StorePanel::eventGamePause.Connect(
        [this](bool state) { SetPauseSource(PauseSource::Store, state); }));
    subscriptions.push_back(GuidePanel::eventGamePause.Connect(
        [this](bool state) { SetPauseSource(PauseSource::Guide, state); }));
    subscriptions.push_back(ArcItem::eventBreakGlass.Connect(
        [this](int circleidx, int count) { ArcItem_eventBreakGlass(circleidx, count); }));
    IniGlassMaterial();
    IniTrackPos();
}

void NewCircleControl::OnDestroy()
{
    // The connected lambdas capture this object, so the connections are dropped before the rest of
    // the teardown.
    subscriptions.clear();
    SingletonMono<NewCircleControl>::OnDestroy();
}

// ---- Start and route walk ----

void NewCircleControl::IniLevel(const CircleData* cdata, const LevelData& lvdata, int idx)
{
    // The stage number and big-level data are still stored, so the route walk can go on.
    // BuildStage then finds curlevelData null and leaves play off.
    if (cdata == nullptr)
    {
        engine::Log::Error("没有找到配置表");
        // Forget the old stage, so a later build cannot bring it back around the next centre.
        ClearCircle();
        curlevelData = nullptr;
        BigLevelData = lvdata;
        curlevelIdx = idx;
        return;
    }
    ClearCircle();
    // A replacement left over from the previous stage would otherwise keep CanFire false on the
    // new one.
    isreplace = 0;
    if (engine::Animator* animator = animator_center.Get())
    {
        animator->gameObject()->SetActive(true);
    }
    curlevelData = cdata;
    BigLevelData = lvdata;
    curlevelIdx = idx;
    SoundManager::instance().SetPitchByLayer(SoundLayer::BGM, 1.0f);
    if (C3PlayerControl::HasInstance())
    {
        C3PlayerControl::instance().ResetAllBallState(false);
    }
}

void NewCircleControl::IniCenter()
{
    PlayerData& save = PlayerData::instance();
    // The stored index counts from 0 and the reported one from 1: constellation 2 with
    // last_levelidx 4 is sent as level_2_5.
    InlandSdkTools::instance().LevelStart(
        engine::Format("level_{0}_{1}", save.GetLastConstellationID(), save.last_levelidx + 1), "nomal");
    // Lifts the stop set by ClearAll; while it stands, BuildStage returns without building
    // anything.
    stopgame = false;
    // Gives the centres of an earlier attempt back to allcenter, so the loop below can reuse them
    // before cloning new ones.
    ClearCenter();
    SetActive(obj_rotate, false);

    // Without a table row the method ends here with no centre queued, so the walk does not start.
    NewLevelValue* level = ConfigControl::instance().NewLevelConf().GetValueById(NewGamePanel::CurBigLevel);
    if (level == nullptr)
    {
        engine::Log::Error(engine::Format("NewCircleControl: big level {0} is not in the table", NewGamePanel::CurBigLevel));
        return;
    }
    C3PlayerControl::speedRate = 0.0f;
    GameProp_Break::subvalRate = 0.0f;

    BulletSkinConfig& skins = ConfigControl::instance().BulletSkinConf();
    const BulletSkinValue* skin = skins.GetValueById(save.GetSkinBullet());
    if (skin == nullptr)
    {
        engine::Log::Warning(engine::Format("NewCircleControl: ball skin {0} is not in the table", save.GetSkinBullet()));
        // Falls back to the first skin in the table, and with an empty table to a default
        // BulletSkinValue, so InitData is still given a skin.
        skin = skins.dataMaps.empty() ? nullptr : &skins.dataMaps.front();
    }
    C3PlayerControl::instance().InitData(skin != nullptr ? *skin : BulletSkinValue{}, level->bullet);

    // One route point and one centre are prepared for each stage of the big level.
    const int n = static_cast<int>(level->AllLevel().size());
    centerpoint.clear();
    for (C3LevelPathItem* item : C3LevelPath::instance().GetLevelPath(n))
    {
        centerpoint.emplace_back(item);
    }

    engine::SceneObject* tmpl = obj_centeritem.Get();
    for (int i = 0; i < n && tmpl != nullptr; ++i)
    {
        // Dead references go first, so the front entry used below is alive. A clone is made only
        // when none is free: with two free centres and n of 4, the third and fourth rounds each
        // clone one.
        std::erase_if(allcenter, [](const engine::ObjectRef& ref) { return ref.IsNull(); });
        if (allcenter.empty())
        {
            engine::SceneObject* clone = engine::Templates::Clone(*tmpl, tmpl->Parent());
            allcenter.push_back(clone->Ref());
        }
        engine::SceneObject* center = allcenter.front().Get();
        allcenter.erase(allcenter.begin());
        usedcenter.push_back(center->Ref());
        center->SetActive(false);
        center->SetParent(tmpl->Parent(), true);
        // Set after the reparenting, because keeping the world placement can change the local
        // scale.
        center->GetTransform().SetLocalScale(glm::vec3(1.0f));
        // If the route has fewer points than stages, the extra centres are queued all the same and
        // stay where they are.
        C3LevelPathItem* point = i < static_cast<int>(centerpoint.size()) ? centerpoint[static_cast<std::size_t>(i)].Get() : nullptr;
        if (point != nullptr && point->point_center)
        {
            center->GetTransform().SetPosition(point->point_center->GetTransform().Position());
        }
    }
    // curlevelIdx is not set in this method; the value stored by IniLevel decides which point the
    // walk heads for.
    MoveCenter();
}

// Snaps the rig to the battery of a fresh one-point route, without a tween and without queuing any
// centre.
void NewCircleControl::MapMoveRotate()
{
    C3LevelPath& path = C3LevelPath::instance();
    path.ClearGrid();
    centerpoint.clear();
    for (C3LevelPathItem* item : path.GetLevelPath(1))
    {
        centerpoint.emplace_back(item);
    }
    curlevelIdx = 0;
    if (engine::SceneObject* rig = mapmove.Get())
    {
        // A leg still running would carry the rig off the point it is snapped to.
        engine::Tweens::KillTarget(rig);
        C3LevelPathItem* point = centerpoint.empty() ? nullptr : centerpoint.front().Get();
        if (point != nullptr && point->point_battery)
        {
            const engine::Transform& battery = point->point_battery->GetTransform();
            rig->GetTransform().SetRotation(battery.Rotation());
            rig->GetTransform().SetPosition(battery.Position());
        }
    }
    ClearCenter();
}

void NewCircleControl::OpenFirstGrid()
{
    C3LevelPathItem* point = centerpoint.empty() ? nullptr : centerpoint.front().Get();
    if (point != nullptr)
    {
        SetActive(point->GridObject(), true);
    }
}

void NewCircleControl::MoveCenter()
{
    // Stage 0 starts in place. Later stages travel in two legs of center_movetime each, so a value
    // of 0.5 means one second on the way.
    const float movetime = curlevelIdx == 0 ? 0.0f : center_movetime;
    std::erase_if(usedcenter, [](const engine::ObjectRef& ref) { return ref.IsNull(); });
    if (usedcenter.empty())
    {
        // With no centre left no leg is started and no stage is built, but listeners still get the
        // progress event.
        engine::Log::Error("中心点不够");
        eventUpdateLevelProgress.Raise();
        return;
    }
    const bool inRoute = curlevelIdx >= 0 && curlevelIdx < static_cast<int>(centerpoint.size());
    C3LevelPathItem* point = inRoute ? centerpoint[static_cast<std::size_t>(curlevelIdx)].Get() : nullptr;
    // Kept in a member because MoveToBattle, OpenAllCircle and CloseCreateEffect need the point
    // later, after tweens or clips have run.
    _curcenterpathitem = point;
    if (point != nullptr)
    {
        C3LevelState::instance().OpenLevel(point->obj_word.Get());
    }
    if (curlevelIdx == 0)
    {
        MoveToBattle(0.0f);
    }
    else
    {
        engine::SceneObject* rig = mapmove.Get();
        C3LevelPathItem* previous = curlevelIdx - 1 < static_cast<int>(centerpoint.size())
                                        ? centerpoint[static_cast<std::size_t>(curlevelIdx - 1)].Get()
                                        : nullptr;
        if (rig != nullptr && point != nullptr && point->point_battery)
        {
            // Lasts as long as the first leg, so the rig already faces its final way when the
            // second leg begins.
            engine::Tween::Rotate(rig, point->point_battery->GetTransform().EulerAngles(), movetime)
                .SetEase(engine::Ease::Linear);
        }
        // The first leg leads through the centre just cleared. If the previous point has none, the
        // rig's own position is used, and the leg takes its time without moving.
        glm::vec3 through = rig != nullptr ? rig->GetTransform().Position() : glm::vec3(0.0f);
        if (previous != nullptr && previous->point_center)
        {
            through = previous->point_center->GetTransform().Position();
        }
        if (rig != nullptr)
        {
            engine::Tween::Move(rig, through, movetime)
                .SetEase(engine::Ease::Linear)
                .OnComplete([this, movetime] { MoveToBattle(movetime); });
        }
        else
        {
            // Without a rig the same time passes before the walk goes on, so the stage is still
            // reached.
            engine::Tween::DelayedCall(movetime, [this, movetime] { MoveToBattle(movetime); }, this);
        }
    }
    eventUpdateLevelProgress.Raise();
}

// The second leg, ending at the battery of the current point. If the rig, point or battery is
// missing, a delayed call of equal length leads to BuildStage instead.
void NewCircleControl::MoveToBattle(float movetime)
{
    engine::SceneObject* rig = mapmove.Get();
    C3LevelPathItem* point = _curcenterpathitem.Get();
    if (rig != nullptr && point != nullptr && point->point_battery)
    {
        engine::Tween::Move(rig, point->point_battery->GetTransform().Position(), movetime)
            .SetEase(engine::Ease::Linear)
            .OnComplete([this] { BuildStage(); });
        return;
    }
    engine::Tween::DelayedCall(movetime, [this] { BuildStage(); }, this);
}

void NewCircleControl::BuildStage()
{
    // ClearAll may have run while the rig was travelling; the tween still completes, and this
    // keeps it from building a stage nobody is waiting for.
    if (stopgame)
    {
        return;
    }
    C3LevelState::instance().CloseLevel();
    // From here the centre belongs to trans_centerparent. Zeroing its local position drops the
    // place it was given along the route.
    if (engine::SceneObject* center = CurCenter())
    {
        center->SetParent(trans_centerparent.Get(), false);
        center->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
    // The grid left behind is hidden only now that the rig has arrived; stage 0 has no grid behind
    // it.
    if (curlevelIdx > 0 && curlevelIdx - 1 < static_cast<int>(centerpoint.size()))
    {
        if (C3LevelPathItem* previous = centerpoint[static_cast<std::size_t>(curlevelIdx - 1)].Get())
        {
            SetActive(previous->GridObject(), false);
        }
    }
    isexpedite = false;
    // Rings stay hidden while they are being rebuilt; OpenCircleByTime shows them again.
    for (const auto& slot : allcircle)
    {
        if (CircleItem* ring = slot.Get())
        {
            ring->gameObject()->SetActive(false);
        }
    }
    ClearHitTimeData();
    if (curlevelData == nullptr)
    {
        engine::Log::Error(engine::Format("NewCircleControl: stage {0} has no small-level row; play stays off", curlevelIdx));
        return;
    }
    CreateCircle();
    SoundManager::instance().PlayEffectOneShot(PathE::toSoundPath(sound_Level_Change), SoundLayer::SoundOnce, false);
    // On stage 0 a successful call leaves the rest to the camera's clip, so OpenAllCircle and
    // CloseCreateEffect must not be called here as well. In every other case they run directly,
    // since play starts only in CloseCreateEffect.
    if (curlevelIdx == 0 && CameraCall("PlayCreateVortex", curlevelData->num))
    {
        return;
    }
    OpenAllCircle();
    CloseCreateEffect();
}

// IniLevel has to store the next stage before this is called, or MoveCenter heads for the point
// the rig is already at.
void NewCircleControl::NextCenter()
{
    SetActive(obj_rotate, false);
    std::erase_if(usedcenter, [](const engine::ObjectRef& ref) { return ref.IsNull(); });
    if (!usedcenter.empty())
    {
        // Not null, because dead entries were just removed. The finished centre goes to the back
        // of allcenter, and the next one in usedcenter becomes current.
        engine::SceneObject* done = usedcenter.front().Get();
        done->SetActive(false);
        allcenter.push_back(done->Ref());
        usedcenter.erase(usedcenter.begin());
    }
    MoveCenter();
}

void NewCircleControl::CreateCircle()
{
    InlandSdkTools::instance().CustomEvent(
        engine::Format("levelstart_{0}_{1}", NewGamePanel::CurBigLevel, NewGamePanel::CurLevelIdx));
    if (curlevelData == nullptr)
    {
        engine::Log::Error("NewCircleControl: no stage to build");
        return;
    }
    // Ring k takes row k - 1, since rows count from 0 and the rings being built from 1: with num
    // 3, slots 3, 2 and 1 take rows 2, 1 and 0. A missing slot or row is skipped and the others
    // are still built.
    const auto& rings = curlevelData->AllCircle();
    for (int k = curlevelData->num; k >= 1; --k)
    {
        CircleItem* ring = GetCircleItem(k);
        if (ring == nullptr || k - 1 >= static_cast<int>(rings.size()))
        {
            continue;
        }
        // Built at its open size: a ring still closed to nothing has no space to build its arcs in.
        ring->DoOpen();
        ring->CreateNewLevel(k, rings[static_cast<std::size_t>(k - 1)]);
        ring->DoOpen();
    }
}

void NewCircleControl::OpenAllCircle()
{
    SetActive(CurCenter(), true);
    StartRoutine(OpenCircleByTime(), "OpenCircleByTime");
    // The rings open even without a route point; only the grid and camera effects depend on it.
    if (C3LevelPathItem* point = _curcenterpathitem.Get())
    {
        CameraCall("PlayGameStart", curlevelIdx);
        if (GridDissolve* dissolve = point->Dissolve())
        {
            dissolve->PlayOpen();
        }
        CameraCall("SetVortexState", 1);
        CameraCall("PlayVortexIdel");
    }
}

engine::Routine NewCircleControl::OpenCircleByTime()
{
    co_await engine::WaitSeconds{opencircle_delaytime};
    // All rings are shown together and then opened slot by slot. BeforePlayOpen runs while a ring
    // is still hidden, so it is prepared before it can be seen.
    for (const auto& slot : allcircle)
    {
        if (CircleItem* ring = slot.Get())
        {
            ring->BeforePlayOpen();
            ring->gameObject()->SetActive(true);
        }
    }
    for (int i = 0; i < static_cast<int>(allcircle.size()); ++i)
    {
        if (CircleItem* ring = GetCircleItem(i))
        {
            ring->OpenAllArcItem();
        }
        // The camera's index runs one behind the slot: slot 3 closes effect 2, and slot 0 closes
        // none.
        if (i > 0)
        {
            CameraCall("CloseCreatecircle", i - 1);
        }
        // Empty slots wait too, so the length depends only on the slot count: six slots at 0.1
        // seconds take 0.6.
        co_await engine::WaitSeconds{opencircletime};
    }
    // Left until each slot has had its turn, so the resizing does not begin before the last ring
    // has been told to open.
    UpdateSizeByLevel();
}

engine::Routine NewCircleControl::CreateExpansionCircle(float startwait)
{
    co_await engine::WaitSeconds{startwait};
    // Tested after the wait, since the stage may have been cleared in the meantime.
    if (curlevelData == nullptr)
    {
        co_return;
    }
    const auto& rings = curlevelData->AllCircle();
    for (int k = curlevelData->num; k >= 1; --k)
    {
        if (CircleItem* ring = GetCircleItem(k); ring != nullptr && k - 1 < static_cast<int>(rings.size()))
        {
            ring->CreateNewLevel(k, rings[static_cast<std::size_t>(k - 1)]);
            ring->DoOpen();
        }
        // The pause between rings lets them appear one after another, from the highest slot down,
        // whereas CreateCircle builds them all in one go.
        co_await engine::WaitSeconds{nextcircleTime};
    }
}

void NewCircleControl::CloseCreateEffect()
{
    CameraCall("CloseCreateVortex");
    if (C3LevelPathItem* point = _curcenterpathitem.Get())
    {
        SetActive(point->GridObject(), true);
    }
    // Play begins here and not at the end of the ring opening: when BuildStage calls this
    // directly, OpenCircleByTime is still in its first wait.
    SetGamePlay(true);
    // The try-out offer comes only as a big level's first stage opens, and only with rewarded offers on.
    GameADManager& ads = GameADManager::instance();
    if (NewGamePanel::CurLevelIdx == 0 && ads.IncludeAD() && ads.IncentiveAd())
    {
        if (std::optional<int> skin = NewSkinPanel::ConsiderTryOut())
        {
            UIPanelManager::instance().OpenPanel(PanelName::NewSkinPanel, {*skin});
        }
    }
}

void NewCircleControl::UpdateSizeByLevel()
{
    if (!BigLevelData.IsExpand)
    {
        return;
    }
    // The two rings are looked up separately, so an empty slot for one does not keep the other
    // from resizing.
    CircleItem* small = GetCircleItem(BigLevelData.SmallIdx);
    CircleItem* big = GetCircleItem(BigLevelData.BigIdx);
    if (small != nullptr)
    {
        small->UpdateRadius(BigLevelData.SmallIdx, BigLevelData.BigIdx, 1.5f);
    }
    if (big != nullptr)
    {
        big->UpdateRadius(BigLevelData.SmallIdx, BigLevelData.BigIdx, 1.5f);
    }
}

// A one-stage counterpart of IniCenter: a single centre is placed on a one-point route and shown
// at once, with no walk, ball setup or level event.
void NewCircleControl::EditorIniCenter()
{
    // Fills the glass pool here so that this path does not depend on OnStart having done it.
    IniGlassMaterial();
    centerpoint.clear();
    for (C3LevelPathItem* item : C3LevelPath::instance().GetLevelPath(1))
    {
        centerpoint.emplace_back(item);
    }
    engine::SceneObject* tmpl = obj_centeritem.Get();
    if (tmpl == nullptr)
    {
        return;
    }
    std::erase_if(allcenter, [](const engine::ObjectRef& ref) { return ref.IsNull(); });
    if (allcenter.empty())
    {
        allcenter.push_back(engine::Templates::Clone(*tmpl, tmpl->Parent())->Ref());
    }
    engine::SceneObject* center = allcenter.front().Get();
    allcenter.erase(allcenter.begin());
    usedcenter.push_back(center->Ref());
    center->SetActive(true);
    center->SetParent(tmpl->Parent(), true);
    center->GetTransform().SetLocalScale(glm::vec3(1.0f));
    C3LevelPathItem* point = centerpoint.empty() ? nullptr : centerpoint.front().Get();
    if (point != nullptr && point->point_center)
    {
        center->GetTransform().SetPosition(point->point_center->GetTransform().Position());
    }
    curlevelIdx = 0;
}

// ---- Centre-break animations ----

void NewCircleControl::PlayNext()
{
    if (engine::Animator* animator = animator_center.Get())
    {
        animator->Play("next");
    }
    SetActive(obj_rotate, false);
}

void NewCircleControl::PlayEnd()
{
    if (engine::Animator* animator = animator_center.Get())
    {
        animator->Play("end");
    }
    SetActive(obj_rotate, false);
}

void NewCircleControl::CenterPlayEnd()
{
    engine::SceneObject* center = CurCenter();
    if (center == nullptr)
    {
        return;
    }
    for (engine::Animator* animator : center->GetComponentsInChildren<engine::Animator>(true))
    {
        // A centre may hold several animators, hidden ones included. The first that has this state
        // plays it, and the rest are left alone.
        if (animator->HasState("centereffect_end"))
        {
            animator->Play("centereffect_end");
            return;
        }
    }
}

void NewCircleControl::ClearCenterShow()
{
    SetActive(obj_rotate, false);
}

// ---- Play state ----

void NewCircleControl::SetGamePlay(bool state)
{
    // Stored before the event is raised, so a listener that calls IsGamePlay already sees the new
    // value.
    isGamePlay = state;
    if (!state)
    {
        isexpedite = false;
    }
    // Raised even when the state did not change, so listeners must cope with repeats.
    eventUpdateGameState.Raise(state);
}

void NewCircleControl::GameOver()
{
    SetGamePlay(false);
}

// A pause from outside the panels, with no source of its own. Passing false clears the sources of
// all panels; passing true leaves them alone, so the next panel to close lifts this pause too if
// no other source is set.
void NewCircleControl::eventGamePause(bool state)
{
    pauseSources = state ? pauseSources : 0u;
    ApplyPause(state);
}

void NewCircleControl::SetPauseSource(PauseSource source, bool state)
{
    // One bit per source: sources numbered 0 and 2 together give 1 | 4 = 5. Closing the first
    // leaves 4, which is not zero, so the game stays paused.
    const unsigned bit = 1u << static_cast<unsigned>(source);
    pauseSources = state ? (pauseSources | bit) : (pauseSources & ~bit);
    ApplyPause(pauseSources != 0u);
}

void NewCircleControl::ApplyPause(bool state)
{
    // Has to be worked out before ispause is overwritten. It is true only on a real change from
    // paused to running, so repeated calls with false do not repeat the check below.
    const bool lifted = ispause && !state;
    ispause = state;
    // A ball that came home during the pause may have been the last: its end-of-stock check was
    // dropped by the screen while paused, so make it again now.
    if (lifted && isGamePlay && C3PlayerControl::HasInstance())
    {
        C3PlayerControl::instance().UpdateBulletNum(0);
    }
}

// Used as a factor, so its neutral value is 1 and not 0.
float NewCircleControl::Expedite() const
{
    return isexpedite ? expediteValue : 1.0f;
}

void NewCircleControl::SetExpediteState(bool state)
{
    isexpedite = state;
}

bool NewCircleControl::IsVeer() const
{
    return BigLevelData.IsVeer;
}

// ---- Clearing ----

void NewCircleControl::ClearCircle()
{
    // Slot 0 is left out here, as it is when rings are built from table rows, where numbering
    // starts at 1.
    for (int i = 1; i < static_cast<int>(allcircle.size()); ++i)
    {
        if (CircleItem* ring = GetCircleItem(i))
        {
            ring->ResetData();
        }
    }
    SetActive(CurCenter(), false);
    isChangeCircle = false;
    isChangeBall = false;
    ClearMaterial();
}

void NewCircleControl::ClearCenter()
{
    for (const engine::ObjectRef& ref : usedcenter)
    {
        // Only living centres go back to allcenter; references to destroyed ones vanish when
        // usedcenter is cleared below.
        if (engine::SceneObject* center = ref.Get())
        {
            center->SetActive(false);
            allcenter.push_back(ref);
        }
    }
    CameraCall("SetVortexState", 0);
    usedcenter.clear();
    SetActive(obj_Battery, false);
}

void NewCircleControl::ClearAll()
{
    // Two means are needed: StopAllRoutines ends a ring opening in mid-wait, while the flag covers
    // the rig's tweens, which are not killed here.
    stopgame = true;
    StopAllRoutines();
    // Comes before ClearCenter, because it hides the current centre and finds it through
    // usedcenter, which ClearCenter empties.
    ClearCircle();
    ClearCenter();
    SetActive(obj_rotate, false);
    if (engine::Animator* animator = animator_center.Get())
    {
        animator->gameObject()->SetActive(false);
    }
    CallOn(propcube, "GamePropCube", "ClearCube");
}

// ---- Queries ----

C3LevelPathItem* NewCircleControl::CurCenterPathItem() const
{
    return _curcenterpathitem.Get();
}

bool NewCircleControl::CurIsGoldCenter() const
{
    // NextCenter takes each finished centre out of usedcenter, so a size of 1 means the last stage
    // of the route is being played.
    return usedcenter.size() == 1 && PlayerData::instance().IsGoldCenter(NewGamePanel::CurBigLevel);
}

int NewCircleControl::GetBigLevelCenterType() const
{
    return static_cast<int>(BigLevelData.CenterType);
}

CircleItem* NewCircleControl::GetCircleItem(int slot) const
{
    // An index out of range and an empty slot both give null, so callers need just one check and
    // may pass computed indexes.
    if (slot < 0 || slot >= static_cast<int>(allcircle.size()))
    {
        return nullptr;
    }
    return allcircle[static_cast<std::size_t>(slot)].Get();
}

glm::vec3 NewCircleControl::GetEulerAngles(int idx) const
{
    CircleItem* ring = GetCircleItem(idx);
    if (ring == nullptr)
    {
        // An unknown ring falls back to the angles of slot 0, and to zero when that is missing as
        // well.
        ring = GetCircleItem(0);
    }
    return ring != nullptr ? ring->GetTransform().LocalEulerAngles() : glm::vec3(0.0f);
}

bool NewCircleControl::GetCircleItemExisting(int idx) const
{
    CircleItem* ring = GetCircleItem(idx);
    return ring != nullptr && !ring->GetCurArcExisting().empty();
}

bool NewCircleControl::ShowNextCircle()
{
    // Set only while the balls are being cleared, so CanFire answers false to anything that asks
    // during that call.
    isChangeCircle = true;
    if (C3PlayerControl::HasInstance())
    {
        C3PlayerControl::instance().ClearAllUsedBall();
    }
    isChangeCircle = false;
    return false;
}

// Returns the first living entry. Dead ones are skipped and not removed, which lets the query stay
// const; the methods that advance the queue do the removing.
engine::SceneObject* NewCircleControl::CurCenter() const
{
    for (const engine::ObjectRef& ref : usedcenter)
    {
        if (engine::SceneObject* center = ref.Get())
        {
            return center;
        }
    }
    return nullptr;
}

// ---- Streaks ----

HitType NewCircleControl::SetHitCircle()
{
    const int streak = C3PlayerControl::HasInstance() ? C3PlayerControl::instance().GetBreakGlass() : 0;
    HitType rating = HitType::None;
    // Streaks of 1, 3 and 5 or more are rated Good, Cool and Perfect. Streaks of 0, 2 and 4 stay
    // at None and raise no event.
    if (streak >= 5)
    {
        rating = HitType::Perfect;
    }
    else if (streak == 3)
    {
        rating = HitType::Cool;
    }
    else if (streak == 1)
    {
        rating = HitType::Good;
    }
    if (rating != HitType::None)
    {
        eventContinueHit.Raise(rating);
    }
    return rating;
}

void NewCircleControl::ClearHitTimeData()
{
    hittimelist.clear();
}

int NewCircleControl::GetHitTimeByTime(float time) const
{
    // Counts the entries no older than time seconds: at 10 with a window of 2, an entry from 8.5
    // or exactly 8 counts and one from 7.9 does not.
    const double now = engine::Clock::Time();
    return static_cast<int>(std::count_if(hittimelist.begin(), hittimelist.end(),
                                          [now, time](float t) { return now - t <= time; }));
}

// ---- Glass materials ----

int NewCircleControl::GetMaterialIdx(bool iscolor, bool canhit, bool isgold) const
{
    // The order of the tests matters, as gold wins over both other flags and an arc that cannot be
    // hit is never coloured. Index 0 is unhittable glass, 1 plain, 2 to 5 the colour schemes and 6
    // gold; big level 7 has scheme 3, so its coloured glass is 5.
    if (isgold)
    {
        return 6;
    }
    if (!canhit)
    {
        return 0;
    }
    if (!iscolor)
    {
        return 1;
    }
    return 2 + GetColorIdx();
}

std::shared_ptr<engine::Material> NewCircleControl::GetModel(int index) const
{
    if (index < 0 || index >= static_cast<int>(material_model.size()))
    {
        engine::Log::Error(engine::Format("NewCircleControl: no model glass material {0}", index));
        return nullptr;
    }
    // The cache grows to match material_model on demand and is filled one entry at a time. A load
    // that failed leaves a null entry and is tried again on the next request.
    if (models_.size() < material_model.size())
    {
        models_.resize(material_model.size());
    }
    auto& model = models_[static_cast<std::size_t>(index)];
    if (!model)
    {
        model = engine::Material::Load(material_model[static_cast<std::size_t>(index)]);
    }
    return model;
}

// Hands out the shared model itself, so a change made to the result shows wherever that model is
// used. CreateMaterial gives a separate instance instead.
std::shared_ptr<engine::Material> NewCircleControl::GetColorMaterial(bool iscolor, bool canhit, bool isgold) const
{
    return GetModel(GetMaterialIdx(iscolor, canhit, isgold));
}

std::shared_ptr<engine::Material> NewCircleControl::NewGlassCopy()
{
    std::shared_ptr<engine::Material> model = material_model.empty() ? nullptr : GetModel(0);
    // If no model can be had, a plain material on a fixed shader takes its place, so the pool
    // never holds null and its entries can be used unchecked.
    return model ? std::make_shared<engine::Material>(*model) : std::make_shared<engine::Material>("Ringshot/Unlit");
}

std::shared_ptr<engine::Material> NewCircleControl::CreateMaterial(bool iscolor, bool canhit, bool isgold)
{
    const int index = GetMaterialIdx(iscolor, canhit, isgold);
    // kGlassPoolSize is only the starting stock; a stage that needs more adds copies one by one,
    // and they stay in the pool afterwards.
    if (unuseGlassMaterial.empty())
    {
        unuseGlassMaterial.push_back(NewGlassCopy());
    }
    std::shared_ptr<engine::Material> mat = unuseGlassMaterial.front();
    unuseGlassMaterial.erase(unuseGlassMaterial.begin());
    useGlassMaterial.push_back(mat);
    // Takes the values of the glass set, keeping the pooled instance (renderers hold it).
    if (std::shared_ptr<engine::Material> model = GetModel(index))
    {
        *mat = *model;
    }
    // Has to follow the value copy above, which would otherwise overwrite the scheme's colours.
    if (C3ColorControl* colours = ColourControl())
    {
        colours->SetMaterialColor(mat.get(), index);
    }
    return mat;
}

// Returns the materials without destroying them. A renderer that still holds one will change its
// look when CreateMaterial hands it out again, so the rings have to be reset first, as ClearCircle
// does.
void NewCircleControl::ClearMaterial()
{
    for (auto& mat : useGlassMaterial)
    {
        unuseGlassMaterial.push_back(mat);
    }
    useGlassMaterial.clear();
}

void NewCircleControl::IniGlassMaterial()
{
    // Both lists are emptied first, so a second call replaces the pool instead of doubling it.
    unuseGlassMaterial.clear();
    useGlassMaterial.clear();
    for (int i = 0; i < kGlassPoolSize; ++i)
    {
        unuseGlassMaterial.push_back(NewGlassCopy());
    }
}

int NewCircleControl::GetColorIdx() const
{
    return GetColorByLevel(NewGamePanel::CurBigLevel);
}

// Level 6 gives scheme 2. For -1 the first % yields -1, adding 4 makes 3, and the second % leaves
// it at 3.
int NewCircleControl::GetColorByLevel(int levelid)
{
    // Non-negative even for a negative id, so the index stays inside the four schemes.
    return ((levelid % 4) + 4) % 4;
}

std::shared_ptr<engine::Material> NewCircleControl::GetModelMaterial() const
{
    // The colour schemes start at index 2, the same offset GetMaterialIdx uses for coloured glass.
    return GetModel(2 + GetColorIdx());
}

void NewCircleControl::UpdateQuality(const std::shared_ptr<engine::Shader>& shader)
{
    for (auto& mat : unuseGlassMaterial)
    {
        mat->SetShader(shader);
    }
    C3ColorControl* colours = ColourControl();
    for (int i = 0; i < static_cast<int>(material_model.size()); ++i)
    {
        // The models must change together with the pool, because CreateMaterial copies a model
        // over the pooled material and would bring the former shader back. This also loads models
        // not used so far.
        if (std::shared_ptr<engine::Material> model = GetModel(i))
        {
            model->SetShader(shader);
            if (colours != nullptr)
            {
                colours->ChangeGlassMaterialColor(model.get(), i, i, 1.0f);
            }
        }
    }
}

// ---- Firing and props ----

bool NewCircleControl::CanFire() const
{
    // A pause is not part of this answer; IsGamePlay and IsPause cover that.
    return isGamePlay && !isChangeCircle && !isChangeBall && !IsReplace();
}

// Lists the rings a prop can act on: main rings first, then those of nested levels. The pointers
// are plain ones, so use the list at once and keep a Handle for anything that must last.
std::vector<CircleItem*> NewCircleControl::GetCircleExisting() const
{
    std::vector<CircleItem*> result;
    for (int i = 1; i < static_cast<int>(allcircle.size()); ++i)
    {
        CircleItem* ring = GetCircleItem(i);
        // A ring counts as standing while it has arcs left; one already being replaced is left out
        // so it is not chosen twice.
        if (ring != nullptr && !ring->IsReplace() && !ring->GetCurArcExisting().empty())
        {
            result.push_back(ring);
        }
    }
    // Unlike the first pass this one includes slot 0, which can contribute nested rings although
    // it is not listed itself.
    for (int i = 0; i < static_cast<int>(allcircle.size()); ++i)
    {
        if (CircleItem* ring = GetCircleItem(i))
        {
            for (CircleItem* nested : ring->GetCurOneLevelExisting())
            {
                result.push_back(nested);
            }
        }
    }
    return result;
}

void NewCircleControl::ReplaceCircle(CircleItem* item)
{
    // A count, because replacements can overlap: with two under way, firing stays blocked until
    // both are closed. It rises even for a null item, so each call needs its CloseReplace.
    ++isreplace;
    if (item != nullptr)
    {
        item->SetReplace();
    }
}

void NewCircleControl::CloseReplace()
{
    // IniLevel may have reset the count before a late replacement closes. Without the lower limit
    // it would drop to -1, and the next replacement would bring it to 0 and not block firing.
    isreplace = std::max(0, isreplace - 1);
}

// Plays the replacement effect that fits the ring's shape and leaves the swap of arcs to its end.
// Where the effect or its path is missing, PropReplaceAllArc is called at once, so the replacement
// still completes.
void NewCircleControl::ReplaceMoveCallBack(CircleItem* item)
{
    if (item == nullptr)
    {
        return;
    }
    // Resizing is set up for a pair of rings, so when one of them is replaced the radius state is
    // reset on every ring and not just on this one.
    if (item->RadiusState() == ExtendRadiusState::Extend)
    {
        for (const auto& slot : allcircle)
        {
            if (CircleItem* ring = slot.Get())
            {
                ring->ResetRadiusState();
            }
        }
    }
    const std::vector<engine::ObjectRef>* round = &effect_replace;
    const std::vector<engine::ObjectRef>* polygon = &effect_replace_polygon;
    // A ring inside a nested level uses that level's own effects. The search starts at the ring's
    // parent, and without a nested level the controller's lists stay in use.
    if (engine::SceneObject* parent = item->gameObject()->Parent())
    {
        if (OneLevel* nested = parent->GetComponentInParent<OneLevel>())
        {
            round = &nested->effect_replace;
            polygon = &nested->effect_replace_polygon;
        }
    }
    // Ring numbers start at 1 and the lists at 0, so ring 1 uses effects[0]. A ring numbered 0
    // gives -1 and ends in the branch without an effect.
    const int index = item->CircleIdx() - 1;
    const bool isRound = item->ArcData().ShapeType == ShapeTypeEnum::Circle;
    const std::vector<engine::ObjectRef>& effects = isRound ? *round : *polygon;
    engine::SceneObject* effect = index >= 0 && index < static_cast<int>(effects.size())
                                      ? effects[static_cast<std::size_t>(index)].Get()
                                      : nullptr;
    if (effect == nullptr)
    {
        engine::Log::Warning(engine::Format("NewCircleControl: no replace effect for ring {0}", item->CircleIdx()));
        item->PropReplaceAllArc();
        return;
    }
    // The holder is what gets turned and attached to the ring, leaving the effect free to move
    // within it. An effect without a parent serves as its own holder.
    engine::SceneObject* holder = effect->Parent() != nullptr ? effect->Parent() : effect;
    // Done before the reparenting. Under the ring, the same local angles would be added on top of
    // the ring's own rotation.
    holder->GetTransform().SetLocalEulerAngles(item->GetTransform().LocalEulerAngles());
    holder->SetParent(item->gameObject(), true);
    if (isRound)
    {
        // Its clip replaces the ring's arcs, then hides it.
        if (auto* round = effect->GetComponent<GamePropReplaceEffect>())
        {
            round->circleitem = item;
        }
        // Comes after the ring has been handed over, because activating the object can start the
        // clip that needs it.
        effect->SetActive(true);
        return;
    }
    std::vector<glm::vec3> path;
    for (engine::SceneObject* marker : item->GetPoints())
    {
        if (marker == nullptr)
        {
            continue;
        }
        // Moving each marker under the holder converts its place into the space the effect travels
        // in. The position is read before the marker goes back to the pool.
        marker->SetParent(holder, true);
        path.push_back(marker->GetTransform().LocalPosition());
        C3SegmentPool::instance().BackNullObj(marker);
    }
    effect->SetActive(true);
    if (path.empty())
    {
        item->PropReplaceAllArc();
        return;
    }
    // Closes the outline, so corners A, B, C become A, B, C, A and the effect ends where it began.
    path.push_back(path.front());
    effect->GetTransform().SetLocalPosition(path.front());
    // The ring can be destroyed while the effect is tracing it; the handle then yields null and no
    // arcs are replaced.
    engine::Handle<CircleItem> ring(item);
    engine::Tween::Path(effect, path, 0.3f, engine::PathType::Linear, true)
        .SetEase(engine::Ease::Linear)
        .OnComplete([ring] {
            if (CircleItem* target = ring.Get())
            {
                target->PropReplaceAllArc();
            }
        });
}

void NewCircleControl::ShowPropCube()
{
    // The carrier may be hidden, so the search below includes inactive children.
    engine::SceneObject* carrierObject = propcube.Get();
    GamePropCube* carrier = carrierObject != nullptr ? carrierObject->GetComponentInChildren<GamePropCube>(true) : nullptr;
    // Drawing the type spends the save's cube allowance, so nothing is drawn without a carrier to show it.
    if (carrier == nullptr)
    {
        engine::Log::Warning("NewCircleControl: no prop-cube carrier; no cube this attempt");
        return;
    }
    PlayerData& save = PlayerData::instance();
    if (!save.IsPropCube(NewGamePanel::CurBigLevel))
    {
        return;
    }
    const CubePropType kind = save.GetCubePropType();
    engine::Log::Info(engine::Format("Prop cube sent across the field: type {0}", static_cast<int>(kind)));
    carrier->SetCubeByType(kind);
}

engine::SceneObject* NewCircleControl::CloneBreakEffect(engine::Transform& at)
{
    engine::SceneObject* source = eff_break.Get();
    if (source == nullptr)
    {
        return nullptr;
    }
    // Created at the given transform only to take over its place, then moved next to this
    // controller, so the effect is not hidden or turned along with the object it came from.
    engine::SceneObject* effect = CommonFunc::CreateObject(&at, source);
    if (effect != nullptr)
    {
        effect->SetParent(GetObject()->Parent(), true);
    }
    return effect;
}

void NewCircleControl::ClearPropCube()
{
    CallOn(propcube, "GamePropCube", "ClearCube");
}

// ---- Other ----

void NewCircleControl::IniTrackPos()
{
    // Projects a marker onto the screen with the 3D camera. A missing marker or camera gives (0,
    // 0); the results are stored, so GetSoundPos does not follow later camera movement.
    auto screenOf = [](const engine::ObjectRef& ref) {
        engine::SceneObject* obj = ref.Get();
        if (obj == nullptr || !C3CameraControl::HasInstance())
        {
            return glm::vec2(0.0f);
        }
        engine::Camera* camera = C3CameraControl::instance().camera3d();
        if (camera == nullptr)
        {
            return glm::vec2(0.0f);
        }
        glm::vec3 p = camera->WorldToScreenPoint(obj->GetTransform().Position());
        return glm::vec2(p.x, p.y);
    };
    track_left = screenOf(obj_left);
    track_right = screenOf(obj_right);
}

SoundPos NewCircleControl::GetSoundPos(glm::vec2 screenPos) const
{
    // Only x is compared, and the limits themselves count as the middle: with limits 300 and 780,
    // x = 299 is Left while 300 and 780 are Nomal.
    if (screenPos.x < track_left.x)
    {
        return SoundPos::Left;
    }
    if (screenPos.x > track_right.x)
    {
        return SoundPos::Right;
    }
    return SoundPos::Nomal;
}

void NewCircleControl::SetLayer(engine::SceneObject* obj, bool state)
{
    if (obj != nullptr)
    {
        // Ending a guide step puts the object on the Space layer whatever layer it was on before,
        // so do not use this for objects that belong elsewhere.
        CommonFunc::SetLayer(&obj->GetTransform(), state ? FieldLayers::Guide : FieldLayers::Space);
    }
}

void NewCircleControl::Guide(int guideId, bool state)
{
    // Takes the ring's getter as a member pointer, so steps that highlight different kinds of arc
    // share one walk over the rings.
    auto arcs = [this, state](std::vector<ArcItem*> (CircleItem::*list)() const) {
        for (const auto& slot : allcircle)
        {
            if (CircleItem* ring = slot.Get())
            {
                for (ArcItem* arc : (ring->*list)())
                {
                    SetLayer(arc->gameObject(), state);
                }
            }
        }
    };
    // Nothing remembers what was highlighted, so a step has to be ended with the same id and state
    // false. Ids without a case do nothing.
    switch (guideId)
    {
    case 1:
        if (CircleItem* ring = GetCircleItem(1))
        {
            SetLayer(ring->gameObject(), state);
        }
        break;
    case 3:
    case 10:
        SetLayer(CurCenter(), state);
        break;
    case 7:
        arcs(&CircleItem::GetAll_Bullet);
        break;
    case 8:
        arcs(&CircleItem::GetAll_Color);
        break;
    case 9:
        arcs(&CircleItem::GetAll_Alpha);
        break;
    case 11:
        SetLayer(propcube.Get(), state);
        break;
    case 12:
        for (const auto& slot : allcircle)
        {
            if (CircleItem* ring = slot.Get())
            {
                SetLayer(ring->gameObject(), state);
            }
        }
        SetLayer(CurCenter(), state);
        break;
    case 13:
        arcs(&CircleItem::GetAll_Gold);
        break;
    default:
        break;
    }
}

void NewCircleControl::Guide15(bool state)
{
    for (const auto& slot : allcircle)
    {
        if (CircleItem* ring = slot.Get())
        {
            // Arcs are looked up anew on each call, so ending the step resets those in the list at
            // that moment.
            for (ArcItem* arc : ring->GetAll_0())
            {
                SetLayer(arc->gameObject(), state);
            }
        }
    }
}

void NewCircleControl::ArcItem_eventBreakGlass(int, int)
{
    // On a stage with IsVeer set, any glass break turns every ring from slot 1 up; which ring
    // broke and how much are ignored.
    if (!BigLevelData.IsVeer)
    {
        return;
    }
    for (int i = 1; i < static_cast<int>(allcircle.size()); ++i)
    {
        if (CircleItem* ring = GetCircleItem(i))
        {
            ring->ChangeTurnTo();
        }
    }
}

void RegisterNewCircleControl()
{
    // OpenAllCircle and CloseCreateEffect must stay callable by name: when the camera's clip takes
    // over the first stage, BuildStage does not call them itself.
    engine::TypeRegistry::Register<NewCircleControl>("NewCircleControl")
        .Field("eff_break", &NewCircleControl::eff_break)
        .Field("eff_break_prop", &NewCircleControl::eff_break_prop)
        .Field("allcircle", &NewCircleControl::allcircle)
        .Field("obj_rotate", &NewCircleControl::obj_rotate)
        .Field("animator_center", &NewCircleControl::animator_center)
        .Field("nextcircleTime", &NewCircleControl::nextcircleTime)
        .Field("expediteValue", &NewCircleControl::expediteValue)
        .Field("material_model", &NewCircleControl::material_model)
        .Field("effect_replace", &NewCircleControl::effect_replace)
        .Field("effect_replace_polygon", &NewCircleControl::effect_replace_polygon)
        .Field("obj_replace", &NewCircleControl::obj_replace)
        .Field("allBoundryPanel", &NewCircleControl::allBoundryPanel)
        .Field("obj_centeritem", &NewCircleControl::obj_centeritem)
        .Field("trans_centerparent", &NewCircleControl::trans_centerparent)
        .Field("obj_Battery", &NewCircleControl::obj_Battery)
        .Field("mapmove", &NewCircleControl::mapmove)
        .Field("center_movetime", &NewCircleControl::center_movetime)
        .Field("sound_Level_Change", &NewCircleControl::sound_Level_Change)
        .Field("obj_creategrid", &NewCircleControl::obj_creategrid)
        .Field("opencircle_delaytime", &NewCircleControl::opencircle_delaytime)
        .Field("opencircletime", &NewCircleControl::opencircletime)
        .Field("propcube", &NewCircleControl::propcube)
        .Field("maxhittime", &NewCircleControl::maxhittime)
        .Field("obj_left", &NewCircleControl::obj_left)
        .Field("obj_right", &NewCircleControl::obj_right)
        .Method("IniCenter", &NewCircleControl::IniCenter)
        .Method("MapMoveRotate", &NewCircleControl::MapMoveRotate)
        .Method("OpenFirstGrid", &NewCircleControl::OpenFirstGrid)
        .Method("OpenAllCircle", &NewCircleControl::OpenAllCircle)
        .Method("CloseCreateEffect", &NewCircleControl::CloseCreateEffect)
        .Method("PlayNext", &NewCircleControl::PlayNext)
        .Method("PlayEnd", &NewCircleControl::PlayEnd)
        .Method("CenterPlayEnd", &NewCircleControl::CenterPlayEnd)
        .Method("ClearCenterShow", &NewCircleControl::ClearCenterShow)
        .Method("ClearAll", &NewCircleControl::ClearAll)
        .Method("ClearCircle", &NewCircleControl::ClearCircle)
        .Method("ShowPropCube", &NewCircleControl::ShowPropCube);
}
