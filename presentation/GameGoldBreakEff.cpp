/*
 * Sends pooled gold models from a break in the 3D field to the gold counter in the interface.
 * Registration installs two hooks that gameplay calls with an effect object; the object is put
 * under the interface root and shown, which arms its return timer, and a SetValue variant then
 * launches the pieces. SetEffValue projects each start into the effect's rect and tweens a burst,
 * StartSecondStage a flight to targetPos, and Arrive hides the piece and makes the counter hop.
 * Pieces stay in clip_items for later breaks, and GoldFlyPanel::canjump gates the hop across
 * effects.
 */
#include "presentation/GameGoldBreakEff.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/CommonFunc.h"
#include "framework/PathE.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"
#include "framework/UIPanelManager.h"
#include "framework/UTimer.h"
#include "gameplay/ArcItem.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/CenterBreak.h"
#include "gameplay/CircleItem.h"
#include "presentation/C3CameraControl.h"
#include "screens/GameGoldPanel.h"
#include "screens/GoldFlyPanel.h"
#include "screens/InterfacePoint.h"

#include <algorithm>
#include <string>

namespace
{
constexpr glm::vec3 kLeft{-1.0f, 0.0f, 0.0f};
constexpr float kJumpPower = 5.0f;
constexpr float kJumpTime = 0.1f;
constexpr float kCentreRingGap = 0.1f;
constexpr int kCentreRings = 3;
} // namespace

void GameGoldBreakEff::OnEnable()
{
    // Every enabling arms one return; a timer left from an earlier use must not cut this one short.
    if (returnTimer_ != 0)
    {
        UTimer::Remove(returnTimer_);
    }
    // The reference is tested before any member is touched, because the timer may fire after the
    // component that the lambda captured is gone.
    const engine::ObjectRef self = GetObject()->Ref();
    returnTimer_ = UTimer::AddTimer(ReturnTime(), [this, self] {
        if (self.IsNull())
        {
            return;
        }
        returnTimer_ = 0;
        if (C3SegmentPool::HasInstance())
        {
            C3SegmentPool::instance().BackGoldEffect(self.Get());
        }
    });
}

void GameGoldBreakEff::OnDestroy()
{
    if (returnTimer_ != 0)
    {
        UTimer::Remove(returnTimer_);
        returnTimer_ = 0;
    }
}

// Each SetValue runs this before launching, since the flights end at targetPos. The counter is
// converted into this effect's own rect space, so the effect must already sit under the interface
// root. Without a counter or a rect the target is the rect's origin.
void GameGoldBreakEff::BeginBreak()
{
    targetPos = LocalPos;
    engine::SceneObject* bar = GameGoldPanel::GoldBarTrans.Get();
    const engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    if (bar == nullptr || rect == nullptr)
    {
        engine::Log::Warning("GameGoldBreakEff: no gold counter or no interface rect; the pieces fly to the middle");
        targetPos = glm::vec3(0.0f);
        return;
    }
    targetPos = InterfacePoint::LocalPointOf(bar->GetTransform(), *rect);
    targetPos.z = 0.0f;
}

void GameGoldBreakEff::SetValue(const std::vector<engine::SceneObject*>& startPos)
{
    BeginBreak();
    flying_ = 0;
    const int count = static_cast<int>(startPos.size());
    for (int k = 0; k < count; ++k)
    {
        SetEffValue(k, startPos[static_cast<std::size_t>(k)], false);
    }
    HidePiecesFrom(count);
}

void GameGoldBreakEff::SetValue(engine::SceneObject* startPos, int num, bool iscenter)
{
    BeginBreak();
    flying_ = 0;
    const int count = std::max(num, 0);
    for (int k = 0; k < count; ++k)
    {
        SetEffValue(k, startPos, iscenter);
    }
    HidePiecesFrom(count);
    if (IsActiveAndEnabled())
    {
        StartRoutine(CenterSounds(), "CenterSounds");
    }
}

