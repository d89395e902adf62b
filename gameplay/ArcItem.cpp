/*
 * Runs one slot of a ring: it builds the slot's mesh and glass, animates it, and settles what a
 * ball's hit does. SetValue3D turns the slot's data into the flags canhit, _iscolor and
 * curhittime, which together with _isgold choose the material, the reward and whether a hit
 * counts. Enabling the object starts the routine for its arcType, so the data has to be set before
 * that; disabling stops it. The Color routine rewrites the flags while it blends, so a hit is
 * judged by the look of the moment. CollisionEnter filters hits and hands them by ball type to one
 * of three Resolve methods, each of which ends by closing the ball.
 */
#include "gameplay/ArcItem.h"

#include "data/AchieveManager.h"
#include "data/ConfigControl.h"
#include "data/ConstData.h"
#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/time/Clock.h"
#include "framework/CommonFunc.h"
#include "framework/SoundManager.h"
#include "gameplay/C3Ball.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/CircleItem.h"
#include "gameplay/CircleMaker3D.h"
#include "gameplay/NewCircleControl.h"
#include "gameplay/OneLevel.h"
#include "gameplay/GuideRequest.h"
#include "presentation/C3CameraControl.h"
#include "screens/NewGamePanel.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace
{
// Width of a ring between its inner and outer radius; the same value is handed to the mesh maker
// for both of its size arguments.
constexpr float kBand = 0.15f;

bool NameHas(const engine::SceneObject* object, const char* part)
{
    return object != nullptr && object->Name().find(part) != std::string::npos;
}

// Kinds 0 and 1 are the unbreakable and the plain glass, so the colour of the current big level is
// offset by 2.
int ColourKind()
{
    return 2 + NewCircleControl::GetColorByLevel(NewGamePanel::CurBigLevel);
}

// The shipped look of a glass index: the level controller's model material.
std::shared_ptr<engine::Material> GlassModel(int index)
{
    if (NewCircleControl::HasInstance())
    {
        return NewCircleControl::instance().GetModel(index);
    }
    // Without a level controller the models are loaded by name. The order has to match
    // MaterialKind: 0 unbreakable, 1 plain, 2 to 5 colours, 6 gold.
    static constexpr const char* kNames[] = {"GlassUnbreakable", "GlassPlain",   "GlassColour0", "GlassColour1",
                                             "GlassColour2",     "GlassColour3", "GlassGold"};
    return engine::Material::Load(kNames[std::clamp(index, 0, 6)]);
}

// Only the properties in these two lists are blended; whatever else the target material holds
// keeps its value.
constexpr const char* kGlassColours[] = {"_ColorGlass", "_SpecColor"};
constexpr const char* kGlassFloats[] = {"_EmissiveIntensity", "_SpecularIntensity", "_FresnelStrength",
                                        "_Glossiness", "_NormalIntensity", "_ReflectionIntensity",
                                        "_BlurReflection", "_Refraction", "_Transparency",
                                        "_RefractionOffsetX", "_RefractionOffsetY"};

// The glass values of two indices blended at progress, written into mat with the glass shader.
void BlendGlass(engine::Material& mat, int from, int to, float progress)
{
    const auto a = GlassModel(from);
    const auto b = GlassModel(to);
    // With either model absent the material is left wholly as it was, not half blended.
    if (!a || !b)
    {
        return;
    }
    const float t = std::clamp(progress, 0.0f, 1.0f);
    // The shader cannot be blended, so the target's is used from the first step on, and only the
    // values below move gradually.
    mat.SetShader(b->GetShader());
    for (const char* name : kGlassColours)
    {
        mat.SetColor(name, engine::LerpColour(a->GetColor(name), b->GetColor(name), t));
    }
    for (const char* name : kGlassFloats)
    {
        // Linear blend: from 0.2 to 0.6 at t = 0.25 gives 0.2 + 0.4 * 0.25 = 0.3.
        mat.SetFloat(name, a->GetFloat(name) + (b->GetFloat(name) - a->GetFloat(name)) * t);
    }
}

void PlayOnce(const std::string& name)
{
    SoundManager::instance().PlayEffectOneShot(engine::Format("Sound/sfx/{0}", name), SoundLayer::SoundOnce, false);
}

bool Paused()
{
    return NewCircleControl::IsPause();
}
} // namespace

