#include "framework/ChangeScaleByScreen.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "framework/InterfaceRoot.h"

void ChangeScaleByScreen::OnCreate()
{
    const glm::vec2 size = InterfaceRoot::Size();
    // Only the exact 3:4 shape, as the tablets it was made for have.
    if (size.y > 0.0f && size.x / size.y == 0.75f)
    {
        transform().SetLocalScale(glm::vec3(sizerate));
    }
}

void RegisterChangeScaleByScreen()
{
    engine::TypeRegistry::Register<ChangeScaleByScreen>("ChangeScaleByScreen")
        .Field("sizerate", &ChangeScaleByScreen::sizerate);
}
