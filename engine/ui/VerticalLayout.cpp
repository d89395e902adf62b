/*
 * Walks the children once with a running offset from the top, placing each through its
 * RectTransform, then optionally sizes the element to the final offset.
 */
#include "engine/ui/VerticalLayout.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

void VerticalLayout::Arrange()
{
    SceneObject* object = GetObject();
    RectTransform* own = GetComponent<RectTransform>();
    if (object == nullptr || own == nullptr)
    {
        return;
    }
    float top = paddingTop;
    bool any = false;
    for (int i = 0; i < object->ChildCount(); ++i)
    {
        SceneObject* child = object->GetChild(i);
        RectTransform* rect = child != nullptr ? child->GetComponent<RectTransform>() : nullptr;
        if (rect == nullptr || !child->ActiveSelf())
        {
            continue;
        }
        // Spacing goes only between placed rows, so the first one starts exactly at paddingTop.
        if (any)
        {
            top += spacing;
        }
        any = true;
        const glm::vec2 min = rect->AnchorMin();
        const glm::vec2 max = rect->AnchorMax();
        if (min.y != 1.0f || max.y != 1.0f)
        {
            // Keep the height a stretched child had when it starts hanging from the top.
            const float height = rect->Size().y;
            // With both vertical anchors at 1, sizeDelta.y is the height itself, so the height
            // must be read before the anchors move.
            rect->SetAnchors({min.x, 1.0f}, {max.x, 1.0f});
            rect->SetSizeDelta({rect->SizeDelta().x, height});
        }
        const float height = rect->Size().y;
        const glm::vec2 at = rect->AnchoredPosition();
        // Y points up, so the offset is negative: top 20, height 40 and pivot.y 0.5 give -(20 +
        // 20) = -40.
        const float y = -(top + (1.0f - rect->Pivot().y) * height);
        if (at.y != y)
        {
            rect->SetAnchoredPosition({at.x, y});
        }
        top += height;
    }
    if (fitHeight)
    {
        // With no row placed this is just the two paddings.
        const float height = top + paddingBottom;
        if (own->Size().y != height)
        {
            own->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
        }
    }
}

} // namespace engine
