/*
 * Shows the one centre mesh that fits the level's centre type and fades its glass in. Each
 * enabling runs PlayOpen, which picks the material, records the transparency to reach, switches
 * the meshes and starts the fade. The chosen index is kept, so animator_qitai returns the animator
 * that belongs to the visible mesh.
 */
#include "presentation/GameCenterItem.h"

#include "data/CenterTypeEnum.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "framework/CommonFunc.h"
#include "gameplay/NewCircleControl.h"

namespace
{
constexpr const char* kTransparency = "_Transparency";
constexpr const char* kFadeRoutine = "FadeIn";
} // namespace

void GameCenterItem::OnEnable()
{
    PlayOpen();
}

void GameCenterItem::PlayOpen()
{
    int centreType = 0;
    if (NewCircleControl::HasInstance())
    {
        NewCircleControl& control = NewCircleControl::instance();
        mat = control.CreateMaterial(true, true, control.CurIsGoldCenter());
        centreType = control.GetBigLevelCenterType();
        // A pooled material arrives with the full value of its glass set: that is where the fade ends.
        if (mat)
        {
            // This must be read before FadeIn starts, since its first step sets the same property
            // to 0.
            target_ = mat->GetFloat(kTransparency);
        }
    }
    else if (!mat && !mesh_centers.empty() && mesh_centers.front().Get() != nullptr)
    {
        // Outside a level (previews) the solid keeps the glass it was made with.
        mat = mesh_centers.front().Get()->GetSharedMaterial();
        if (mat)
        {
            target_ = mat->GetFloat(kTransparency);
        }
    }
    idx = CommonFunc::CenterIdxByType(static_cast<CenterTypeEnum>(centreType));
    for (int i = 0; i < static_cast<int>(mesh_centers.size()); ++i)
    {
        if (engine::MeshRenderer* renderer = mesh_centers[static_cast<std::size_t>(i)].Get())
        {
            if (mat)
            {
                renderer->SetSharedMaterial(mat);
            }
            // An index outside the list hides every mesh.
            renderer->gameObject()->SetActive(i == idx);
        }
    }
    // A fade still running from an earlier opening would write the same property as the new one.
    StopAllRoutines();
    if (mat)
    {
        StartRoutine(FadeIn(target_), kFadeRoutine);
    }
}

engine::Routine GameCenterItem::FadeIn(float target)
{
    float elapsed = 0.0f;
    // The material is used here without a check, so PlayOpen starts the routine only when there is
    // one.
    mat->SetFloat(kTransparency, 0.0f);
    while (true)
    {
        co_await engine::NextFrame{};
        elapsed += engine::Clock::DeltaTime();
        // The member can change during the wait, so it is tested again after each frame.
        if (!mat)
        {
            co_return;
        }
        // With an opentime of 0 the first frame ends here, before the division below is reached.
        if (elapsed >= opentime)
        {
            mat->SetFloat(kTransparency, target);
            co_return;
        }
        // For a target of 0.8 and an opentime of 2 seconds, half a second in gives 0.8 * 0.25 =
        // 0.2.
        mat->SetFloat(kTransparency, target * (elapsed / opentime));
    }
}

engine::Animator* GameCenterItem::animator_qitai() const
{
    // The index was chosen for the meshes, and the animator list may be shorter.
    if (idx < 0 || idx >= static_cast<int>(_all_qitai.size()))
    {
        return nullptr;
    }
    return _all_qitai[static_cast<std::size_t>(idx)].Get();
}

void RegisterGameCenterItem()
{
    using C = GameCenterItem;
    engine::TypeRegistry::Register<GameCenterItem>("GameCenterItem")
        .Field("_all_qitai", &C::_all_qitai)
        .Field("mesh_centers", &C::mesh_centers)
        .Field("idx", &C::idx)
        .Field("opentime", &C::opentime)
        .Method("PlayOpen", &C::PlayOpen);
}
