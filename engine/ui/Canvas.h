#pragma once

#include "engine/scene/Component.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace engine
{

class Camera;

// The root of an interface tree, or a nested drawing root with its own sorting.
//
// A root canvas (no Canvas above it) is scaled against the portrait reference: its size in
// interface units is the reference size with one side matched to the screen (matchWidthOrHeight 0:
// the width, 1: the height, between: a logarithmic blend) and the other grown or shrunk with the
// screen's aspect. Its RectTransform's rect is that size, centred on its pivot.
//
// Points: screen points are pixels of the window with the origin at the top left (as touches give
// them); canvas points are interface units from the canvas's top-left corner, y down (as the 2D
// batch draws them). Interface elements themselves use y-up local spaces (RectTransform).
//
// Sorting: every root canvas, and every nested canvas with overrideSorting on, draws as one layer;
// layers draw by sortingOrder (ties in hierarchy order), and inside a layer elements draw in
// hierarchy order (parents before children, siblings in order).
class Canvas : public Component
{
public:
    glm::vec2 referenceResolution{576.0f, 1024.0f};
    float matchWidthOrHeight = 0.0f;
    bool overrideSorting = false;
    int sortingOrder = 0;
    // The interface camera of a root canvas: kept orthographic over exactly the canvas (half its
    // height, centred on its object), so 3D things on its layers line up with the interface.
    Handle<Camera> worldCamera;

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // Draws as a layer of its own.
    bool IsSortingRoot() const { return IsRootCanvas() || overrideSorting; }

    // Interface units of the root canvas for the current screen.
    glm::vec2 Size() const;
    // Screen pixels per interface unit.
    float ScaleFactor() const;

    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const;
    // Canvas points and world points on the canvas plane.
    glm::vec3 CanvasToWorld(glm::vec2 canvas) const;
    glm::vec2 WorldToCanvas(const glm::vec3& world) const;
    glm::vec3 ScreenToWorld(glm::vec2 screen) const { return CanvasToWorld(ScreenToCanvas(screen)); }
    glm::vec2 WorldToScreen(const glm::vec3& world) const { return CanvasToScreen(WorldToCanvas(world)); }
    // The 2D affine map from a world matrix's local xy plane (y up) to canvas points, with the local
    // y flipped so that a y-down rect drawn through it keeps its top at the top.
    glm::mat3 LocalToCanvas(const glm::mat4& localToWorld) const;
    // A world point as a camera sees it, as a canvas point (placing interface elements over the field).
    glm::vec2 CameraWorldToCanvas(const Camera& camera, const glm::vec3& world) const;
    // Fits worldCamera to the canvas (the interface pass does it every frame).
    void FitCamera();

    // The screen in pixels: a test override, else the window, else the reference size (headless).
    static glm::vec2 ScreenSize();
    static void SetScreenSizeOverride(std::optional<glm::vec2> size);
    // The interface size a root canvas gets for a screen (no canvas needed).
    static glm::vec2 SizeFor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight);

    void OnCreate() override;
    void OnDestroy() override;

private:
    // The canvas root's rect origin offset: from its pivot to its bottom-left corner.
    glm::vec2 PivotOffset() const;
};

} // namespace engine
