/*
 * Gives drawable elements their shared colour, rect and hit test; without a RectTransform they get
 * a default rect and are never hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine
{

Colour Graphic::DrawColour(float groupAlpha) const
{
    Colour drawn = color * tint_;
    drawn.a *= groupAlpha;
    return drawn;
}

RectTransform* Graphic::GetRectTransform() const
{
    return GetComponent<RectTransform>();
}

Rect Graphic::DrawRect() const
{
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr)
    {
        return {};
    }
    const Rect local = rect->GetRect();
    // Flipping y makes the old top edge the smallest y: a rect from -20 to 80 starts at -80.
    return {local.x, -local.YMax(), local.width, local.height};
}

bool Graphic::Raycast(glm::vec2 local) const
{
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr)
    {
        return false;
    }
    const Rect r = rect->GetRect();
    return local.x >= r.x && local.x <= r.XMax() && local.y >= r.y && local.y <= r.YMax();
}

bool Graphic::CoversOpaque(float) const
{
    return false;
}

} // namespace engine
