#pragma once

#include "data/CubePropType.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "framework/SoundPos.h"

#include <memory>
#include <string>

namespace engine
{
class Material;
class Mesh;
class MeshRenderer;
} // namespace engine

// One prop cube crossing the field: a ball that hits it during play pays gold, balls or a free ring
// replacement, and the cube and the ball leave the field.
class GamePropCubeItem : public engine::Component
{
public:
    static inline const std::string kBoomEffect = "effect/effect_bao";
    static constexpr int kBreakPieces = 20;

    // The cube hit and the amount as "+N".
    static inline engine::Event<engine::SceneObject*, std::string> eventHitGold;
    static inline engine::Event<engine::SceneObject*, std::string> eventHitBullet;
    static inline engine::Event<engine::SceneObject*> eventPropCubeReplace;

    std::string sound_break_collision = "break_collision";
    std::string sound_change = "change";
    CubePropType curtype = CubePropType::Gold;

    // The cube's mesh renderer among its children, found at each use.
    engine::MeshRenderer* meshrenderer() const;
    std::shared_ptr<engine::Mesh> meshfilter() const;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void CollisionEnter(engine::SceneObject* obj_collision);
    void PlayGoldBreakEffect();
    void PlayBreakEffect(const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& mat_color);
    void PlayBoomEffect();
    SoundPos GetSoundPos() const;
};

void RegisterGamePropCubeItem();
