#pragma once

#include "engine/scene/Component.h"

namespace engine
{

// Stacks the active children of its element from the top down, in child order, so a hidden row
// leaves no gap. Each child hangs from the top (its vertical anchors become 1) and keeps its own
// height and horizontal placement. With fitHeight the element's own height follows the stack.
// Arranged every frame after the updates, so rows shown or hidden during a frame are in place
// before it is drawn.
//
// In a template: { "type": "VerticalLayout", "fields": { "spacing": 8, "paddingTop": 0,
//   "paddingBottom": 0, "fitHeight": true } }
class VerticalLayout : public Component
{
public:
    float spacing = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    bool fitHeight = false;

    void Arrange();
    void LateUpdate() override { Arrange(); }
};

} // namespace engine
