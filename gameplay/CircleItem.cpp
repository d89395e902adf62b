/*
 * Builds one ring as a row of arcs, turns it frame by frame and answers questions about the arcs
 * on it. CreateNewLevel copies the ring data and fills allarc slot by slot through CreateArc;
 * UpdateSpeed then derives the signed speed, which Update multiplies by the boost from
 * SpeedAddRoutine. Radius swaps, the props and the queries share the allarc handles, so slot order
 * has to hold and a handle has to be tested before use. ClearAllArc stops the ring's routines
 * before it destroys the arcs.
 */
#include "gameplay/CircleItem.h"

#include "data/ConstData.h"
#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tween.h"
#include "framework/CommonFunc.h"
#include "gameplay/ArcItem.h"
#include "gameplay/CircleMaker3D.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/NewCircleControl.h"
#include "gameplay/OneLevel.h"
#include "screens/NewGamePanel.h"

#include <algorithm>
#include <charconv>

namespace
{
// Eight slots give 45 degrees each. A ring without slots gets the full circle, which avoids a
// division by zero.
float SlotAngle(const OneCircleData& data)
{
    const auto slots = data.HitState.size();
    return slots > 0 ? 360.0f / static_cast<float>(slots) : 360.0f;
}
} // namespace

// The boost is started only here, and its routine ends at once when the ring has no data, no arcs
// or a boost of 1. The ring therefore has to be filled before it is enabled for the boost to run.
void CircleItem::OnEnable()
{
    StartRoutine(SpeedAddRoutine(), "SpeedAdd");
}

void CircleItem::OnDisable()
{
    // A ring going away with the scene has nothing to rebuild.
    if (GetObject()->IsDestroyed())
    {
        return;
    }
    // Arcs caught in a radius swap go back to this ring's own index, so the ring is whole when it
    // is enabled again.
    ResetRadiusState();
}

void CircleItem::Update()
{
    if (NewCircleControl::IsPause())
    {
        return;
    }
    const float expedite = NewCircleControl::HasInstance() ? NewCircleControl::instance().Expedite() : 1.0f;
    // A frame longer than one second counts as one second, so a stall cannot swing the ring far.
    // Speed 60, expedite 1, boost 1.5 and a frame of 0.02 s turn it by 1.8 degrees.
    const float dt = std::min(engine::Clock::DeltaTime(), 1.0f);
    const float degrees = speed * expedite * curSpeedAdd * dt;
    if (degrees != 0.0f)
    {
        GetTransform().Rotate(glm::vec3(0.0f, 0.0f, 1.0f), degrees, engine::Space::Self);
    }
}

// Setting the angles outright drops the turn the ring had made so far. Speed is worked out last,
// because UpdateSpeed reads the arcdata stored here.
void CircleItem::CreateNewLevel(int cidx, const OneCircleData& data)
{
    GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, static_cast<float>(data.RotationY), 0.0f));
    circleidx = cidx;
    arcdata = data;
    _isReplace = false;
    const float slot = SlotAngle(data);
    for (std::size_t i = 0; i < data.HitState.size(); ++i)
    {
        // An arc still held in the slot is refitted to the new slot angle and is not handed
        // data.HitState[i]. Otherwise a new arc is made at i times the slot angle: with 45
        // degrees, slot 3 starts at 135.
        if (allarc.size() > i && allarc[i])
        {
            allarc[i]->UpdateArc3D(slot, 1);
            allarc[i]->UpdateMeshAngle();
        }
        else if (ArcItem* arc = CreateArc(slot, data.HitState[i], static_cast<float>(i) * slot))
        {
            // An emptied handle is replaced in place so that index i keeps meaning slot i; only a
            // slot past the end is appended.
            if (allarc.size() > i)
            {
                allarc[i] = arc;
            }
            else
            {
                allarc.emplace_back(arc);
            }
        }
    }
    UpdateSpeed();
}

