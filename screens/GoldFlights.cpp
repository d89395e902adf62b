/*
 * Starts a coin flight to the gold counter, taking its end points from the references held by
 * GameGoldPanel.
 */
#include "screens/GoldFlights.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "screens/GameGoldPanel.h"

namespace
{
engine::Transform* TransformOf(const engine::ObjectRef& ref)
{
    engine::SceneObject* object = ref.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}
} // namespace

void FlyGoldToCounter(int count, engine::Transform* origin)
{
    // A caller without a place of its own gets the counter's centre, which may itself be null.
    if (origin == nullptr)
    {
        origin = TransformOf(GameGoldPanel::centerTrans);
    }
    CommonFunc::ShowFlyGold(count, origin, TransformOf(GameGoldPanel::GoldIconTrans),
                            TransformOf(GameGoldPanel::GoldBarTrans), GameGoldPanel::GoldText.Get());
}