void GameGoldBreakEff::SetValue(const std::vector<engine::SceneObject*>& startPos, int num, int segment)
{
    BeginBreak();
    flying_ = 0;
    // An empty list must leave here: clamp needs an upper bound no lower than 1.
    if (startPos.empty())
    {
        HidePiecesFrom(0);
        return;
    }
    // Edges past the markers there are do not exist; at least one edge always flies.
    const int edges = std::clamp(segment, 1, static_cast<int>(startPos.size()));
    if (edges != segment)
    {
        engine::Log::Warning(engine::Format("GameGoldBreakEff: {0} edges asked of {1} corners; {2} fly", segment,
                                            startPos.size(), edges));
    }
    // The count is divided among the edges, rounded down, and each edge gets two more. With num 10
    // and 3 edges, per is 3, perEdge is 5 and 15 piece indices are used.
    const int per = std::max(num, 0) / edges;
    const int perEdge = per + 2;
    // Kept by value because marker 0 is moved along the first edge before a closing edge needs its
    // old corner.
    const glm::vec3 first = startPos.front() != nullptr ? startPos.front()->GetTransform().Position() : glm::vec3(0.0f);
    for (int i = 0; i < edges; ++i)
    {
        engine::SceneObject* marker = startPos[static_cast<std::size_t>(i)];
        if (marker == nullptr)
        {
            continue;
        }
        const glm::vec3 from = marker->GetTransform().Position();
        // Only the last marker in the list closes back to the first corner: 3 markers with 3 edges
        // make a closed figure, while 4 markers with 3 edges stay open and end at marker 3.
        const bool last = i == static_cast<int>(startPos.size()) - 1;
        engine::SceneObject* next = last ? nullptr : startPos[static_cast<std::size_t>(i + 1)];
        const glm::vec3 to = last || next == nullptr ? first : next->GetTransform().Position();
        for (int j = 0; j < perEdge; ++j)
        {
            // t stops short of 1 so that the far corner is left to the next edge: with perEdge 5
            // it runs 0, 0.2, 0.4, 0.6, 0.8.
            const float t = static_cast<float>(j) / static_cast<float>(perEdge);
            // The marker can serve as a moving start point because SetEffValue reads its position
            // at once. The next marker still stands on its corner, as it moves only in its own
            // turn.
            marker->GetTransform().SetPosition(from + (to - from) * t);
            SetEffValue(i * perEdge + j, marker, false);
        }
    }
    HidePiecesFrom(edges * perEdge);
}

// On a missing template or a failed instantiation this logs and leaves clip_items as it was, so
// PieceAt finds nothing at the index it asked for.
void GameGoldBreakEff::CreateClipItem()
{
    const int n = engine::Random::Range(1, kClipTemplates + 1);
    const std::string name = "clip_" + std::to_string(n);
    if (!engine::Templates::Exists(name))
    {
        engine::Log::Error("缺少clip_" + std::to_string(n));
        return;
    }
    engine::SceneObject* piece = engine::Templates::Instantiate(name, GetObject());
    if (piece == nullptr)
    {
        engine::Log::Error("缺少clip_" + std::to_string(n));
        return;
    }
    CommonFunc::ResetParent(piece, &GetTransform());
    piece->GetTransform().SetLocalScale(glm::vec3(static_cast<float>(engine::Random::Range(15, 30))));
    if (engine::SceneObject* model = piece->GetChild(0))
    {
        model->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, static_cast<float>(engine::Random::Range(0, 360)),
                                                            static_cast<float>(engine::Random::Range(0, 360))));
    }
    clip_items.push_back(piece->Ref());
}

// Makes at most one piece a call, so a new index has to equal the current size: with 3 pieces,
// asking for 3 can create it, asking for 5 gives null.
engine::SceneObject* GameGoldBreakEff::PieceAt(int k)
{
    if (static_cast<int>(clip_items.size()) <= k)
    {
        CreateClipItem();
    }
    return k < static_cast<int>(clip_items.size()) ? clip_items[static_cast<std::size_t>(k)].Get() : nullptr;
}

void GameGoldBreakEff::HidePiecesFrom(int first)
{
    for (std::size_t k = static_cast<std::size_t>(std::max(first, 0)); k < clip_items.size(); ++k)
    {
        if (engine::SceneObject* piece = clip_items[k].Get())
        {
            engine::Tweens::KillTarget(piece);
            piece->SetActive(false);
        }
    }
}