// Finds the mesh maker in three steps: the one already set in the field, then one among the
// children, then a new child object made for it.
void ArcItem::OnCreate()
{
    if (!circlemaker3d)
    {
        circlemaker3d = GetComponentInChildren<CircleMaker3D>(true);
    }
    if (!circlemaker3d)
    {
        engine::SceneObject* maker = GetObject()->GetScene().CreateObject("maker", GetObject());
        circlemaker3d = maker->AddComponent<CircleMaker3D>();
    }
}

void ArcItem::OnDestroy()
{
    if (circlemaker3d)
    {
        circlemaker3d->BackBoundary();
    }
}

// Derives the hit flags from hitNum: below 0 is an empty slot, 0 unbreakable, 1 plain, above 1
// coloured. For example hitNum 3 gives _iscolor and canhit true and curhittime 1.
void ArcItem::BaseIni3D(const ArcItemData& arcdata, int idx)
{
    ArcData = arcdata;
    circleidx = idx;
    _iscolor = arcdata.hitNum > 1;
    canhit = arcdata.hitNum > 0;
    // A Color arc starts at 1 even when hitNum is 0, because UpdateColor can make it breakable
    // later; with canhit true and curhittime 0, CollisionEnter would take it for already broken.
    curhittime = (arcdata.hitNum > 1 || arcdata.arcType == ArcTypeEnum::Color) ? 1 : arcdata.hitNum;
}

// Loads new data into the arc and rebuilds it. BaseIni3D has to run first, since the material and
// the visibility are chosen from what it stores. No behaviour routine is started here; that is
// left to StartBehaviour.
void ArcItem::SetValue3D(float angle, const ArcItemData& arcdata, int idx, int segmentsnum)
{
    if (circleitem && circleitem->IsReplace())
    {
        StopArcRoutines();
    }
    BaseIni3D(arcdata, idx);
    UpdateArc3D(angle, segmentsnum);
    UpdateMeshAngle();
}

// Glass index for the present flags. The order of the tests matters: gold wins over everything,
// and an arc that cannot be hit shows as unbreakable whatever its colour flag says.
int ArcItem::MaterialKind() const
{
    if (_isgold)
    {
        return 6;
    }
    if (!canhit)
    {
        return 0;
    }
    if (!_iscolor)
    {
        return 1;
    }
    return ColourKind();
}

int ArcItem::GetMaterialsIdx(int idx) const
{
    return idx >= 2 ? ColourKind() : std::clamp(idx, 0, 6);
}

// Radii of the ring at an index. Index 0 or less is the centre disc, 0 to 0.6; from 1 on the
// middle radii start at 0.8 and lie 0.4 apart. Index 3 has its middle at 0.8 + 0.8 = 1.6, so it
// spans 1.525 to 1.675.
SectorData ArcItem::DealRadius(int idx, float angle)
{
    if (idx <= 0)
    {
        return SectorData(0.0f, 0.6f, angle);
    }
    const float mean = 0.8f + 0.4f * static_cast<float>(idx - 1);
    return SectorData(mean - kBand / 2.0f, mean + kBand / 2.0f, angle);
}

// Recomputes the sector, refreshes the glass and rebuilds the mesh. The first call creates
// curMaterial; later calls copy the model's values into that same object, so whatever already
// shares it sees the new look.
void ArcItem::UpdateArc3D(float angle, int segmentsnum)
{
    curdata = DealRadius(circleidx, angle);
    if (!curMaterial)
    {
        if (NewCircleControl::HasInstance())
        {
            curMaterial = NewCircleControl::instance().CreateMaterial(_iscolor, canhit, _isgold);
        }
        else if (auto model = GlassModel(MaterialKind()))
        {
            // A copy of its own, because the fade and colour routines write into curMaterial and
            // would otherwise change the shared model.
            curMaterial = std::make_shared<engine::Material>(*model);
        }
    }
    else if (auto model = GlassModel(MaterialKind()))
    {
        *curMaterial = *model;
    }
    if (!circlemaker3d)
    {
        return;
    }
    const ShapeTypeEnum shape = circleitem ? circleitem->arcdata.ShapeType : ShapeTypeEnum::Circle;
    circlemaker3d->CreateBySectorData(shape, curdata, curMaterial, kBand, kBand, segmentsnum);
}

void ArcItem::UpdateArc3D(float angle)
{
    UpdateArc3D(angle, 1);
    UpdateMeshAngle();
}

