/*
 * Tests the screen point against the target's rect on each call, so the hole follows the target
 * when it moves or is replaced.
 */
#include "framework/EventPenetrate.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

bool EventPenetrate::IsRaycastLocationValid(glm::vec2 screenPoint, const engine::Camera* camera) const
{
    const engine::Image* hole = target.Get();
    if (hole == nullptr)
    {
        return true;
    }
    const engine::RectTransform* rect = hole->GetRectTransform();
    // A target without a RectTransform cuts no hole.
    return rect == nullptr || !rect->ContainsScreenPoint(screenPoint);
}

void RegisterEventPenetrate()
{
    engine::TypeRegistry::Register<EventPenetrate>("EventPenetrate").Field("target", &EventPenetrate::target);
}
