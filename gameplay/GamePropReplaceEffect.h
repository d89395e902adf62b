#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class CircleItem;

// The replace effect of a round ring; its clip calls CircleReplace, then CloseEffect.
class GamePropReplaceEffect : public engine::Component
{
public:
    engine::Handle<CircleItem> circleitem;

    void CircleReplace();
    void CloseEffect();
};

void RegisterGamePropReplaceEffect();