// Zooms the arc back and forth between the radii of cidx and endidx for as long as its ring stays
// in the Extend state. An empty slot ends at once. Only the mesh is redrawn: circleidx stays at
// cidx, and curdata is not touched.
engine::Routine ArcItem::UpdateArc3D(float angle, int cidx, int endidx, float time_startwait)
{
    if (ArcData.hitNum < 0)
    {
        co_return;
    }
    co_await engine::WaitSeconds{time_startwait};
    const float change = ConstData::CIRCLE_ZOOM_USE_TIME();
    const float hold = ConstData::CIRCLE_ZOOM_CONTINUED_TIME();
    circleidx = cidx;
    SectorData from = DealRadius(cidx, angle);
    SectorData to = DealRadius(endidx, angle);
    float elapsed = 0.0f;
    // The routine holds on to the ring it started with and tests the handle again after each wait,
    // since the ring may be gone by then.
    const engine::Handle<CircleItem> ring = circleitem;
    while (ring && ring->RadiusState() == ExtendRadiusState::Extend)
    {
        if (!Paused())
        {
            elapsed += engine::Clock::DeltaTime();
            // Capped at 1, so the last frame of a zoom draws the exact end radii. Going from ring
            // 1 to ring 2, the inner radius at t = 0.5 is 0.725 + 0.4 * 0.5 = 0.925. A change time
            // of zero jumps straight to the end.
            const float t = change > 0.0f ? std::min(elapsed / change, 1.0f) : 1.0f;
            const SectorData blend(from.innerRadius + (to.innerRadius - from.innerRadius) * t,
                                   from.outRadius + (to.outRadius - from.outRadius) * t, angle);
            if (circlemaker3d && curMaterial)
            {
                circlemaker3d->CreateBySectorData(ring->arcdata.ShapeType, blend, curMaterial, kBand, kBand, 1);
            }
        }
        co_await engine::NextFrame{};
        if (elapsed >= change)
        {
            elapsed = 0.0f;
            // Swapping the two ends makes the next pass run the other way; the hold comes after
            // it, with the arc resting at the end just reached.
            std::swap(from, to);
            co_await engine::WaitSeconds{hold};
        }
    }
}

// Resets the mesh's rotation, hides it for an empty slot (hitNum below 0) and applies the turn
// that polygon rings need.
void ArcItem::UpdateMeshAngle()
{
    if (!circlemaker3d)
    {
        return;
    }
    circlemaker3d->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (engine::MeshRenderer* mesh = circlemaker3d->circleMeshFilter())
    {
        mesh->GetObject()->SetActive(ArcData.hitNum >= 0);
    }
    float turn = 0.0f;
    if (circleitem && circleitem->arcdata.ShapeType == ShapeTypeEnum::Polygon)
    {
        const int slots = std::max(static_cast<int>(circleitem->arcdata.HitState.size()), 1);
        // Half a side backwards: 6 slots give 360 / 6 = 60 and a turn of -30. The division is in
        // whole degrees, so 7 slots give 51 and -25.5. The minimum of 1 above keeps an empty
        // HitState from dividing by zero.
        turn = -static_cast<float>(360 / slots) / 2.0f;
    }
    circlemaker3d->SetMeshTurn(turn);
}

// Rebuilds the mesh at the radius of the present circleidx, keeping the angle and the material.
// Does nothing on a ring being replaced or before UpdateArc3D has made a material.
void ArcItem::UpdateArcItem()
{
    if ((circleitem && circleitem->IsReplace()) || !curMaterial || !circlemaker3d)
    {
        return;
    }
    curdata = DealRadius(circleidx, curdata.angleDegree);
    const ShapeTypeEnum shape = circleitem ? circleitem->arcdata.ShapeType : ShapeTypeEnum::Circle;
    circlemaker3d->CreateBySectorData(shape, curdata, curMaterial, kBand, kBand, 1);
}

void ArcItem::OnEnable()
{
    StartBehaviour();
}

void ArcItem::OnDisable()
{
    StopArcRoutines();
}

void ArcItem::StopArcRoutines()
{
    StopAllRoutines();
}

