/*
 * Reveals stars one by one from a routine that both SetValue and AddShowStar start. SetValue also
 * switches the animators on, and disabling switches them and the effects off again. Neither call
 * starts the routine while the object is inactive in the hierarchy.
 */
#include "screens/StarItem.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

void StarItem::OnDisable()
{
    EnableAnimators(false);
    for (const engine::ObjectRef& eff : effect)
    {
        if (engine::SceneObject* object = eff.Get())
        {
            object->SetActive(false);
        }
    }
}

void StarItem::SetValue(int num, float time)
{
    EnableAnimators(true);
    if (GetObject()->ActiveInHierarchy())
    {
        StartRoutine(ShowStar(0, num, time), "ShowStar");
    }
}

void StarItem::AddShowStar(int startNum, int endNum, float time)
{
    if (GetObject()->ActiveInHierarchy())
    {
        StartRoutine(ShowStar(startNum, endNum, time), "ShowStar");
    }
}

engine::Routine StarItem::ShowStar(int start, int num, float time)
{
    // Effects switch at once, before the first star; only the stars are spread over time.
    for (int i = 0; i < static_cast<int>(effect.size()); ++i)
    {
        if (engine::SceneObject* object = effect[i].Get())
        {
            object->SetActive(i < num);
        }
    }
    const int stars = static_cast<int>(img_star.size());
    for (int i = std::max(start, 0); i < stars; ++i)
    {
        if (engine::SceneObject* star = img_star[i].Get())
        {
            star->SetActive(i < num);
        }
        if (time > 0.0f)
        {
            // The step divides by the whole row, not by the lit stars: 3 stars over 0.9 seconds
            // wait 0.3 each, unlit ones included.
            co_await engine::WaitSeconds{time / static_cast<float>(stars)};
        }
    }
}

void StarItem::EnableAnimators(bool enabled)
{
    for (const auto& animator : allAnmator)
    {
        if (engine::Animator* a = animator.Get())
        {
            a->SetEnabled(enabled);
        }
    }
}

void RegisterStarItem()
{
    engine::TypeRegistry::Register<StarItem>("StarItem")
        .Field("img_star", &StarItem::img_star)
        .Field("allAnmator", &StarItem::allAnmator)
        .Field("effect", &StarItem::effect);
}
