/*
 * Switches the visible parts of a ball model on and off and flies a small particle object to a
 * target. For the model, IniValue gathers particle systems, renderers and numbered combo children
 * into lists, and SetEffectState later walks those lists, so they must be filled first; OnCreate
 * does this when the combo list is empty. The shop display drives the same switch from a repeating
 * routine. The flying object shares none of this state: it tints, scales and moves itself, then
 * destroys itself when its path ends.
 */
#include "presentation/BulletEffect.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "gameplay/NewCircleControl.h"
#include "presentation/C3ColorControl.h"
#include "presentation/SceneWindmill.h"

#include <string>

namespace
{
// Looks at direct children only and returns the first with an exactly equal name. A null parent
// gives null, so a lookup result can be passed straight in.
engine::SceneObject* ChildNamed(engine::SceneObject* parent, const std::string& name)
{
    if (parent == nullptr)
    {
        return nullptr;
    }
    for (int i = 0; i < parent->ChildCount(); ++i)
    {
        if (engine::SceneObject* child = parent->GetChild(i); child->Name() == name)
        {
            return child;
        }
    }
    return nullptr;
}
} // namespace

void BulletEffect::OnCreate()
{
    if (comboList.empty())
    {
        IniValue();
    }
    if (trans_model.IsNull())
    {
        UpdateModelAddRotate();
    }
}

// Sets the whole look in one pass. isshow picks which of the two variants is active, state turns
// effects, renderers and animator on or off, and count is the combo level. Handles that no longer
// resolve are skipped, so a partly removed model still switches what is left.
void BulletEffect::SetEffectState(bool isshow, bool state, int count)
{
    if (engine::SceneObject* show = obj_show.Get())
    {
        show->SetActive(isshow);
    }
    if (engine::SceneObject* distance = obj_distance.Get())
    {
        distance->SetActive(!isshow);
    }
    for (const auto& handle : effects)
    {
        if (engine::ParticleSystem* system = handle.Get())
        {
            if (state)
            {
                system->Play(false);
            }
            else
            {
                system->Stop(false);
            }
        }
    }
    // Both lists hold the same handle type, so one loop serves them.
    for (const auto* list : {&meshRenderer, &skinMeshRenderer})
    {
        for (const auto& handle : *list)
        {
            if (engine::Renderer* renderer = handle.Get())
            {
                renderer->SetEnabled(state);
            }
        }
    }
    for (const engine::ObjectRef& ref : effects_active)
    {
        if (engine::SceneObject* object = ref.Get())
        {
            object->SetActive(state);
        }
    }
    if (engine::Animator* animator = eff_animator.Get())
    {
        animator->SetEnabled(state);
    }
    // With the effects off, count is ignored and the combo pieces keep their own active flags.
    if (!state)
    {
        return;
    }
    // Level 0 keeps the first combo piece, level 6 shows all six; a negative level shows none.
    for (int i = 0; i < static_cast<int>(comboList.size()); ++i)
    {
        for (const engine::ObjectRef& ref : comboList[static_cast<std::size_t>(i)].objects)
        {
            if (engine::SceneObject* object = ref.Get())
            {
                // Entry i holds the children named i + 1. With count 2, entries 0, 1 and 2 are
                // active, which are the children "1", "2" and "3", and entries 3 to 5 are hidden.
                object->SetActive(count >= i);
            }
        }
    }
}

void BulletEffect::SetShopShow(bool isUnlock)
{
    // Stopped before either branch: an unlocked skin must not be switched back by the old loop,
    // and a second call for a locked one must not leave two loops running.
    StopRoutine("LockShow");
    if (isUnlock)
    {
        SetEffectState(true, true, ComboCount);
        return;
    }
    StartRoutine(LockShow(), "LockShow");
}

// Has no exit of its own; SetShopShow ends it through the routine's name. Level 0 still leaves the
// first combo piece visible, so the display swings between one piece and all six.
engine::Routine BulletEffect::LockShow()
{
    while (true)
    {
        SetEffectState(true, true, 0);
        co_await engine::WaitSeconds{2.0f};
        SetEffectState(true, true, ComboCount);
        co_await engine::WaitSeconds{2.0f};
    }
}