// Starts what the arc type calls for: a fade, a colour cycle, a nested stage or the guide hints.
// OnEnable calls it, so it can run many times for one arc.
void ArcItem::StartBehaviour()
{
    switch (ArcData.arcType)
    {
    case ArcTypeEnum::Alpha:
        StartRoutine(UpdateAlpha(), "UpdateAlpha");
        break;
    case ArcTypeEnum::Color:
        StartRoutine(UpdateColor(), "UpdateColor");
        break;
    case ArcTypeEnum::Level:
    {
        // An arc that already holds its stage keeps it when enabled again; ClearArc has to release
        // it before another can be made.
        if (onelevel || ArcData.hitNum < 0)
        {
            break;
        }
        const int fromRow = circleitem ? circleitem->arcdata.RowId() : 0;
        const CircleData* row =
            ConfigControl::instance().SmallLevelConf().GetNestedValue(fromRow, ArcData.levelId);
        if (row == nullptr)
        {
            engine::Log::Warning(engine::Format("ArcItem: no nested stage {0} for row {1}; the slot stays a plain arc",
                                                ArcData.levelId, fromRow));
            break;
        }
        engine::SceneObject* stage = C3SegmentPool::instance().GetLevelObject();
        if (stage == nullptr)
        {
            break;
        }
        auto* nested = stage->GetComponent<OneLevel>();
        if (nested == nullptr)
        {
            // A stage object from the pool may come without the component, so it is added once and
            // found again on later uses.
            nested = stage->AddComponent<OneLevel>();
        }
        // The stage sits on its arc: at the middle of the arc's mesh, which itself lies round the ring centre.
        glm::vec3 where = GetTransform().Position();
        if (circlemaker3d)
        {
            if (engine::SceneObject* solid = circlemaker3d->SolidModel())
            {
                where = solid->GetTransform().Position();
            }
            else if (engine::MeshRenderer* mesh = circlemaker3d->circleMeshFilter(); mesh && mesh->GetMesh())
            {
                where = mesh->WorldBounds().Centre();
            }
        }
        stage->SetParent(GetObject(), false);
        stage->GetTransform().SetLocalScale(glm::vec3(0.5f));
        // The position is set after the parent and the scale, so that neither of them moves the
        // stage off the point found above.
        stage->GetTransform().SetPosition(where);
        stage->SetLayerRecursively(GetObject()->Layer());
        stage->SetActive(true);
        // Recorded only once a stage is really in place; the failed lookups above leave onelevel
        // empty, so the next enable tries again.
        onelevel = nested;
        nested->CreateCircle(*row);
        break;
    }
    case ArcTypeEnum::Nomal:
        if (!canhit)
        {
            GuideRequest::Show(15);
        }
        if (NewGamePanel::CurBigLevel == 1 && NewGamePanel::CurLevelIdx == 2 && _iscolor && !_isgold)
        {
            GuideRequest::Show(7);
        }
        break;
    default:
        break;
    }
}

// Lets a hit through only during play, from a ball that has not hit anything yet, on an arc that
// is not broken. An unbreakable arc also has curhittime 0, but its canhit is false, so it still
// takes the hit.
void ArcItem::CollisionEnter(engine::SceneObject* obj_collision)
{
    if (!NewCircleControl::IsGamePlay())
    {
        return;
    }
    if (NameHas(obj_collision, "ball"))
    {
        C3Ball* ball = obj_collision->GetComponent<C3Ball>();
        if (ball == nullptr || ball->IsCollision())
        {
            return;
        }
        // Broken or bursting: a ball meeting it in the burst's last frames passes without effect, so
        // nothing is paid twice.
        if (curhittime < 0 || (canhit && curhittime == 0))
        {
            return;
        }
        // Marked before the hit is settled, so a ball touching two neighbouring arcs counts for
        // the first one only.
        ball->SetCollision();
        C3PlayerControl::instance().HitState(canhit);
        switch (ball->balltype)
        {
        case PropBreakType::Arc:
            ResolvePropArc(*ball, obj_collision);
            break;
        case PropBreakType::Cricle:
            ResolvePropCircle(*ball, obj_collision);
            break;
        default:
            ResolvePlain(*ball, obj_collision);
            break;
        }
    }
    // Also reached by objects that are not balls; the early returns above skip it for balls that
    // had no effect.
    if (NewGamePanel::CurBigLevel == 1 && NewGamePanel::CurLevelIdx == 0)
    {
        GuideRequest::Show(3);
    }
}

