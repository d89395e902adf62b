/*
 * Moves a content rect behind a viewport by dragging, gliding and springing back at the edges.
 * OnBeginDrag records where the pointer and the content started, OnDrag places the content from
 * those two points, and LateUpdate measures the speed during a drag, carries the movement on after
 * it and reports changes. CalculateOffset holds the edge rule for all of them: the shift that
 * would bring the content back over the view. Bounds are compared in the viewport's own space, y
 * up, while the result is written as the content's anchored position by SetContentPosition, which
 * holds locked axes still.
 */
#include "engine/ui/ScrollView.h"

#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/Easing.h"
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine
{
namespace
{
// Resistance to dragging past an edge: the further past, the less the content follows.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f)
    {
        return 0.0f;
    }
    // The result grows ever more slowly and stays below viewSize. With a view of 100, being 100
    // past the edge gives about 35.5; the sign follows overStretching.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

} // namespace

RectTransform* ScrollView::Viewport() const
{
    if (RectTransform* view = viewport.Get())
    {
        return view;
    }
    return GetComponent<RectTransform>();
}

Rect ScrollView::ViewBounds() const
{
    const RectTransform* view = Viewport();
    return view != nullptr ? view->GetRect() : Rect{};
}

Rect ScrollView::ContentBounds() const
{
    const RectTransform* view = Viewport();
    const RectTransform* rect = content.Get();
    if (view == nullptr || rect == nullptr)
    {
        return {};
    }
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    const Transform& viewTransform = view->GetObject()->GetTransform();
    for (const glm::vec3& corner : rect->GetWorldCorners())
    {
        // Measured in the view's space, so the content's own scale and rotation count towards its
        // bounds.
        const glm::vec3 local = viewTransform.InverseTransformPoint(corner);
        lo = glm::min(lo, glm::vec2(local));
        hi = glm::max(hi, glm::vec2(local));
    }
    return Rect::FromMinMax(lo, hi);
}

Rect ScrollView::PaddedContentBounds() const
{
    const Rect bounds = ContentBounds();
    const Rect view = ViewBounds();
    const RectTransform* rect = content.Get();
    const glm::vec2 pivot = rect != nullptr ? rect->Pivot() : glm::vec2(0.5f);
    glm::vec2 centre = bounds.Centre();
    glm::vec2 size = bounds.Size();
    const glm::vec2 excess = view.Size() - size;
    for (int axis = 0; axis < 2; ++axis)
    {
        if (excess[axis] > 0.0f)
        {
            // Content smaller than the view is padded to the view's size, on the side away from
            // its pivot. Content spanning 40 to 100 in a view of 0 to 100 with pivot 1 has its
            // centre moved from 70 to 50, giving 0 to 100. Unpadded, CalculateOffset would see a
            // gap of 40 below and pull the content down.
            centre[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = view.Size()[axis];
        }
    }
    return Rect::FromMinMax(centre - size * 0.5f, centre + size * 0.5f);
}

glm::vec2 ScrollView::CalculateOffset(glm::vec2 delta) const
{
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted || content.IsNull())
    {
        return offset;
    }
    const Rect bounds = PaddedContentBounds();
    const Rect view = ViewBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!axes[axis])
        {
            continue;
        }
        const float min = bounds.Min()[axis] + delta[axis];
        const float max = bounds.Max()[axis] + delta[axis];
        const float minOffset = view.Min()[axis] - min;
        const float maxOffset = view.Max()[axis] - max;
        // The padded bounds are at least as large as the view, so only one edge can show a real
        // gap. View 0 to 100, content -50 to 150 and a delta of 60 put the lower edge at 10,
        // giving an offset of -10. The small margin keeps rounding errors from counting as a gap
        // and waking the spring.
        if (minOffset < -0.001f)
        {
            offset[axis] = minOffset;
        }
        else if (maxOffset > 0.001f)
        {
            offset[axis] = maxOffset;
        }
    }
    return offset;
}

void ScrollView::SetContentPosition(glm::vec2 position)
{
    RectTransform* rect = content.Get();
    if (rect == nullptr)
    {
        return;
    }
    const glm::vec2 current = rect->AnchoredPosition();
    if (!horizontal)
    {
        position.x = current.x;
    }
    if (!vertical)
    {
        position.y = current.y;
    }
    // Setting the position lays out everything below the content, so an unchanged one is skipped.
    if (position != current)
    {
        rect->SetAnchoredPosition(position);
    }
}

void ScrollView::OnInitializePotentialDrag(PointerEventData& data)
{
    velocity_ = glm::vec2(0.0f);
}

