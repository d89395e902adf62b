/*
 * Drives the radius and centre of a circle that the dimming image's shader reads. Setting a target
 * measures it once in UpdateShow, which writes the centre and a wide starting radius; Update then
 * eases the radius down frame by frame until it fits. The material belongs to the CircleMaskImage
 * on the same object, so the two components share state through its "_Center" and "_Slider"
 * values. The raycast test uses the same target, but its rectangle and not the circle.
 */
#include "screens/CircleShaderController.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "screens/CircleMaskImage.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

void CircleShaderController::SetShowGuide(engine::RectTransform* target)
{
    Target = target;
    UpdateShow();
}

// Leaves the circle as it was when there is no target or canvas. The target is measured only here,
// so one that moves later needs another call.
void CircleShaderController::UpdateShow()
{
    engine::RectTransform* target = Target.Get();
    engine::Canvas* canvas = GetCanvas();
    if (target == nullptr || canvas == nullptr)
    {
        return;
    }
    // Layout runs first so that the corners read next are those of the current layout.
    engine::UISystem::LayoutAll();
    _corners = target->GetWorldCorners();
    const glm::vec2 c0 = WorldToCanvasPos(*canvas, _corners[0]);
    const glm::vec2 c2 = WorldToCanvasPos(*canvas, _corners[2]);
    // Half the diagonal makes the circle pass through the target's corners: a 300 by 400 target
    // gets a radius of 250.
    _radius = glm::distance(c0, c2) * 0.5f;
    const glm::vec3 middle{_corners[0].x + (_corners[3].x - _corners[0].x) * 0.5f,
                           _corners[0].y + (_corners[1].y - _corners[0].y) * 0.5f, 0.0f};
    _center = WorldToCanvasPos(*canvas, middle);
    if (engine::Material* material = GetMaterial())
    {
        material->SetVector("_Center", glm::vec4(_center.x, _center.y, 0.0f, 0.0f));
    }
    // Start wide enough to cover the farthest corner of the screen, then shrink onto the target.
    if (auto* rootRect = canvas->GetObject()->GetComponent<engine::RectTransform>())
    {
        const engine::Rect r = rootRect->GetRect();
        for (glm::vec2 corner : {glm::vec2(r.x, r.y), glm::vec2(r.XMax(), r.y), glm::vec2(r.x, r.YMax()),
                                 glm::vec2(r.XMax(), r.YMax())})
        {
            // The maximum also keeps a circle that is already wider, so retargeting in mid-shrink
            // never makes it jump inwards.
            _currentRadius = std::max(_currentRadius, glm::distance(_center, corner));
        }
    }
    _shrinkVelocity = 0.0f;
    WriteRadius();
}

// With the target gone Update returns early, so the zero radius has to be written here.
void CircleShaderController::ClearCircle()
{
    Target = nullptr;
    _currentRadius = 0.0f;
    _shrinkVelocity = 0.0f;
    WriteRadius();
}

void CircleShaderController::Update()
{
    if (!Target)
    {
        return;
    }
    // SmoothDamp carries its speed from frame to frame in _shrinkVelocity, which is why a new
    // target resets it.
    const float next = engine::Easing::SmoothDamp(_currentRadius, _radius, _shrinkVelocity, _shrinkTime, engine::Clock::DeltaTime());
    if (std::abs(next - _currentRadius) > 1e-5f)
    {
        _currentRadius = next;
        WriteRadius();
    }
}

bool CircleShaderController::IsRaycastLocationValid(glm::vec2 screenPoint, const engine::Camera*) const
{
    const engine::RectTransform* target = Target.Get();
    return target == nullptr || !target->ContainsScreenPoint(screenPoint);
}

// With a 1000 by 600 canvas and a centred pivot, canvas point (700, 200) becomes (200, 100).
// CircleMaskImage's shader makes the same change of space, so the two must stay in step.
glm::vec2 CircleShaderController::WorldToCanvasPos(const engine::Canvas& canvas, const glm::vec3& world)
{
    // Canvas points run from the top left, y down; the rect's local space is y up from its pivot.
    const glm::vec2 point = canvas.WorldToCanvas(world);
    const glm::vec2 size = canvas.Size();
    glm::vec2 pivot{0.5f, 0.5f};
    if (auto* rect = canvas.GetObject()->GetComponent<engine::RectTransform>())
    {
        pivot = rect->Pivot();
    }
    return {point.x - size.x * pivot.x, size.y * (1.0f - pivot.y) - point.y};
}

engine::Material* CircleShaderController::GetMaterial()
{
    if (!_material)
    {
        _material = GetObject()->GetComponent<CircleMaskImage>();
    }
    CircleMaskImage* image = _material.Get();
    return image != nullptr ? &image->GetMaterial() : nullptr;
}

engine::Canvas* CircleShaderController::GetCanvas()
{
    // The lookup runs again while the handle is empty; the image's own root canvas is the
    // fallback.
    if (!_canvas)
    {
        engine::SceneObject* root = engine::Scene::Current().FindObject("PanelParent", true);
        engine::Canvas* canvas = root != nullptr ? root->GetComponent<engine::Canvas>() : nullptr;
        if (canvas == nullptr)
        {
            auto* rect = GetObject()->GetComponent<engine::RectTransform>();
            canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
        }
        _canvas = canvas;
    }
    return _canvas.Get();
}

void CircleShaderController::WriteRadius()
{
    if (engine::Material* material = GetMaterial())
    {
        material->SetFloat("_Slider", _currentRadius);
    }
}

void RegisterCircleShaderController()
{
    engine::TypeRegistry::Register<CircleShaderController>("CircleShaderController")
        .Field("Target", &CircleShaderController::Target)
        .Field("_shrinkTime", &CircleShaderController::_shrinkTime);
}
