#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine
{
class Animator;
class Text;
} // namespace engine

// The fail view's own part: which tip shows, and the two looks its template switches between.
class NewGameFail : public engine::Component
{
public:
    engine::ObjectRef objtip_buy;
    engine::ObjectRef objtip_continue;
    engine::Handle<engine::Animator> animator_fail;
    engine::Handle<engine::Text> text_ballnum;

    void OnEnable() override { UpdateBall(); }

    void UpdateBall();
    void UpdateBaseUI();
    void UpdateBuyUI();
};

void RegisterNewGameFail();