// Settles an ordinary ball. Gold pays gold, a coloured arc pays balls, plain glass pays energy,
// and unbreakable glass pays nothing and only booms.
void ArcItem::ResolvePlain(C3Ball& ball, engine::SceneObject* obj_collision)
{
    C3PlayerControl& player = C3PlayerControl::instance();
    // Read once, so that all later steps agree on the outcome even if something called in between,
    // such as ClearArc, changes canhit.
    const bool breakable = canhit;
    if (breakable)
    {
        // The routines stop first, so the flags and the glass hold still while the break effect is
        // made from them; the object is hidden only after that.
        StopArcRoutines();
        ShowEffCrazing();
        GetObject()->SetActive(false);
        if (NewCircleControl::HasInstance())
        {
            NewCircleControl::instance().SetHitCircle();
        }
        player.SetBreakGlass();
        CommonFunc::HandheldVibrate(1);
    }
    else
    {
        ball.PlayBoom(true);
        player.breakCount(0);
        CommonFunc::HandheldVibrate(2);
    }

    if (_isgold)
    {
        const int gold = ConstData::GOLD_ARC();
        PlayerData::instance().SetPlayerGold(gold, true);
        if (eventHitGold.Count() > 0)
        {
            eventHitGold.Raise(GetCenterPos(), engine::Format("+{0}", gold));
        }
    }
    else if (_iscolor)
    {
        // A ring being replaced pays its own number of balls and does not count towards the
        // achievement.
        const bool replaced = circleitem && circleitem->IsReplace();
        const int balls = replaced ? ConstData::BULLET_ARC_REPLACE() : ConstData::BULLET_ARC_COLOR();
        if (!replaced)
        {
            AchieveManager::instance().TriggerEnter(AchievementType::ColorArcNum);
        }
        player.UpdateBulletNum(balls);
        if (eventHitBullet.Count() > 0)
        {
            eventHitBullet.Raise(GetCenterPos(), engine::Format("+{0}", balls));
        }
    }
    else if (!breakable)
    {
        PlayOnce(sound_boom1);
        PlayOnce(sound_boom2);
        player.CloseBall(&ball, obj_collision);
        // The unbreakable case ends here, after closing the ball itself, so none of the break
        // events below are raised for it.
        return;
    }
    else if (eventHitEnergy.Count() > 0)
    {
        eventHitEnergy.Raise(GetCenterPos());
    }

    if (breakable)
    {
        CommonFunc::PlaySoundBreak(GetSoundPos());
        // With canhit true, 0 is the mark of a broken arc, and CollisionEnter turns further balls
        // away.
        curhittime = 0;
        if (engine::MeshCollider* collider = pcollider())
        {
            collider->SetEnabled(true);
        }
        eventBreakGlass.Raise(circleidx, 1);
        // Only plain glass adds to the skill; gold and coloured arcs have paid their own reward
        // above.
        if (!_iscolor && !_isgold)
        {
            eventAddSkill.Raise(circleidx);
        }
    }
    player.CloseBall(&ball, obj_collision);
}

// Settles a ball that breaks the arc by a prop: the arc bursts through UpdatePropBreak and raises
// the break event, with no gold, balls or energy paid.
void ArcItem::ResolvePropArc(C3Ball& ball, engine::SceneObject* obj_collision)
{
    CommonFunc::PlaySoundBreak(GetSoundPos());
    curhittime = 0;
    if (engine::MeshCollider* collider = pcollider())
    {
        collider->SetEnabled(true);
    }
    // Takes curhittime from the 0 set above to -1, which keeps later balls out whatever canhit
    // says.
    UpdatePropBreak();
    eventBreakGlass.Raise(circleidx, 1);
    C3PlayerControl::instance().CloseBall(&ball, obj_collision);
}

// Settles a ball that breaks the whole ring. One event reports all the arcs together instead of
// one event for each; without a ring the count stays 1.
void ArcItem::ResolvePropCircle(C3Ball& ball, engine::SceneObject* obj_collision)
{
    PlayOnce(sound_change);
    CommonFunc::HandheldVibrate(1);
    curhittime = 0;
    if (engine::MeshCollider* collider = pcollider())
    {
        collider->SetEnabled(true);
    }
    int count = 1;
    if (CircleItem* ring = circleitem.Get())
    {
        // Counted before the ring is broken, since breaking may change how many arcs it reports.
        count = ring->GetAllArcCount();
        ring->PropBreakAllArc();
    }
    eventBreakGlass.Raise(circleidx, count);
    C3PlayerControl::instance().CloseBall(&ball, obj_collision);
}

