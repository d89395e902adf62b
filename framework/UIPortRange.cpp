/*
 * Adjusts a rect once at start, and only where screen x is more than twice screen y: 2400 by 1080
 * gives about 2.22 and qualifies, 1920 by 1080 gives 1.78 and does not.
 */
#include "framework/UIPortRange.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void UIPortRange::OnStart()
{
    recttrans = engine::Handle<engine::RectTransform>(GetComponent<engine::RectTransform>());
    const glm::vec2 screen = engine::Canvas::ScreenSize();
    if (recttrans && screen.y > 0.0f && screen.x / screen.y > 2.0f)
    {
        recttrans->SetAnchoredPosition({10.0f, 22.0f});
        recttrans->SetSizeDelta({-156.0f, -44.0f});
    }
}

void RegisterUIPortRange()
{
    engine::TypeRegistry::Register<UIPortRange>("UIPortRange");
}
