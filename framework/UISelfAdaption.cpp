/*
 * Works out one uniform scale from the interface root's size when the element starts and applies
 * it to the element's own transform. ScaleFor answers 0 for "leave the scale alone", which OnStart
 * tests before writing.
 */
#include "framework/UISelfAdaption.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/InterfaceRoot.h"
#include "framework/UIPanelManager.h"

#include <algorithm>

float UISelfAdaption::ScaleFor(glm::vec2 rootSize)
{
    const float w = rootSize.x;
    const float h = rootSize.y;
    if (w <= 0.0f || h <= 0.0f)
    {
        return 0.0f;
    }
    // Each ratio is paired with its inverse, so the result is at least 1: a 720 x 1024 root gives
    // 1.25, and 288 x 1024 gives 2.
    const float s = std::max({h / Screen_standard.y, w / Screen_standard.x, Screen_standard.x / w, Screen_standard.y / h});
    return s > 10.0f ? 0.0f : s;
}

void UISelfAdaption::OnStart()
{
    engine::Transform* root = UIPanelManager::instance().PanelParent();
    recttrans = engine::Handle<engine::RectTransform>(
        root != nullptr ? root->GetObject().GetComponent<engine::RectTransform>() : nullptr);
    const float s = ScaleFor(InterfaceRoot::Size());
    if (s > 0.0f)
    {
        transform().SetLocalScale(glm::vec3(s));
    }
}

void RegisterUISelfAdaption()
{
    engine::TypeRegistry::Register<UISelfAdaption>("UISelfAdaption");
}
