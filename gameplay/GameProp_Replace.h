#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace engine
{
class Animator;
class Text;
} // namespace engine

class CircleItem;

// The replace prop's button: paid by a free prop or gold, it flies an effect to a random standing
// ring, which then becomes one whole plain ring. The break prop's one-circle use and the replace cube
// start the same flight for free.
class GameProp_Replace : public engine::Component
{
public:
    static inline const std::string kStartEffect = "effect/effect_daoju_start";

    engine::ObjectRef btn_replace;
    engine::Handle<engine::Text> text_replacenum;
    engine::ObjectRef obj_null;
    engine::Handle<engine::Animator> animator_btn;
    engine::ObjectRef obj_replace;
    float movetime = 0.5f;

    void OnEnable() override;
    void OnDisable() override;

    void OnClickedUseProp();
    // Starts a replacement flying from the cube `fromobj`, or from the button when null.
    void UseProp(engine::SceneObject* fromobj);
    void UpdatePropNum(int num, bool state);
    void NewCircleControl_eventUpdateGameState(bool state);
    void GamePropCubeItem_eventPropCubeReplace(engine::SceneObject* cube);
    void C3PlayerControl_eventContinueObstacle(bool state);

private:
    // The flying effect, placed where the flight starts; null when the template is missing.
    engine::SceneObject* LaunchEffect(engine::SceneObject* fromobj);
    void PlaceAtButtonRay(engine::SceneObject& effect) const;

    std::vector<engine::Connection> enabledSubscriptions;
};

void RegisterGameProp_Replace();
