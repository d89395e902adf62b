/*
 * Keeps a value inside a range and maps it both ways: value to anchors for display, pointer
 * position to value for input. Pointer input becomes a 0..1 fraction, goes through
 * SetNormalizedValue to Set, and Set clamps, stores, redraws and then notifies. Both directions
 * apply the same axis and reversal rules, so a change to one needs the same change in the other.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine
{

float Slider::Clamp(float value) const
{
    // Sorted first because std::clamp needs lo <= hi, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    float clamped = std::clamp(value, lo, hi);
    if (wholeNumbers)
    {
        clamped = std::round(clamped);
    }
    return clamped;
}

void Slider::Set(float value, bool notify)
{
    const float clamped = Clamp(value);
    // Compared after clamping, so dragging on past the end of the range raises no further events.
    const bool changed = clamped != value_;
    value_ = clamped;
    UpdateVisuals();
    if (changed && notify)
    {
        onValueChanged.Invoke(value_);
    }
}

float Slider::NormalizedValue() const
{
    // An empty range would divide by zero below.
    if (maxValue == minValue)
    {
        return 0.0f;
    }
    // Also works for a swapped range: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::UpdateVisuals()
{
    const float n = NormalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    // Anchors grow to the right and up, so the two directions that run against them are mirrored.
    // RightToLeft at 0.25 fills x from 0.75 to 1 and puts the handle at 0.75.
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.Get())
    {
        glm::vec2 min(0.0f);
        glm::vec2 max(1.0f);
        if (reversed)
        {
            min[axis] = 1.0f - n;
        }
        else
        {
            max[axis] = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get())
    {
        // Starts from the handle's present anchors so that those on the other axis are kept.
        glm::vec2 min = handle->AnchorMin();
        glm::vec2 max = handle->AnchorMax();
        min[axis] = max[axis] = reversed ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

// Measures against the handle's parent, then the fill's parent, then the slider's own rect, taking
// the first that exists. With rect.x -100, width 200 and local.x 50, n is 150 / 200 = 0.75, or
// 0.25 when reversed.
void Slider::UpdateFromPointer(const PointerEventData& data)
{
    const RectTransform* area = nullptr;
    if (const RectTransform* handle = handleRect.Get())
    {
        area = handle->ParentRect();
    }
    if (area == nullptr && fillRect.Get() != nullptr)
    {
        area = fillRect->ParentRect();
    }
    if (area == nullptr)
    {
        area = GetComponent<RectTransform>();
    }
    glm::vec2 local;
    if (area == nullptr || !area->ScreenPointToLocal(data.position, local))
    {
        return;
    }
    const Rect rect = area->GetRect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float length = horizontal ? rect.width : rect.height;
    if (length <= 0.0f)
    {
        return;
    }
    float n = horizontal ? (local.x - rect.x) / length : (local.y - rect.y) / length;
    n = std::clamp(n, 0.0f, 1.0f);
    SetNormalizedValue(reversed ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& data)
{
    Selectable::OnPointerDown(data);
    if (IsInteractable())
    {
        UpdateFromPointer(data);
    }
}

void Slider::OnDrag(PointerEventData& data)
{
    if (IsInteractable())
    {
        UpdateFromPointer(data);
    }
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // The range may have changed since value_ was set, so it is clamped again, without raising
    // onValueChanged.
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::Deserialize(const nlohmann::json& fields)
{
    // A missing or non-numeric entry keeps the current value. Neither visuals nor event are
    // touched here; OnEnable does the drawing.
    if (auto it = fields.find("value"); it != fields.end() && it->is_number())
    {
        value_ = Clamp(it->get<float>());
    }
}

void Slider::Serialize(nlohmann::json& fields) const
{
    fields["value"] = value_;
}

} // namespace engine
