#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"

#include <vector>

namespace engine
{
class Animator;
class ParticleSystem;
class Renderer;
} // namespace engine
class SceneWindmill;

// The switchboard of a ball skin's look, on the root of its model: the close-up ("show") or the
// in-flight ("distance") decorations, the effects on or off, and how many of the six combo levels
// the skin's effect upgrade shows. The launcher, the balls, the shop and the previews all go through
// SetEffectState.
class BulletEffect : public engine::Component
{
public:
    struct ComboEffect
    {
        // The child named by the level number under "distance" and under "show".
        std::vector<engine::ObjectRef> objects;
    };

    std::vector<engine::Handle<engine::ParticleSystem>> effects;
    std::vector<engine::Handle<engine::Renderer>> meshRenderer;
    std::vector<engine::Handle<engine::Renderer>> skinMeshRenderer;
    std::vector<engine::ObjectRef> effects_active;
    engine::Handle<engine::Animator> eff_animator;
    std::vector<ComboEffect> comboList;
    engine::ObjectRef obj_distance;
    engine::ObjectRef obj_show;
    engine::ObjectRef trans_model;
    std::vector<engine::Handle<SceneWindmill>> comp_rotate;

    static constexpr int ComboCount = 6;

    // A template prepared by hand keeps its lists; one that was not is prepared here.
    void OnCreate() override;

    void SetEffectState(bool isshow, bool state, int count);
    // An owned skin shows its full effect; a locked one alternates none and full every 2 s.
    void SetShopShow(bool isUnlock);
    // Collects the effects, renderers, animator, variants and combo levels under the model. False
    // (logged) when "distance" or "show" is missing.
    bool IniValue();
    void UpdateModelAddRotate();

private:
    engine::Routine LockShow();
};

// A little particle flight from where it stands to a target, tinted by the current colour scheme,
// that removes itself on arrival.
class BulletEffectFly : public engine::Component
{
public:
    std::vector<engine::Handle<engine::ParticleSystem>> effect;

    void MoveToTarget(engine::SceneObject* target);
};

void RegisterBulletEffect();
