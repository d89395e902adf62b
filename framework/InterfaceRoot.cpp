/*
 * Asks the panel manager for the root on each call and caches nothing, so a resized root shows at
 * once.
 */
#include "framework/InterfaceRoot.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIPanelManager.h"

glm::vec2 InterfaceRoot::Size()
{
    engine::Transform* root = UIPanelManager::instance().PanelParent();
    const engine::RectTransform* rect =
        root != nullptr ? root->GetObject().GetComponent<engine::RectTransform>() : nullptr;
    // Also covers a root without a RectTransform.
    return rect != nullptr ? rect->Size() : glm::vec2(0.0f);
}