// Rebuilds the lists from the object tree, clearing them first so that a repeated call adds no
// duplicates. When a variant is missing it returns before the combo loop: effects and renderers
// are filled by then, but comboList stays empty.
bool BulletEffect::IniValue()
{
    engine::SceneObject* root = GetObject();
    effects.clear();
    meshRenderer.clear();
    comboList.clear();
    for (engine::ParticleSystem* system : root->GetComponentsInChildren<engine::ParticleSystem>(true))
    {
        effects.emplace_back(system);
    }
    for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true))
    {
        meshRenderer.emplace_back(renderer);
    }
    eff_animator = engine::Handle<engine::Animator>(root->GetComponent<engine::Animator>());
    engine::SceneObject* distance = ChildNamed(root, "distance");
    engine::SceneObject* show = ChildNamed(root, "show");
    obj_distance = distance != nullptr ? distance->Ref() : engine::ObjectRef();
    obj_show = show != nullptr ? show->Ref() : engine::ObjectRef();
    if (distance == nullptr || show == nullptr)
    {
        engine::Log::Error("BulletEffect: " + root->Name() + " has no \"distance\" or \"show\" variant");
        return false;
    }
    for (int level = 1; level <= ComboCount; ++level)
    {
        ComboEffect combo;
        for (engine::SceneObject* variant : {distance, show})
        {
            if (engine::SceneObject* child = ChildNamed(variant, std::to_string(level)))
            {
                combo.objects.push_back(child->Ref());
            }
        }
        // Pushed even when neither variant has a child for this level, so that index i keeps
        // meaning level i + 1 for SetEffectState.
        comboList.push_back(std::move(combo));
    }
    return true;
}

// Takes the object of the first mesh renderer found as the model and rebuilds the list of
// spinners. Without a renderer trans_model is reset to null, and the spinners are still collected.
void BulletEffect::UpdateModelAddRotate()
{
    const std::vector<engine::MeshRenderer*> renderers = GetObject()->GetComponentsInChildren<engine::MeshRenderer>(true);
    if (renderers.empty())
    {
        engine::Log::Info("没有找到模型" + GetObject()->Name());
        trans_model.Reset();
    }
    else
    {
        trans_model = renderers.front()->GetObject()->Ref();
    }
    comp_rotate.clear();
    for (SceneWindmill* spinner : GetObject()->GetComponentsInChildren<SceneWindmill>(true))
    {
        comp_rotate.emplace_back(spinner);
    }
}

void BulletEffectFly::MoveToTarget(engine::SceneObject* target)
{
    engine::SceneObject* self = GetObject();
    // With nowhere to fly the object removes itself at once, as it would have done on arrival.
    if (target == nullptr)
    {
        self->GetScene().Destroy(self);
        return;
    }
    if (C3ColorControl::HasInstance())
    {
        // Without a level controller scheme 0 supplies the tint. Without a colour controller this
        // block is skipped and the particles keep their own colour.
        const int scheme = NewCircleControl::HasInstance() ? NewCircleControl::instance().GetColorIdx() : 0;
        const engine::Colour tint = C3ColorControl::instance().GetColorBulletEffectFly(scheme);
        for (const auto& handle : effect)
        {
            if (engine::ParticleSystem* system = handle.Get())
            {
                system->SetStartColour(tint);
            }
        }
    }
    self->GetTransform().SetLocalScale(glm::vec3(0.0f));
    // Growth and flight both last 0.5 s, so the object reaches full size as it arrives.
    engine::Tween::ScaleLocal(self, glm::vec3(1.0f), 0.5f).SetEase(engine::Ease::OutBack);
    const glm::vec3 from = self->GetTransform().Position();
    // Read once, so a target that moves during the flight is not followed.
    const glm::vec3 to = target->GetTransform().Position();
    const float side = engine::Random::Value() < 0.5f ? -1.0f : 1.0f;
    // The middle point lies 30% along the way, shifted one unit left or right in x at random. From
    // (0, 0, 0) to (0, 10, 0) it is (-1, 3, 0) or (1, 3, 0).
    const glm::vec3 bend = from + (to - from) * 0.3f + glm::vec3(side, 0.0f, 0.0f);
    // The callback holds a reference instead of the raw pointer, because the object may be gone
    // before the path completes; Get then gives null and nothing is destroyed twice.
    engine::ObjectRef ref = self->Ref();
    engine::Tween::Path(self, {from, bend, to}, 0.5f)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([ref] {
            if (engine::SceneObject* object = ref.Get())
            {
                object->GetScene().Destroy(object);
            }
        });
}

void RegisterBulletEffect()
{
    // comboList and comp_rotate are not bound here, since IniValue and UpdateModelAddRotate build
    // them from the object tree.
    engine::TypeRegistry::Register<BulletEffect>("BulletEffect")
        .Field("effects", &BulletEffect::effects)
        .Field("meshRenderer", &BulletEffect::meshRenderer)
        .Field("effects_active", &BulletEffect::effects_active)
        .Field("eff_animator", &BulletEffect::eff_animator)
        .Field("obj_distance", &BulletEffect::obj_distance)
        .Field("obj_show", &BulletEffect::obj_show)
        .Field("trans_model", &BulletEffect::trans_model)
        .Method("UpdateModelAddRotate", &BulletEffect::UpdateModelAddRotate);
    engine::TypeRegistry::Register<BulletEffectFly>("BulletEffectFly").Field("effect", &BulletEffectFly::effect);
}
