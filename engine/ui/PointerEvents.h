#pragma once

#include "engine/render/Rect.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine
{

class Camera;

// One pointer (the mouse or a finger) as the interface sees it. Positions are screen points
// (pixels, origin top left).
struct PointerEventData
{
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    // Moved since the last event of this pointer.
    glm::vec2 delta{0.0f};
    // The top-most raycast target under the pointer now, and at the press.
    ObjectRef hovered;
    ObjectRef pressedTarget;
    // The objects that took the press, the click and the drag.
    ObjectRef pointerPress;
    ObjectRef pointerClick;
    ObjectRef pointerDrag;
    bool dragging = false;
    // Still a click: released over the object that took the click, without a drag in between.
    bool eligibleForClick = false;
    // A handler may set it to stop the event going further up the hierarchy.
    bool used = false;
};

// Components implement the handlers they want. An event goes to the top-most raycast target under
// the pointer and from there up the hierarchy to the first object with an enabled component that
// handles it.
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

// Told at the press, before any drag starts (a scroll view stops its inertia here).
class IInitializePotentialDragHandler
{
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// A component that narrows where its element (or the elements below it) takes pointers.
class IRaycastFilter
{
public:
    virtual ~IRaycastFilter() = default;
    // `camera` is the interface camera when there is one (may be null).
    virtual bool IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* camera) const = 0;
};

// A component that is told the rect its nearest rectangular mask clips to, e.g. a 3D renderer or a
// particle system shown inside a scrolling panel. The interface pass calls it every frame.
class IClipReceiver
{
public:
    virtual ~IClipReceiver() = default;
    // canvasRect in canvas points, worldRect as world x min, y min, x max, y max on the canvas
    // plane; valid false when no mask is above it (or its mask is off).
    virtual void SetClipRect(const Rect& canvasRect, const glm::vec4& worldRect, bool valid) = 0;
};

} // namespace engine
