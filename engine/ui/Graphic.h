#pragma once

#include "engine/render/Rect.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine
{

class Canvas2D;
class RectTransform;

// Something the interface draws in its element's rect: images, texts, raw images. A graphic with
// raycastTarget on takes pointers over its rect (and blocks what lies below).
class Graphic : public Component
{
public:
    Colour color = Colours::White;
    bool raycastTarget = true;

    Colour GetColor() const { return color; }
    void SetColor(const Colour& value) { color = value; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // Multiplies the colour as drawn without changing it (a button tints its graphic while pressed
    // or disabled).
    void SetTint(const Colour& tint) { tint_ = tint; }
    const Colour& Tint() const { return tint_; }
    // The colour to draw with: colour times tint, alpha times the groups' alpha above.
    Colour DrawColour(float groupAlpha) const;

    RectTransform* GetRectTransform() const;
    // The element's rect in its own drawing space: relative to the pivot, y down.
    Rect DrawRect() const;

    // Draws in the element's drawing space (the interface pass has pushed its transform).
    virtual void Draw(Canvas2D& canvas, float groupAlpha) = 0;
    // Whether a point of the element's own space (y up, relative to the pivot) hits it.
    virtual bool Raycast(glm::vec2 local) const;
    // Whether the graphic paints every pixel of its DrawRect with full alpha, so nothing drawn
    // before it there can show (the interface lets the cameras below a full-screen one rest).
    virtual bool CoversOpaque(float groupAlpha) const;

private:
    Colour tint_ = Colours::White;
};

} // namespace engine