// Falls back to a bare object when the template yields none, and adds ArcItem where it is missing.
// The caller has to put the result into allarc, since ClearAllArc destroys only the arcs it finds
// there.
ArcItem* CircleItem::CreateArc(float angle, const ArcItemData& data, float startangle)
{
    engine::SceneObject* object = engine::Templates::Instantiate(arcTemplate, GetObject());
    if (object == nullptr)
    {
        object = GetObject()->GetScene().CreateObject("arcitem", GetObject());
    }
    CommonFunc::ResetParent(object, &GetTransform());
    object->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, startangle));
    // The arc takes its data before it shows: showing starts its behaviour, which reads it.
    object->SetActive(false);
    auto* arc = object->GetComponent<ArcItem>();
    if (arc == nullptr)
    {
        arc = object->AddComponent<ArcItem>();
    }
    arc->circleitem = this;
    bool gold = false;
    // A hitNum of 4 is gold in any level, a hitNum of 1 only if the player data says so for the
    // current big level, and other values are not gold.
    if (data.hitNum == 4)
    {
        gold = true;
    }
    else if (data.hitNum == 1)
    {
        gold = PlayerData::instance().IsGoldArc(NewGamePanel::CurBigLevel);
    }
    arc->SetGold(gold);
    arc->SetValue3D(angle, data, circleidx, 1);
    object->SetActive(true);
    return arc;
}