// Burst of a prop hit: the mesh is rebuilt in the mat_change material with its size scaled from
// the band. A changesize_rate of 2 would give 2 * 0.15 = 0.3.
void ArcItem::UpdatePropBreak()
{
    curhittime -= 1;
    if (circlemaker3d)
    {
        const float size = changesize_rate * kBand;
        circlemaker3d->UpdateSize(size, size, engine::Material::Load(mat_change));
    }
}

// Turns the arc into an empty slot and gives its nested stage back to the pool. With hitNum at -1,
// UpdateMeshAngle hides the mesh, and the Level case and the zoom routine do nothing.
void ArcItem::ClearArc()
{
    canhit = false;
    ArcData.hitNum = -1;
    if (OneLevel* nested = onelevel.Get())
    {
        C3SegmentPool::instance().BackLevel(nested->GetObject());
        nested->ResetData();
    }
    onelevel.Reset();
}

// Starts the break effect through startGoldBreak or startArcBreak; without the matching hook
// nothing is shown. It reads the current flags, sector and mesh, so call it before any of them is
// cleared.
void ArcItem::ShowEffCrazing()
{
    const float outer = curdata.outRadius;
    // Ten pieces per unit of outer arc length: 90 degrees at radius 0.875 is about 1.374 long and
    // gives 13.
    int pieces = static_cast<int>(curdata.angleDegree / 180.0f * glm::pi<float>() * outer * 10.0f);
    if (static_cast<float>(pieces) < 4.0f * outer)
    {
        // Lower limit for narrow arcs. Ten degrees at radius 0.875 gives 1 and is raised to 4; at
        // radius 1.675 it gives 2 and is raised to 6, from 4 * 1.675 = 6.7 cut down.
        pieces = outer < 1.0f ? 4 : static_cast<int>(4.0f * outer);
    }
    const ShapeTypeEnum shape = circleitem ? circleitem->arcdata.ShapeType : ShapeTypeEnum::Circle;
    if (_isgold)
    {
        if (!startGoldBreak)
        {
            return;
        }
        engine::SceneObject* effect = C3SegmentPool::instance().GetGoldEffectObject();
        if (effect == nullptr)
        {
            return;
        }
        GoldBreakStart start;
        start.effect = effect;
        start.arc = this;
        if (shape == ShapeTypeEnum::Polyhedron)
        {
            start.solid = circlemaker3d ? circlemaker3d->SolidModel() : nullptr;
            start.pieces = 15;
        }
        else if (shape == ShapeTypeEnum::Polygon)
        {
            const int slots = circleitem ? static_cast<int>(circleitem->arcdata.HitState.size()) : 1;
            start.markers = circlemaker3d->GetPointByAngle(slots, 360.0f);
            start.pieces = pieces;
            // On a ring being replaced the effect covers every slot of the polygon, otherwise a
            // single one.
            start.count = circleitem && circleitem->IsReplace() ? slots : 1;
        }
        else
        {
            start.markers = circlemaker3d->GetPointByAngle(pieces, curdata.angleDegree);
            start.pieces = pieces;
        }
        startGoldBreak(start);
        for (engine::SceneObject* marker : start.markers)
        {
            // The markers go back to the pool as soon as the hook returns, so the hook has to take
            // what it needs from them during the call.
            C3SegmentPool::instance().BackNullObj(marker);
        }
        return;
    }
    if (!startArcBreak || !NewCircleControl::HasInstance())
    {
        return;
    }
    NewCircleControl& control = NewCircleControl::instance();
    engine::SceneObject* effect = control.CloneBreakEffect(GetTransform());
    if (effect == nullptr)
    {
        return;
    }
    if (shape == ShapeTypeEnum::Polyhedron && circlemaker3d && circlemaker3d->SolidModel())
    {
        effect->GetTransform().SetPosition(circlemaker3d->SolidModel()->GetTransform().Position());
    }
    ArcBreakStart start;
    start.effect = effect;
    start.arc = this;
    start.material = control.GetColorMaterial(_iscolor, canhit, _isgold);
    start.pieces = pieces;
    startArcBreak(start);
    // Switched on last, once the hook has set it up.
    effect->SetActive(true);
}

