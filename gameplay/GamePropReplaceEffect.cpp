#include "gameplay/GamePropReplaceEffect.h"

#include "engine/core/TypeRegistry.h"
#include "gameplay/CircleItem.h"

void GamePropReplaceEffect::CircleReplace()
{
    // Taken first: a ring replaces once per showing even if the clip's event fires again.
    CircleItem* ring = circleitem.Get();
    circleitem = nullptr;
    if (ring != nullptr)
    {
        ring->PropReplaceAllArc();
    }
}

void GamePropReplaceEffect::CloseEffect()
{
    GetObject()->SetActive(false);
}

void RegisterGamePropReplaceEffect()
{
    engine::TypeRegistry::Register<GamePropReplaceEffect>("GamePropReplaceEffect")
        .Field("circleitem", &GamePropReplaceEffect::circleitem)
        .Method("CircleReplace", &GamePropReplaceEffect::CircleReplace)
        .Method("CloseEffect", &GamePropReplaceEffect::CloseEffect);
}