// Leaves the ring empty and at scale 0, so it stays unseen until DoOpen. isleft goes back to true
// here, so the next CreateNewLevel starts in the direction of its data; arcdata and the replace
// flag are kept.
void CircleItem::ResetData()
{
    GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    speedaddState = SpeedAddState::Change;
    isleft = true;
    ClearAllArc();
    GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void CircleItem::DoOpen()
{
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void CircleItem::DoClose()
{
    GetTransform().SetLocalScale(glm::vec3(0.0f));
}

// Goes ahead of OpenAllArcItem, the same order PropReplaceAllArc keeps for its merged arc. Arcs
// without a maker are passed over.
void CircleItem::BeforePlayOpen()
{
    for (const auto& arc : allarc)
    {
        if (arc && arc->circlemaker3d)
        {
            arc->circlemaker3d->BeforePlayOpen();
        }
    }
}

void CircleItem::OpenAllArcItem()
{
    for (const auto& arc : allarc)
    {
        if (arc && arc->circlemaker3d)
        {
            arc->circlemaker3d->PlayOpen();
        }
    }
}

// The sign combines the data's direction with isleft: a data speed of -30 with pitch 1.2 gives
// -36, and +36 once the ring is reversed. With empty data the old speed stays.
void CircleItem::UpdateSpeed()
{
    if (arcdata.IsNull())
    {
        return;
    }
    const float pitch = NewCircleControl::HasInstance() ? NewCircleControl::instance().GetPitch() : 1.0f;
    speed = (isleft ? 1.0f : -1.0f) * arcdata.Speed * pitch;
}

void CircleItem::ChangeTurnTo()
{
    isleft = !isleft;
    UpdateSpeed();
}

// Runs the boost in a cycle: rise from 1 to the ring's SpeedAdd, hold, fall back to 1, hold. Its
// only output is curSpeedAdd, which Update reads, so a reversal or a new pitch needs no restart.
engine::Routine CircleItem::SpeedAddRoutine()
{
    curSpeedAdd = 1.0f;
    if (arcdata.IsNull() || allarc.empty() || arcdata.SpeedAdd == 1.0f)
    {
        co_return;
    }
    speedaddState = SpeedAddState::Change;
    float elapsed = 0.0f;
    const float ramp = ConstData::ADD_SPEED_USE_TIME();
    const float hold = ConstData::ADD_SPEED_CONTINUED_TIME();
    const float boost = arcdata.SpeedAdd;
    while (true)
    {
        co_await engine::NextFrame{};
        // The boost keeps its pace while the game is paused; only the turning stops.
        elapsed += engine::Clock::DeltaTime();
        switch (speedaddState)
        {
        case SpeedAddState::Change:
            // With a boost of 2, halfway through the ramp gives 1.5. A ramp time of 0 fails this
            // test and goes straight to the full boost, so nothing is divided by zero.
            if (elapsed < ramp)
            {
                curSpeedAdd = 1.0f + (boost - 1.0f) * (elapsed / ramp);
            }
            else
            {
                // Zeroed before the hold, so the time spent waiting is not counted into the next
                // ramp.
                elapsed = 0.0f;
                curSpeedAdd = boost;
                speedaddState = SpeedAddState::Idle;
                co_await engine::WaitSeconds{hold};
                speedaddState = SpeedAddState::Recover;
            }
            break;
        case SpeedAddState::Recover:
            // The same line run backwards: with a boost of 2, a quarter of the ramp gives 1.75.
            if (elapsed < ramp)
            {
                curSpeedAdd = boost + (1.0f - boost) * (elapsed / ramp);
            }
            else
            {
                elapsed = 0.0f;
                curSpeedAdd = 1.0f;
                speedaddState = SpeedAddState::Idle;
                co_await engine::WaitSeconds{hold};
                speedaddState = SpeedAddState::Change;
            }
            break;
        case SpeedAddState::Idle:
            speedaddState = SpeedAddState::Change;
            break;
        }
    }
}

// Starts one swap routine per arc. With smallidx 1 and bigidx 3, ring 3 moves its arcs from 3 to 1
// and ring 1 from 1 to 3, so both partners take the same arguments. The ring's own circleidx does
// not change, which is what lets ResetRadiusState undo the swap.
void CircleItem::UpdateRadius(int smallidx, int bigidx, float waittime)
{
    if (arcdata.IsNull())
    {
        return;
    }
    _radiusstate = ExtendRadiusState::Extend;
    const float slot = SlotAngle(arcdata);
    // A ring whose index is not bigidx is treated as the small partner.
    const bool big = circleidx == bigidx;
    const int from = big ? circleidx : smallidx;
    const int to = big ? smallidx : bigidx;
    for (const auto& arc : allarc)
    {
        if (arc)
        {
            StartRoutine(arc->UpdateArc3D(slot, from, to, waittime), "Radius");
        }
    }
}

// Does nothing unless a swap was started. The state stays Extend after the arcs have arrived,
// until this method or ClearAllArc sets it back.
void CircleItem::ResetRadiusState()
{
    if (_radiusstate != ExtendRadiusState::Extend)
    {
        return;
    }
    _radiusstate = ExtendRadiusState::Nomal;
    // The routines stop first, so none of them can move an arc again after it was put back.
    StopRoutine("Radius");
    for (const auto& arc : allarc)
    {
        if (arc && arc->ArcData.hitNum >= 0)
        {
            arc->circleidx = circleidx;
            arc->UpdateArcItem();
        }
    }
}

// Stopping the routines first keeps a swap or closing animation from touching arcs that are being
// destroyed. It ends the boost too, which starts again at the next OnEnable.
void CircleItem::ClearAllArc()
{
    StopAllRoutines();
    _radiusstate = ExtendRadiusState::Nomal;
    for (const auto& handle : allarc)
    {
        ArcItem* arc = handle.Get();
        if (arc == nullptr)
        {
            continue;
        }
        // BackBoundary and ClearArc come before Destroy, while the arc and its maker can still be
        // used.
        if (arc->circlemaker3d)
        {
            arc->circlemaker3d->BackBoundary();
        }
        arc->ClearArc();
        GetObject()->GetScene().Destroy(arc->GetObject());
    }
    allarc.clear();
}

// Merges the ring into one full-circle arc in slot 0, creating that arc if the slot is empty. The
// colour and gold of the arcs from GetCurArcExisting are read first, because the first arc is
// overwritten further down.
void CircleItem::PropReplaceAllArc()
{
    bool colour = false;
    bool gold = false;
    for (ArcItem* arc : GetCurArcExisting())
    {
        if (arc->IsGold())
        {
            gold = true;
            // Gold settles both results, since the merged arc gets hitNum 2 for gold as well as
            // for colour; the remaining arcs need no look.
            break;
        }
        colour = colour || arc->IsColor();
    }
    const ArcItemData merged{colour || gold ? 2 : 1, ArcTypeEnum::Nomal, 0};
    if (allarc.empty() || !allarc.front())
    {
        if (ArcItem* arc = CreateArc(360.0f, merged, 0.0f))
        {
            if (allarc.empty())
            {
                allarc.emplace_back(arc);
            }
            else
            {
                allarc.front() = arc;
            }
        }
    }
    if (!allarc.empty() && allarc.front())
    {
        ArcItem* first = allarc.front().Get();
        // A nested stage the first slot held has no arc to stand on in the whole ring.
        if (first->onelevel)
        {
            C3SegmentPool::instance().BackLevel(first->onelevel->GetObject());
            first->onelevel->ResetData();
            first->onelevel.Reset();
        }
        first->SetGold(gold);
        // The merged arc spans 360 degrees but is still given the slot count of the ring, 8 for a
        // text of eight slots and at least 1 for an empty one.
        const int slots = std::max(static_cast<int>(arcdata.HitState.size()), 1);
        first->SetValue3D(360.0f, merged, circleidx, slots);
        if (first->circlemaker3d)
        {
            first->circlemaker3d->BeforePlayOpen();
        }
        first->GetObject()->SetActive(true);
        if (first->circlemaker3d)
        {
            first->circlemaker3d->PlayOpen();
        }
    }
    // The other arcs are hidden and not destroyed, so slot positions hold and GetAllArcCount,
    // which asks for active objects, leaves them out.
    for (std::size_t i = 1; i < allarc.size(); ++i)
    {
        if (allarc[i])
        {
            allarc[i]->GetObject()->SetActive(false);
        }
    }
    if (NewCircleControl::HasInstance())
    {
        NewCircleControl::instance().CloseReplace();
    }
}

// Only active arcs break, so after a merge the hidden slots are left alone.
void CircleItem::PropBreakAllArc()
{
    _isReplace = true;
    for (const auto& arc : allarc)
    {
        if (arc && arc->GetObject()->ActiveSelf())
        {
            arc->UpdatePropBreak();
        }
    }
}

// A polyhedron ring reports no arcs here. Unlike GetAllArcCount, this does not ask whether the
// arc's object is active.
std::vector<ArcItem*> CircleItem::GetCurArcExisting() const
{
    std::vector<ArcItem*> result;
    if (arcdata.ShapeType == ShapeTypeEnum::Polyhedron)
    {
        return result;
    }
    for (const auto& handle : allarc)
    {
        ArcItem* arc = handle.Get();
        // A negative hitNum rules an arc out. Of the rest, it takes those that cannot be hit and
        // those whose curhittime is still above 0.
        if (arc != nullptr && arc->ArcData.hitNum >= 0 && (!arc->CanHit() || arc->curhittime > 0))
        {
            result.push_back(arc);
        }
    }
    return result;
}

int CircleItem::GetAllArcCount() const
{
    return static_cast<int>(std::count_if(allarc.begin(), allarc.end(), [](const auto& arc) {
        return arc && arc->GetObject()->ActiveSelf() && arc->ArcData.hitNum >= 0;
    }));
}

namespace
{
// Keeps slot order and drops emptied handles, so the predicates can take a reference. The pointers
// are for use at once, as ClearAllArc destroys the arcs behind them.
template <typename Pred> std::vector<ArcItem*> Select(const std::vector<engine::Handle<ArcItem>>& arcs, Pred pred)
{
    std::vector<ArcItem*> result;
    for (const auto& handle : arcs)
    {
        if (ArcItem* arc = handle.Get(); arc != nullptr && pred(*arc))
        {
            result.push_back(arc);
        }
    }
    return result;
}
} // namespace

std::vector<ArcItem*> CircleItem::GetAll_0() const
{
    return Select(allarc, [](const ArcItem& arc) { return arc.ArcData.hitNum >= 0 && !arc.CanHit(); });
}

std::vector<ArcItem*> CircleItem::GetAll_Bullet() const
{
    // Gold arcs are left out so that this list and GetAll_Gold never share an arc.
    return Select(allarc, [](const ArcItem& arc) { return arc.IsColor() && !arc.IsGold(); });
}

std::vector<ArcItem*> CircleItem::GetAll_Gold() const
{
    return Select(allarc, [](const ArcItem& arc) { return arc.IsGold(); });
}

std::vector<ArcItem*> CircleItem::GetAll_Alpha() const
{
    return Select(allarc, [](const ArcItem& arc) { return arc.GetArcType() == ArcTypeEnum::Alpha; });
}

std::vector<ArcItem*> CircleItem::GetAll_Color() const
{
    return Select(allarc, [](const ArcItem& arc) { return arc.GetArcType() == ArcTypeEnum::Color; });
}

// Collects the rings of nested stages. It builds on GetCurArcExisting, so a polyhedron ring gives
// an empty list here too.
std::vector<CircleItem*> CircleItem::GetCurOneLevelExisting() const
{
    std::vector<CircleItem*> result;
    for (ArcItem* arc : GetCurArcExisting())
    {
        if (arc->GetArcType() == ArcTypeEnum::Level)
        {
            for (CircleItem* ring : arc->GetOneLevelCircleExisting())
            {
                result.push_back(ring);
            }
        }
    }
    return result;
}

// Asks the first arc's maker for one point per slot over the full circle. An empty first slot
// gives no points, even when later slots hold arcs.
std::vector<engine::SceneObject*> CircleItem::GetPoints()
{
    if (allarc.empty() || !allarc.front() || !allarc.front()->circlemaker3d)
    {
        return {};
    }
    return allarc.front()->circlemaker3d->GetPointByAngle(static_cast<int>(arcdata.HitState.size()), 360.0f);
}

engine::SceneObject* CircleItem::GetFirstArcPos()
{
    if (allarc.empty() || !allarc.front())
    {
        return nullptr;
    }
    return allarc.front()->GetStartPos();
}

// More than a question: when no arc needs a hit, the ring is also scaled to 0 and so disappears. A
// ring without arcs counts as finished.
bool CircleItem::IsHitAll()
{
    for (const auto& arc : allarc)
    {
        if (arc && arc->IsNeedHit())
        {
            return false;
        }
    }
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    return true;
}

void CircleItem::DoClose_Center()
{
    StartRoutine(CloseCenterRoutine(), "CloseCenter");
}

// Shrinks the first arc to half scale over closetime, then hides it. From scale 1 with the default
// 0.2 s, the scale is 0.75 after 0.1 s; a closetime of 0 skips the loop and sets the end state
// directly.
engine::Routine CircleItem::CloseCenterRoutine()
{
    if (allarc.empty() || !allarc.front())
    {
        co_return;
    }
    // The reference is tested on each pass because the arc may be destroyed while the routine
    // waits for the next frame.
    const engine::ObjectRef first = allarc.front()->GetObject()->Ref();
    const glm::vec3 start = first->GetTransform().LocalScale();
    float elapsed = 0.0f;
    while (elapsed < closetime && first)
    {
        const float t = closetime > 0.0f ? elapsed / closetime : 1.0f;
        first->GetTransform().SetLocalScale(start + (glm::vec3(0.5f) - start) * t);
        co_await engine::NextFrame{};
        elapsed += engine::Clock::DeltaTime();
    }
    if (first)
    {
        first->GetTransform().SetLocalScale(glm::vec3(0.5f));
        first->SetActive(false);
    }
}

void CircleItem::UpdateEditorCircleData()
{
    // Cleared first so that CreateNewLevel builds new arcs from the edited data and does not refit
    // the old ones.
    ClearAllArc();
    if (cid == -1)
    {
        const std::string& name = GetObject()->Name();
        const std::string prefix = "circle_";
        int number = -1;
        // "circle_3" gives 3. Another prefix, or no digits after it, leaves -1, so the name is
        // tried again on the next call.
        if (name.rfind(prefix, 0) == 0)
        {
            const char* first = name.data() + prefix.size();
            std::from_chars(first, name.data() + name.size(), number);
        }
        cid = number;
    }
    engine::Log::Info(engine::Format("关卡第几圈 ={0}", cid));
    CreateNewLevel(cid, editorCircleData);
    engine::Log::Info(editorCircleData.GetHitData());
}

// The strings are separate from the C++ names, so renaming a member does not change the name it is
// registered under.
void CircleItem::RegisterType()
{
    engine::TypeRegistry::Register<CircleItem>("CircleItem")
        .Field("circleidx", &CircleItem::circleidx)
        .Field("isleft", &CircleItem::isleft)
        .Field("closetime", &CircleItem::closetime)
        .Field("cid", &CircleItem::cid)
        .Field("arcTemplate", &CircleItem::arcTemplate)
        .Method("ResetData", &CircleItem::ResetData)
        .Method("DoOpen", &CircleItem::DoOpen)
        .Method("DoClose", &CircleItem::DoClose)
        .Method("ChangeTurnTo", &CircleItem::ChangeTurnTo)
        .Method("PropReplaceAllArc", &CircleItem::PropReplaceAllArc)
        .Method("PropBreakAllArc", &CircleItem::PropBreakAllArc)
        .Method("UpdateEditorCircleData", &CircleItem::UpdateEditorCircleData);
}

void RegisterCircleItem()
{
    CircleItem::RegisterType();
}
