/*
 * Keeps an element's layout values and its Transform's local position in step, in both directions.
 * Setters first call SyncFromTransform, which takes outside moves into the anchored position, then
 * store the new value and call ApplyLayout, which writes the local position and goes on to the
 * children. written_ links the two: whatever the local position differs from it by counts as an
 * outside move. Sizes are not stored but worked out through the parents at each call, and screen
 * queries go through the root canvas.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <limits>

namespace engine
{

void RectTransform::OnCreate()
{
    // Templates and clones arrive with a local position already matching their layout values; only
    // changes made from now on count as moves.
    const glm::vec3 local = transform().LocalPosition();
    written_ = {local.x, local.y};
}

void RectTransform::SyncFromTransform() const
{
    if (GetObject() == nullptr)
    {
        return;
    }
    const glm::vec3 local = GetObject()->GetTransform().LocalPosition();
    const glm::vec2 now(local.x, local.y);
    if (now != written_)
    {
        // If the layout wrote x = 10 and a tween has set 25, the anchored x grows by 15. Updating
        // written_ keeps the same move from being added again at the next call.
        anchored_ += now - written_;
        written_ = now;
    }
}

glm::vec2 RectTransform::AnchoredPosition() const
{
    SyncFromTransform();
    return anchored_;
}

void RectTransform::SetAnchorMin(glm::vec2 value)
{
    SetAnchors(value, anchorMax_);
}

void RectTransform::SetAnchorMax(glm::vec2 value)
{
    SetAnchors(anchorMin_, value);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max)
{
    SyncFromTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout(true);
}

void RectTransform::SetPivot(glm::vec2 value)
{
    SyncFromTransform();
    pivot_ = value;
    ApplyLayout(true);
}

void RectTransform::SetAnchoredPosition(glm::vec2 value)
{
    // Pending outside moves must be taken in before the assignment. Left to the sync inside
    // ApplyLayout, they would be added on top of the new value.
    SyncFromTransform();
    anchored_ = value;
    ApplyLayout(true);
}

void RectTransform::SetSizeDelta(glm::vec2 value)
{
    SyncFromTransform();
    sizeDelta_ = value;
    ApplyLayout(true);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const RectTransform* parent = ParentRect();
    const float parentSize = parent != nullptr ? parent->Size()[i] : 0.0f;
    glm::vec2 delta = sizeDelta_;
    // The size formula solved for sizeDelta: under a 400 wide parent with anchors 0 to 1, a size
    // of 300 gives -100. At a root the parent size counts as 0, so the delta is the size itself.
    delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::Stretch()
{
    SyncFromTransform();
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    anchored_ = {0.0f, 0.0f};
    sizeDelta_ = {0.0f, 0.0f};
    ApplyLayout(true);
}

RectTransform* RectTransform::ParentRect() const
{
    const SceneObject* object = GetObject();
    if (object == nullptr || object->Parent() == nullptr)
    {
        return nullptr;
    }
    // Looks at the direct parent only; a plain object in between makes the element below it a
    // root.
    return object->Parent()->GetComponent<RectTransform>();
}

Canvas* RectTransform::RootCanvas() const
{
    const SceneObject* object = GetObject();
    Canvas* nearest = object != nullptr ? object->GetComponentInParent<Canvas>() : nullptr;
    return nearest != nullptr ? nearest->RootCanvas() : nullptr;
}

glm::vec2 RectTransform::Size() const
{
    // The parent comes first, so a nested canvas is sized by its anchors like any other element.
    if (const RectTransform* parent = ParentRect())
    {
        return parent->Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    }
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas())
    {
        return canvas->Size();
    }
    return sizeDelta_;
}

Rect RectTransform::GetRect() const
{
    const glm::vec2 size = Size();
    // The pivot is the origin: a 100 by 40 rect with pivot (0.5, 0) spans x -50 to 50 and y 0 to
    // 40.
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::ApplyLayout(bool children)
{
    SceneObject* object = GetObject();
    if (object == nullptr)
    {
        return;
    }
    // A root skips this block, so its local position stays as it was set.
    if (const RectTransform* parent = ParentRect())
    {
        SyncFromTransform();
        const Rect parentRect = parent->GetRect();
        // The reference point lies between the anchors at the pivot's fraction. In a parent
        // spanning -200 to 200, anchors 0 to 1 with pivot 0.25 give -100.
        const glm::vec2 reference =
            parentRect.Min() + parentRect.Size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
        const glm::vec2 local = reference + anchored_;
        Transform& transform = object->GetTransform();
        const glm::vec3 current = transform.LocalPosition();
        if (current.x != local.x || current.y != local.y)
        {
            // Depth is not part of the layout and is carried over.
            transform.SetLocalPosition({local.x, local.y, current.z});
        }
        written_ = local;
    }
    if (children)
    {
        for (int i = 0; i < object->ChildCount(); ++i)
        {
            if (RectTransform* child = object->GetChild(i)->GetComponent<RectTransform>())
            {
                // Parents are placed before children, since a child's reference point depends on
                // this rect's size and pivot. The descent stops at an object without a
                // RectTransform.
                child->ApplyLayout(true);
            }
        }
    }
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const
{
    const Rect rect = GetRect();
    const Transform& transform = GetObject()->GetTransform();
    return {transform.TransformPoint({rect.x, rect.y, 0.0f}), transform.TransformPoint({rect.x, rect.YMax(), 0.0f}),
            transform.TransformPoint({rect.XMax(), rect.YMax(), 0.0f}),
            transform.TransformPoint({rect.XMax(), rect.y, 0.0f})};
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const
{
    const Canvas* canvas = RootCanvas();
    if (canvas == nullptr)
    {
        return false;
    }
    const glm::vec3 point = GetObject()->GetTransform().InverseTransformPoint(canvas->ScreenToWorld(screen));
    local = {point.x, point.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const
{
    glm::vec2 local;
    if (!ScreenPointToLocal(screen, local))
    {
        return false;
    }
    const Rect rect = GetRect();
    return local.x >= rect.x && local.x <= rect.XMax() && local.y >= rect.y && local.y <= rect.YMax();
}

Rect RectTransform::CanvasRect() const
{
    const Canvas* canvas = RootCanvas();
    if (canvas == nullptr)
    {
        return {};
    }
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : GetWorldCorners())
    {
        // Canvas y runs down and the element may be rotated, so no corner can be taken for the
        // minimum beforehand; a rotated element gets a box larger than itself.
        const glm::vec2 p = canvas->WorldToCanvas(corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::FromMinMax(lo, hi);
}

} // namespace engine
