#pragma once

#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace engine
{

class Canvas;

// Where an interface element sits inside its parent's rect. Interface space is y-up: anchors and
// pivot are fractions of a rect from its bottom-left corner, the anchored position is the pivot's
// offset from the anchor reference point, and
//   size = parent size * (anchorMax - anchorMin) + sizeDelta.
// The element's Transform local position is driven from these values; a change made to the local
// position directly (a tween, a panel reset) is taken into the anchored position, so both views stay
// one. An element whose parent has no RectTransform is a root: its position is its own, its size is
// the canvas size when it carries the root Canvas, else its sizeDelta.
//
// In a template: { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1],
//   "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0] } }
class RectTransform : public Component
{
public:
    enum class Axis
    {
        Horizontal,
        Vertical,
    };

    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec2 AnchoredPosition() const;
    glm::vec2 SizeDelta() const { return sizeDelta_; }

    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetAnchoredPosition(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);
    // Makes the size along the axis `size` while keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors (0,0)-(1,1), no offsets: fills the parent.
    void Stretch();

    // The rect's size in interface units.
    glm::vec2 Size() const;
    // The rect in the element's own space, relative to its pivot (y up).
    Rect GetRect() const;
    // The parent's RectTransform; null at a root.
    RectTransform* ParentRect() const;
    // The outermost Canvas above (or on) this element; null outside a canvas.
    Canvas* RootCanvas() const;

    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // A screen point (pixels, origin top left) in the element's own space (y up, relative to the
    // pivot); false outside any canvas.
    bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // The rect as canvas points (origin top left, y down): the bounding box of its corners.
    Rect CanvasRect() const;

    // Writes the local position from the layout values (the interface pass does it every frame
    // before drawing and pointer routing; setters do it at once). `children` also lays out every
    // RectTransform below.
    void ApplyLayout(bool children = false);

    void OnCreate() override;

private:
    // Takes a change made to the Transform's local position into the anchored position.
    void SyncFromTransform() const;

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    mutable glm::vec2 anchored_{0.0f, 0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    // The local position last written by the layout.
    mutable glm::vec2 written_{0.0f, 0.0f};
};

} // namespace engine
