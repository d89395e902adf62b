#pragma once

#include "engine/render/Rect.h"
#include "engine/ui/PointerEvents.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include <vector>

namespace engine
{

class Canvas;
class Canvas2D;
class Graphic;
class RenderTexture;
class Scene;

// The interface pass. Every frame, before the components' Update, it lays out every canvas and
// routes the touches to the interface: a press goes to the top-most raycast target under it and up
// the hierarchy to the first object that handles it; a click is a release over the object that took
// it without a drag; a move past dragThreshold starts a drag on the first drag handler above the
// pressed target (which cancels the click). Drawing happens after the 3D cameras, from the render
// hook, through the 2D batch in the canvases' sorting order.
class UISystem
{
public:
    // Canvas units a pointer must move before a drag starts.
    static inline float dragThreshold = 10.0f;
    // Where the interface draws among the cameras (after every camera of lower depth).
    static constexpr float overlayDepth = 100.0f;

    // Canvases add themselves when created (and install the pass into their scene).
    static void AddCanvas(Canvas& canvas);
    static void RemoveCanvas(Canvas& canvas);
    // Adds the pass to the scene's frame once (true when added now).
    static bool Install(Scene& scene);

    // The pass: layout, then pointer routing.
    static void Update();
    // Lays out every canvas (the pass and the draw do it; call it after moving things in code to read
    // world positions at once).
    static void LayoutAll();
    // Draws every canvas into the target (null: the screen) through the batch.
    static void Render(Canvas2D& batch, RenderTexture* target = nullptr);
    // The same with a batch of the system's own.
    static void Render(RenderTexture* target = nullptr);
    // Lays out and collects what this frame's Render draws (the render hook calls it before the
    // cameras); true when that paints the whole screen opaquely, so nothing below needs drawing.
    static bool PrepareFrame();

    // The top-most raycast target at a screen point, or null.
    static SceneObject* Raycast(glm::vec2 screen);
    // Every raycast target there, top-most first.
    static std::vector<SceneObject*> RaycastAll(glm::vec2 screen);
    // Whether a pointer pressed on the interface (or, without a press, is over it now).
    static bool IsPointerOverUI(int pointerId = 0);
    // The state of a pointer that is down, or null.
    static const PointerEventData* Pointer(int pointerId);

    // Forgets every pointer (tests, a window losing focus).
    static void ResetPointers();

    // One graphic as the pass sees it, in drawing order.
    struct Element
    {
        Graphic* graphic = nullptr;
        Canvas* root = nullptr;
        glm::mat3 toCanvas{1.0f}; // the element's drawing space (y down) to canvas points
        Rect clip;
        bool clipped = false;
        float alpha = 1.0f;
        bool blocksRaycasts = true;
    };
    // Every graphic to draw, in drawing order (layers by sorting order, then hierarchy).
    static std::vector<Element> CollectElements();
    // Whether one of them is an opaque picture over the whole of its canvas.
    static bool CoversScreen(const std::vector<Element>& elements);
};

} // namespace engine
