#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>

class CircleMaskImage;

namespace engine
{
class Canvas;
class Material;
class RectTransform;
} // namespace engine

// The tutorial's spotlight on the dimming image: frames a target rect with a circle that starts
// over the whole screen and shrinks onto it, and lets touches through only inside the target.
class CircleShaderController : public engine::Component, public engine::IRaycastFilter
{
public:
    engine::Handle<engine::RectTransform> Target;
    float _shrinkTime = 0.2f;

    // Frames the rect and starts the shrink.
    void SetShowGuide(engine::RectTransform* target);
    // Measures Target and writes the circle: centre now, radius from at least the whole screen.
    void UpdateShow();
    // No spotlight: the image dims everything.
    void ClearCircle();

    // Without a target the image takes every touch; with one, only touches outside the target.
    bool IsRaycastLocationValid(glm::vec2 screenPoint, const engine::Camera* camera) const override;
    // A world point on the interface as a local point of the canvas's rect (y up, from its pivot).
    static glm::vec2 WorldToCanvasPos(const engine::Canvas& canvas, const glm::vec3& world);

    float Radius() const { return _radius; }
    float CurrentRadius() const { return _currentRadius; }
    glm::vec2 Center() const { return _center; }

    void Update() override;

private:
    engine::Material* GetMaterial();
    engine::Canvas* GetCanvas();
    void WriteRadius();

    std::array<glm::vec3, 4> _corners{};
    glm::vec2 _center{0.0f};
    float _radius = 0.0f;
    float _currentRadius = 0.0f;
    float _shrinkVelocity = 0.0f;
    engine::Handle<CircleMaskImage> _material;
    engine::Handle<engine::Canvas> _canvas;
};

void RegisterCircleShaderController();