// Picks the marker for this ring and swings its holder to the given turn. The marker is reused: a
// second call, say GetStartPos after GetCenterPos, moves the object the first call returned, so
// use the position before asking again.
engine::SceneObject* ArcItem::MiddleMarker(float turn)
{
    if (obj_uipos.empty())
    {
        return nullptr;
    }
    // Ring 1 uses marker 0. The clamp sends the centre disc (index 0) to marker 0 too, and rings
    // beyond the list to the last marker.
    const int index = std::clamp(circleidx - 1, 0, static_cast<int>(obj_uipos.size()) - 1);
    engine::SceneObject* marker = obj_uipos[static_cast<std::size_t>(index)].Get();
    if (marker == nullptr)
    {
        return nullptr;
    }
    if (engine::SceneObject* holder = marker->Parent())
    {
        holder->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, turn));
    }
    return marker;
}

engine::SceneObject* ArcItem::GetCenterPos()
{
    if (circleitem && circleitem->arcdata.ShapeType == ShapeTypeEnum::Polygon && circlemaker3d)
    {
        return circlemaker3d->GetSegmentCirclePointFirst();
    }
    // Half the arc back from 90 degrees: a 90 degree arc turns the holder to 45, while GetStartPos
    // turns it to 135.
    return MiddleMarker(90.0f - curdata.angleDegree / 2.0f);
}

engine::SceneObject* ArcItem::GetStartPos()
{
    if (circleitem && circleitem->arcdata.ShapeType == ShapeTypeEnum::Polygon && circlemaker3d)
    {
        return circlemaker3d->GetSegmentCirclePointFirst();
    }
    return MiddleMarker(90.0f + curdata.angleDegree / 2.0f);
}

// Side from which the break is heard, found by projecting the arc's place onto the screen. Arcs
// wider than 180 degrees, or cases with no place, controller or camera, give Nomal. For arcs
// placed by a marker it also turns that marker's holder.
SoundPos ArcItem::GetSoundPos()
{
    const ShapeTypeEnum shape = circleitem ? circleitem->arcdata.ShapeType : ShapeTypeEnum::Circle;
    if (shape != ShapeTypeEnum::Polyhedron && curdata.angleDegree > 180.0f)
    {
        return SoundPos::Nomal;
    }
    engine::SceneObject* where = nullptr;
    if (shape == ShapeTypeEnum::Polyhedron && circlemaker3d)
    {
        where = circlemaker3d->SolidModel();
    }
    else
    {
        where = MiddleMarker(90.0f - curdata.angleDegree / 2.0f);
    }
    if (where == nullptr || !NewCircleControl::HasInstance())
    {
        return SoundPos::Nomal;
    }
    engine::Camera* camera = C3CameraControl::HasInstance() ? C3CameraControl::instance().camera3d() : nullptr;
    if (camera == nullptr)
    {
        camera = engine::Camera::Main();
    }
    SoundPos side = SoundPos::Nomal;
    if (camera != nullptr)
    {
        const glm::vec3 screen = camera->WorldToScreenPoint(where->GetTransform().Position());
        side = NewCircleControl::instance().GetSoundPos(glm::vec2(screen));
    }
    C3SegmentPool::instance().BackNullObj(where);
    return side;
}

std::vector<CircleItem*> ArcItem::GetOneLevelCircleExisting() const
{
    if (OneLevel* nested = onelevel.Get())
    {
        return nested->GetCircleExisting();
    }
    return {};
}

std::shared_ptr<engine::Mesh> ArcItem::selfmesh() const
{
    if (circlemaker3d)
    {
        if (engine::MeshRenderer* mesh = circlemaker3d->circleMeshFilter())
        {
            return mesh->GetMesh();
        }
    }
    return nullptr;
}

// Null when there is no mesh maker, so callers have to test it.
engine::MeshCollider* ArcItem::pcollider() const
{
    return circlemaker3d ? circlemaker3d->circleCollider() : nullptr;
}

