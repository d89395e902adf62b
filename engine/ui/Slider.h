#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine
{

class RectTransform;

// A value between minValue and maxValue set by pressing or dragging along the slider. The fill rect
// stretches from the start to the value; the handle sits at the value. Both are anchored inside
// their parents' rects, which the pointer position is measured against.
//
// In a template: { "type": "Slider", "fields": { "fillRect": "Fill Area/Fill#RectTransform",
//   "handleRect": "Handle Area/Handle#RectTransform", "direction": "LeftToRight", "minValue": 0,
//   "maxValue": 1, "wholeNumbers": false, "value": 0.5, "onValueChanged": [ ... ] } }
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler
{
public:
    enum class Direction
    {
        LeftToRight,
        RightToLeft,
        BottomToTop,
        TopToBottom,
    };

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float Value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); onValueChanged runs when it changes.
    void SetValue(float value) { Set(value, true); }
    // The same without onValueChanged (showing a saved value).
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized) { Set(minValue + (maxValue - minValue) * normalized, true); }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override {}
    void OnEnable() override;
    void Deserialize(const nlohmann::json& fields) override;
    void Serialize(nlohmann::json& fields) const override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& data);

    float value_ = 0.0f;
};

} // namespace engine
