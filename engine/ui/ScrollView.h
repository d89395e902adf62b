#pragma once

#include "engine/core/Handle.h"
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

#include <glm/vec2.hpp>

namespace engine
{

class RectTransform;

// Scrolls a content rect inside a viewport by dragging, with inertia after the release. The content
// is a child of the viewport (the scroll view's own rect when no viewport is set); it is kept
// covering the viewport: Clamped stops it at the edges, Elastic lets it stretch past them while
// dragged and springs it back, Unrestricted lets it go anywhere. A viewport usually carries a
// RectMask so the content outside it is clipped.
//
// In a template: { "type": "ScrollView", "fields": { "content": "Viewport/Content#RectTransform",
//   "viewport": "Viewport#RectTransform", "horizontal": false, "vertical": true,
//   "movementType": "Elastic", "elasticity": 0.1, "inertia": true, "decelerationRate": 0.135 } }
class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    enum class MovementType
    {
        Unrestricted,
        Elastic,
        Clamped,
    };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the elastic spring takes, roughly.
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed left after one second.
    float decelerationRate = 0.135f;
    // Runs when the content moved.
    UIEvent<> onValueChanged;

    glm::vec2 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool IsDragging() const { return dragging_; }

    // 0..1 per axis: (0, 0) shows the content's bottom-left end, (0, 1) its top-left.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    // The viewport's rect, and the content's rect in the viewport's space (y up).
    Rect ViewBounds() const;
    Rect ContentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* Viewport() const;
    // The content's bounds grown to the view where it is smaller, around the content's pivot.
    Rect PaddedContentBounds() const;
    // How far the content must move (by delta more) to cover the view again.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);

    glm::vec2 velocity_{0.0f};
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 previousPosition_{0.0f};
    bool dragging_ = false;
    bool hasPrevious_ = false;
};

} // namespace engine
