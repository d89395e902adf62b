#include "screens/InterfacePoint.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

glm::vec3 InterfacePoint::LocalPointOf(const engine::Transform& source, const engine::RectTransform& space)
{
    const glm::vec3 world = source.Position();
    // The interface camera sees exactly the root canvas, so the canvas's own mapping is the camera's,
    // and it holds before the camera was first fitted.
    if (const engine::Canvas* canvas = space.RootCanvas())
    {
        glm::vec2 local(0.0f);
        if (space.ScreenPointToLocal(canvas->WorldToScreen(world), local))
        {
            return {local.x, local.y, 0.0f};
        }
    }
    const glm::vec3 local = space.GetObject()->GetTransform().InverseTransformPoint(world);
    return {local.x, local.y, 0.0f};
}