// Goes from world to screen with the field's 3D camera, or the main camera when there is none,
// then from screen into this rect. A failure gives the rect's origin.
glm::vec3 GameGoldBreakEff::InterfacePointOfWorld(const glm::vec3& world) const
{
    engine::Camera* camera = C3CameraControl::HasInstance() ? C3CameraControl::instance().camera3d() : nullptr;
    if (camera == nullptr)
    {
        camera = engine::Camera::Main();
    }
    const engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    if (camera == nullptr || rect == nullptr)
    {
        return glm::vec3(0.0f);
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    glm::vec2 local(0.0f);
    if (!rect->ScreenPointToLocal(glm::vec2(screen), local))
    {
        return glm::vec3(0.0f);
    }
    return {local.x, local.y, 0.0f};
}

bool GameGoldBreakEff::SetEffValue(int k, engine::SceneObject* start, bool iscenter)
{
    engine::SceneObject* piece = PieceAt(k);
    if (piece == nullptr || start == nullptr)
    {
        // The counter still counts up what it held back for this flight.
        eventUpdateGold.Raise();
        return false;
    }
    // One cut is drawn per piece and used in both stages. With the default 0.4 s times, d = -0.2
    // gives a burst of 0.2 s and a flight of 0.2 s, so landings are staggered while the planned
    // total never exceeds ReturnTime().
    const float d = engine::Random::Range(-0.3f, 0.0f);
    screenPos = start->GetTransform().Position();
    tempPos = InterfacePointOfWorld(screenPos);
    LocalPos = glm::vec3(tempPos.x, tempPos.y, 0.0f);

    // A piece reused by index may still be on its way from the last break.
    engine::Tweens::KillTarget(piece);
    piece->GetTransform().SetLocalPosition(LocalPos);
    piece->SetActive(true);
    ++flying_;

    const glm::vec3 end = LocalPos + glm::vec3(engine::Random::Range(offset_minX, offset_maxX),
                                               engine::Random::Range(offset_minY, offset_maxY), 0.0f);
    // The path bends through the halfway point, shifted sideways by up to 30 units. From (0, 0) to
    // (200, 100) with a draw of 20 the bend lies at (80, 50).
    const glm::vec3 middle = (LocalPos + end) * 0.5f + kLeft * static_cast<float>(engine::Random::Range(-30, 30));
    const engine::ObjectRef ref = piece->Ref();
    engine::Tween::Path(piece, {middle, end}, time_fly_1 + d, engine::PathType::CatmullRom, true, 10)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([this, ref, d, iscenter] { StartSecondStage(ref, d, iscenter); });
    return true;
}

// The second leg starts where the burst ended and keeps the same cut d. The gold event goes out at
// this turn, not on arrival.
void GameGoldBreakEff::StartSecondStage(engine::ObjectRef piece, float d, bool iscenter)
{
    engine::SceneObject* object = piece.Get();
    if (object == nullptr)
    {
        return;
    }
    LocalPos = object->GetTransform().LocalPosition();
    engine::Tween::Path(object, {targetPos}, time_fly_2 + d, engine::PathType::CatmullRom, true, 10)
        .SetEase(engine::Ease::InSine)
        .OnComplete([this, piece, iscenter] { Arrive(piece, iscenter); });
    eventUpdateGold.Raise();
}

void GameGoldBreakEff::Arrive(engine::ObjectRef piece, bool iscenter)
{
    if (!iscenter)
    {
        PlayArrivalSound();
    }
    if (engine::SceneObject* object = piece.Get())
    {
        object->SetActive(false);
    }
    flying_ = std::max(flying_ - 1, 0);
    engine::SceneObject* icon = GameGoldPanel::GoldBarTrans.Get();
    if (icon == nullptr || !GoldFlyPanel::canjump)
    {
        return;
    }
    // One hop of the counter at a time, across coin flights and gold breaks.
    GoldFlyPanel::canjump = false;
    // The hop ends at the icon's own position, so it only bounces. Pieces landing during these 0.1
    // s start no hop of their own. The callback captures nothing, so reopening the gate does not
    // depend on this effect still existing.
    engine::Tween::Jump(icon, icon->GetTransform().LocalPosition(), kJumpPower, 1, kJumpTime, true).OnComplete([] {
        GameGoldPanel::ResetTransBar();
        GoldFlyPanel::canjump = true;
    });
}

void GameGoldBreakEff::PlayArrivalSound() const
{
    if (SoundManager::HasInstance())
    {
        SoundManager::instance().PlayEffectOneShot(PathE::toSoundPath(sound_fly_gold_end), SoundLayer::SoundOnce,
                                                   false);
    }
}

// Counts back from the longest flight: with the default times it waits 0.4 + 0.4 - 0.3 = 0.5 s,
// then sounds at about 0.5, 0.6 and 0.7 s, ahead of the effect's return at 0.8 s.
engine::Routine GameGoldBreakEff::CenterSounds()
{
    co_await engine::WaitSeconds{time_fly_1 + time_fly_2 - kCentreRingGap * kCentreRings};
    for (int ring = 0; ring < kCentreRings; ++ring)
    {
        PlayArrivalSound();
        co_await engine::WaitSeconds{kCentreRingGap};
    }
}

GameGoldBreakEff* GameGoldBreakEff::PlaceUnderInterface(engine::SceneObject* effect)
{
    if (effect == nullptr)
    {
        return nullptr;
    }
    GameGoldBreakEff* gold = effect->GetComponent<GameGoldBreakEff>();
    if (gold == nullptr)
    {
        engine::Log::Error("GameGoldBreakEff: the pooled gold effect has no GameGoldBreakEff; it goes back unused");
        if (C3SegmentPool::HasInstance())
        {
            C3SegmentPool::instance().BackGoldEffect(effect);
        }
        return nullptr;
    }
    engine::Transform* root = UIPanelManager::HasInstance() ? UIPanelManager::instance().PanelParent() : nullptr;
    // Parenting and enabling come before the caller's SetValue, which converts points through the
    // effect's rect and starts CenterSounds only on an active component.
    CommonFunc::ResetParent(effect, root);
    effect->SetAsLastSibling();
    effect->SetActive(true);
    return gold;
}

void GameGoldBreakEff::InstallBreakHooks()
{
    ArcItem::startGoldBreak = [](const ArcItem::GoldBreakStart& start) {
        GameGoldBreakEff* gold = PlaceUnderInterface(start.effect);
        if (gold == nullptr)
        {
            return;
        }
        const CircleItem* ring = start.arc != nullptr ? start.arc->circleitem.Get() : nullptr;
        // Without an arc or a ring the shape counts as a Circle, which launches one piece per
        // marker.
        const ShapeTypeEnum shape = ring != nullptr ? ring->arcdata.ShapeType : ShapeTypeEnum::Circle;
        if (shape == ShapeTypeEnum::Polyhedron)
        {
            // A polyhedron has one start point: the solid, else the arc's object. If both are null
            // no piece flies, but SetEffValue still raises the gold event once per piece.
            engine::SceneObject* from = start.solid != nullptr ? start.solid
                                        : start.arc != nullptr ? start.arc->GetObject()
                                                               : nullptr;
            gold->SetValue(from, start.pieces, false);
        }
        else if (shape == ShapeTypeEnum::Polygon)
        {
            gold->SetValue(start.markers, start.pieces, start.count);
        }
        else
        {
            gold->SetValue(start.markers);
        }
    };
    CenterBreak::startGoldBreak = [](engine::SceneObject* effect, engine::SceneObject* from, int pieces) {
        if (GameGoldBreakEff* gold = PlaceUnderInterface(effect))
        {
            gold->SetValue(from, pieces, true);
        }
    };
}

void RegisterGameGoldBreakEff()
{
    engine::TypeRegistry::Register<GameGoldBreakEff>("GameGoldBreakEff")
        .Field("sound_fly_gold_end", &GameGoldBreakEff::sound_fly_gold_end)
        .Field("offset_minX", &GameGoldBreakEff::offset_minX)
        .Field("offset_maxX", &GameGoldBreakEff::offset_maxX)
        .Field("offset_minY", &GameGoldBreakEff::offset_minY)
        .Field("offset_maxY", &GameGoldBreakEff::offset_maxY)
        .Field("time_fly_1", &GameGoldBreakEff::time_fly_1)
        .Field("time_fly_2", &GameGoldBreakEff::time_fly_2)
        .Field("clip_items", &GameGoldBreakEff::clip_items);
    // The hooks are static, so installing them with the type lets gameplay start a gold break
    // before any instance of this component exists.
    GameGoldBreakEff::InstallBreakHooks();
}