// Fades the glass out and in until the arc type changes or the routine is stopped. Only the
// transparency moves; canhit is untouched, so a faded arc can still be hit.
engine::Routine ArcItem::UpdateAlpha()
{
    co_await engine::WaitSeconds{1.5f};
    const float fade = ConstData::CIRCLE_TRANSPARENT_USE_TIME();
    const float hold = ConstData::CIRCLE_TRANSPARENT_CONTINUED_TIME();
    ArcAlphaEnum phase = ArcAlphaEnum::FadeOut;
    float elapsed = 0.0f;
    const auto model = GlassModel(MaterialKind());
    // The range comes from the shared model, not from curMaterial, which may still hold a
    // half-faded value from an earlier run.
    const float full = model ? model->GetFloat("_Transparency") : 1.0f;
    while (ArcData.arcType == ArcTypeEnum::Alpha)
    {
        if (!Paused())
        {
            elapsed += engine::Clock::DeltaTime();
        }
        if (elapsed >= fade)
        {
            elapsed = 0.0f;
            phase = phase == ArcAlphaEnum::FadeOut ? ArcAlphaEnum::FadeIn : ArcAlphaEnum::FadeOut;
            co_await engine::WaitSeconds{hold};
            co_await engine::NextFrame{};
            continue;
        }
        const float t = fade > 0.0f ? elapsed / fade : 1.0f;
        // With full 0.8 and a quarter of the time gone, fading out gives 0.8 - 0.8 * 0.25 = 0.6
        // and fading in gives 0.2.
        const float value = phase == ArcAlphaEnum::FadeOut ? full + (0.0f - full) * t : full * t;
        if (curMaterial)
        {
            if (model)
            {
                curMaterial->SetShader(model->GetShader());
            }
            curMaterial->SetFloat("_Transparency", value);
        }
        co_await engine::NextFrame{};
    }
}

// Cycles the arc through unbreakable, plain and coloured glass, changing the hit flags along with
// the look. Gold arcs stay as they are.
engine::Routine ArcItem::UpdateColor()
{
    if (_isgold)
    {
        co_return;
    }
    co_await engine::WaitSeconds{1.5f};
    const float blend = ConstData::CIRCLE_CHANGE_USE_TIME();
    const float hold = ConstData::CIRCLE_CHANGE_CONTINUED_TIME();
    int kinds[3];
    kinds[0] = MaterialKind();
    for (int i = 1; i < 3; ++i)
    {
        // The cycle starts at the present kind and wraps after the colour. With the level colour
        // at kind 3, a start of 1 gives 1, 3, 0 and a start of 3 gives 3, 0, 1.
        const int next = kinds[i - 1] >= 2 ? 0 : kinds[i - 1] + 1;
        kinds[i] = next >= 2 ? ColourKind() : next;
    }
    int source = 0;
    int target = 1;
    float elapsed = 0.0f;
    while (ArcData.arcType == ArcTypeEnum::Color)
    {
        if (Paused())
        {
            co_await engine::NextFrame{};
            continue;
        }
        elapsed += engine::Clock::DeltaTime();
        if (elapsed >= blend)
        {
            elapsed = 0.0f;
            // The kind just reached becomes the start of the next blend, so the pairs run 0 to 1,
            // 1 to 2, 2 to 0 through kinds.
            source = target;
            target = (target + 1) % 3;
            co_await engine::WaitSeconds{hold};
            co_await engine::NextFrame{};
            continue;
        }
        const float q = blend > 0.0f ? elapsed / blend : 1.0f;
        const int from = kinds[source];
        const int to = kinds[target];
        if (curMaterial)
        {
            BlendGlass(*curMaterial, from, to, q);
        }
        // The flags follow the nearer of the two looks. From plain (1) to colour (3), _iscolor is
        // false at q = 0.4 and true at 0.6; from colour to unbreakable (0), both flags drop to
        // false at 0.5.
        _iscolor = (from >= 2 && q < 0.5f) || (to >= 2 && q >= 0.5f);
        canhit = (from > 0 && q < 0.5f) || (to > 0 && q >= 0.5f);
        co_await engine::NextFrame{};
    }
}

// The quoted names are the keys under which the registry holds these members, so they have to stay
// the same if a C++ member is renamed.
void ArcItem::RegisterType()
{
    engine::TypeRegistry::Register<ArcItem>("ArcItem")
        .Field("circlemaker3d", &ArcItem::circlemaker3d)
        .Field("mat_change", &ArcItem::mat_change)
        .Field("changesize_rate", &ArcItem::changesize_rate)
        .Field("obj_uipos", &ArcItem::obj_uipos)
        .Field("sound_change", &ArcItem::sound_change)
        .Field("sound_boom1", &ArcItem::sound_boom1)
        .Field("sound_boom2", &ArcItem::sound_boom2)
        .Method("UpdatePropBreak", &ArcItem::UpdatePropBreak)
        .Method("ClearArc", &ArcItem::ClearArc)
        .Method("ShowEffCrazing", &ArcItem::ShowEffCrazing);
}

void RegisterArcItem()
{
    ArcItem::RegisterType();
}
