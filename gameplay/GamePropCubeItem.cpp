/*
 * Handles a ball hitting a prop cube: it pays the reward for the cube's type, plays the matching
 * effect and sound, raises an event for listeners, then removes cube and ball. CollisionEnter runs
 * the whole sequence, and the Play methods only present it. The ball's collision mark, shared with
 * C3Ball, keeps one ball from being paid for twice.
 */
#include "gameplay/GamePropCubeItem.h"

#include "data/AchieveManager.h"
#include "data/ConstData.h"
#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Templates.h"
#include "framework/CommonFunc.h"
#include "framework/PathE.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"
#include "gameplay/C3Ball.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/GameProp_Break.h"
#include "gameplay/NewCircleControl.h"
#include "presentation/C3CameraControl.h"
#include "presentation/GameArcBreakEff.h"
#include "presentation/GameGoldBreakEff.h"

#include <iterator>

// Searches the children on each call and returns null when no renderer is found, so callers must
// test the result.
engine::MeshRenderer* GamePropCubeItem::meshrenderer() const
{
    return GetObject()->GetComponentInChildren<engine::MeshRenderer>(true);
}

std::shared_ptr<engine::Mesh> GamePropCubeItem::meshfilter() const
{
    engine::MeshRenderer* renderer = meshrenderer();
    return renderer != nullptr ? renderer->GetMesh() : nullptr;
}

void GamePropCubeItem::OnCollisionEnter(const engine::Collision& collision)
{
    if (collision.other != nullptr && collision.other->Name().find("ball") != std::string::npos)
    {
        CollisionEnter(collision.other);
    }
}

// Repeats the name test of OnCollisionEnter because it is public and can be called directly.
// Contacts outside play are dropped before anything is counted or paid.
void GamePropCubeItem::CollisionEnter(engine::SceneObject* obj_collision)
{
    if (obj_collision == nullptr || obj_collision->Name().find("ball") == std::string::npos ||
        !NewCircleControl::IsGamePlay())
    {
        return;
    }
    // Counted before the contact test, as every contact of a ball with a cube counts.
    AchieveManager::instance().TriggerEnter(AchievementType::CubeKillNum);
    C3Ball* ball = obj_collision->GetComponentInParent<C3Ball>();
    // A ball that already hit something has spent its hit, so touching a second cube pays nothing
    // more.
    if (ball == nullptr || ball->IsCollision())
    {
        return;
    }
    // Marked before the reward, so a further contact raised while the effects or listeners run
    // finds the ball already used.
    ball->SetCollision();
    engine::SceneObject* cube = GetObject();
    switch (curtype)
    {
    case CubePropType::Gold:
        PlayerData::instance().SetPlayerGold(ConstData::GOLD_CUBEPROP(), true);
        PlayGoldBreakEffect();
        eventHitGold.Raise(cube, engine::Format("+{0}", ConstData::GOLD_CUBEPROP()));
        break;
    case CubePropType::Bullet:
        // The ball stock is frozen during continuous fire, so nothing is added to it then.
        if (!GameProp_Break::IsContinuous)
        {
            C3PlayerControl::instance().UpdateBulletNum(ConstData::BULLET_CUBEPROP());
        }
        if (engine::MeshRenderer* renderer = meshrenderer())
        {
            PlayBreakEffect(renderer->GetMesh(), renderer->GetSharedMaterial());
        }
        eventHitBullet.Raise(cube, engine::Format("+{0}", ConstData::BULLET_CUBEPROP()));
        break;
    case CubePropType::PropReplace:
        PlayBoomEffect();
        eventPropCubeReplace.Raise(cube);
        break;
    }
    // Indexed by the enum's value, so the order must follow CubePropType. A negative value turns
    // into a huge unsigned one and also prints "unknown".
    static constexpr const char* kKinds[] = {"gold", "balls", "replace"};
    const auto kind = static_cast<std::size_t>(curtype);
    engine::Log::Info(engine::Format("Prop cube hit: {0}", kind < std::size(kKinds) ? kKinds[kind] : "unknown"));
    // Comes after the effects and events, which use the cube's position, parent and mesh while it
    // is still in place.
    cube->SetActive(false);
    C3PlayerControl::instance().CloseBall(ball, cube);
}

void GamePropCubeItem::PlayGoldBreakEffect()
{
    // Played ahead of the pool test, so the break is heard even when no effect can be shown.
    CommonFunc::PlaySoundBreak(GetSoundPos());
    if (!C3SegmentPool::HasInstance())
    {
        return;
    }
    if (GameGoldBreakEff* gold = GameGoldBreakEff::PlaceUnderInterface(C3SegmentPool::instance().GetGoldEffectObject()))
    {
        gold->SetValue(GetObject(), kBreakPieces, false);
    }
}

void GamePropCubeItem::PlayBreakEffect(const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& mat_color)
{
    CommonFunc::PlaySoundBreak(GetSoundPos());
    if (!NewCircleControl::HasInstance())
    {
        return;
    }
    // The effect is a clone placed by the controller from the cube's transform; without a
    // controller or a clone only the sound remains.
    engine::SceneObject* effect = NewCircleControl::instance().CloneBreakEffect(GetTransform());
    if (effect == nullptr)
    {
        return;
    }
    if (auto* burst = effect->GetComponent<GameArcBreakEff>())
    {
        engine::SceneObject* parent = effect->Parent();
        // The burst is given its parent's local scale, or 1 on each axis when it has no parent.
        const glm::vec3 scale = parent != nullptr ? parent->GetTransform().LocalScale() : glm::vec3(1.0f);
        burst->SetValue(mesh, mat_color, kBreakPieces, GameArcBreakEff::FieldPlanes(), scale);
    }
    // Activated last, once the burst has its mesh, material and piece count.
    effect->SetActive(true);
}

void GamePropCubeItem::PlayBoomEffect()
{
    SoundManager::instance().PlayEffectOneShot(PathE::toSoundPath(sound_change), SoundLayer::SoundOnce, false);
    engine::SceneObject* boom = engine::Templates::Instantiate(kBoomEffect, nullptr);
    if (boom == nullptr)
    {
        return;
    }
    boom->GetTransform().SetPosition(GetTransform().Position());
    // Attached to the cube's parent, not to the cube: the cube is deactivated right after the hit
    // and would hide the effect with it.
    boom->SetParent(GetObject()->Parent(), true);
}

// Projects the cube's world position to the screen and lets the controller choose the sound
// position from x and y; depth is dropped. Without a 3D camera or a controller it falls back to
// Nomal.
SoundPos GamePropCubeItem::GetSoundPos() const
{
    engine::Camera* camera = C3CameraControl::HasInstance() ? C3CameraControl::instance().camera3d() : nullptr;
    if (camera == nullptr || !NewCircleControl::HasInstance())
    {
        return SoundPos::Nomal;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(GetTransform().Position());
    return NewCircleControl::instance().GetSoundPos(glm::vec2(screen));
}

void RegisterGamePropCubeItem()
{
    engine::TypeRegistry::Register<GamePropCubeItem>("GamePropCubeItem")
        .Field("sound_break_collision", &GamePropCubeItem::sound_break_collision)
        .Field("sound_change", &GamePropCubeItem::sound_change)
        .Field("curtype", &GamePropCubeItem::curtype)
        .Method("PlayBoomEffect", &GamePropCubeItem::PlayBoomEffect);
}