void ScrollView::OnBeginDrag(PointerEventData& data)
{
    const RectTransform* view = Viewport();
    // From the press, so the content keeps up with the finger over the drag threshold too.
    if (!IsActiveAndEnabled() || view == nullptr || content.IsNull() ||
        !view->ScreenPointToLocal(data.pressPosition, pointerStart_))
    {
        // dragging_ is not set here, so a drag that could not start does not move the content in
        // OnDrag.
        return;
    }
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& data)
{
    const RectTransform* view = Viewport();
    glm::vec2 local;
    if (!dragging_ || !IsActiveAndEnabled() || view == nullptr || content.IsNull() ||
        !view->ScreenPointToLocal(data.position, local))
    {
        return;
    }
    // Worked out from the start of the drag instead of adding up deltas, so the content meets the
    // finger again once it returns from beyond an edge.
    glm::vec2 position = contentStart_ + (local - pointerStart_);
    const glm::vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    // Puts the content exactly at the edge, which is all a clamped view needs; an unrestricted one
    // gets an offset of 0.
    position += offset;
    if (movementType == MovementType::Elastic)
    {
        const glm::vec2 viewSize = ViewBounds().Size();
        for (int axis = 0; axis < 2; ++axis)
        {
            if (offset[axis] != 0.0f)
            {
                // Lets the content past the edge again by a reduced amount. Pulled 100 too far in
                // a view of 100, the offset is -100 and about 35.5 of the pull remains.
                position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
            }
        }
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData& data)
{
    dragging_ = false;
}

void ScrollView::OnDisable()
{
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

void ScrollView::LateUpdate()
{
    RectTransform* rect = content.Get();
    if (rect == nullptr)
    {
        return;
    }
    const float dt = Clock::UnscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f)) && dt > 0.0f)
    {
        glm::vec2 position = rect->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis)
        {
            // Past an edge the spring replaces the glide on that axis, starting from the glide's
            // speed so the movement does not jerk.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f)
            {
                float speed = velocity_[axis];
                position[axis] = Easing::SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                velocity_[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
            }
            else if (inertia)
            {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.25, half a second leaves half the speed.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1.0f)
                {
                    velocity_[axis] = 0.0f;
                }
                position[axis] += velocity_[axis] * dt;
            }
            else
            {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
        {
            // The content has not moved yet, so the edge check is given the step about to be made.
            position += CalculateOffset(position - rect->AnchoredPosition());
        }
        SetContentPosition(position);
    }
    const glm::vec2 now = rect->AnchoredPosition();
    if (dragging_ && inertia && dt > 0.0f)
    {
        const glm::vec2 measured = (now - previousPosition_) / dt;
        // Blends in the newest speed to even out uneven pointer samples: a frame of 0.02 s takes a
        // fifth of it, one of 0.1 s or more all of it. Holding still before release lets the speed
        // fade, so the content does not fly off.
        velocity_ = glm::mix(velocity_, measured, std::min(1.0f, dt * 10.0f));
    }
    // Comparing frames catches moves from any source, at most once per frame. The first frame only
    // records the position. A handler that moves the content is reported in the next frame, since
    // now was read before the call.
    if (hasPrevious_ && now != previousPosition_)
    {
        onValueChanged.Invoke();
    }
    previousPosition_ = now;
    hasPrevious_ = true;
}

glm::vec2 ScrollView::NormalizedPosition() const
{
    const Rect bounds = PaddedContentBounds();
    const Rect view = ViewBounds();
    glm::vec2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        const float hidden = bounds.Size()[axis] - view.Size()[axis];
        if (hidden <= 0.0f)
        {
            result[axis] = view.Min()[axis] > bounds.Min()[axis] ? 1.0f : 0.0f;
        }
        else
        {
            // 0 shows the left or bottom end, 1 the right or top. Content 200 long starting at -25
            // in a view of 0 to 100 hides 100, which gives 0.25.
            result[axis] = (view.Min()[axis] - bounds.Min()[axis]) / hidden;
        }
    }
    return result;
}

void ScrollView::SetNormalizedPosition(glm::vec2 position)
{
    RectTransform* rect = content.Get();
    if (rect == nullptr)
    {
        return;
    }
    const Rect bounds = PaddedContentBounds();
    const Rect view = ViewBounds();
    glm::vec2 anchored = rect->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis)
    {
        const float hidden = bounds.Size()[axis] - view.Size()[axis];
        if (hidden <= 0.0f)
        {
            // Nothing is hidden on this axis, so there is no range to scroll through.
            continue;
        }
        // The reverse of NormalizedPosition: 0.25 with 100 hidden asks for a lower edge at -25,
        // and the content shifts by the difference.
        const float targetMin = view.Min()[axis] - position[axis] * hidden;
        anchored[axis] += targetMin - bounds.Min()[axis];
    }
    // A glide still running would carry the content away from the requested place in the next
    // LateUpdate.
    velocity_ = glm::vec2(0.0f);
    SetContentPosition(anchored);
}

void ScrollView::SetHorizontalNormalizedPosition(float value)
{
    SetNormalizedPosition({value, NormalizedPosition().y});
}

void ScrollView::SetVerticalNormalizedPosition(float value)
{
    SetNormalizedPosition({NormalizedPosition().x, value});
}

} // namespace engine
