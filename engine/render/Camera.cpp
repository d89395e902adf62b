/*
 * Turns a camera's fields and its object's transform into view and projection matrices, and uses
 * these to convert points between target pixels and world space. The viewport share of the target
 * size feeds both the aspect ratio and the pixel conversions, so what a point means changes with
 * targetTexture, the screen size and viewportRect. The matrices are rebuilt on each call, so a
 * changed field shows in the next call with no update step. The file also picks the main camera of
 * the current scene and registers the serialised fields with their JSON conversions.
 */
#include "engine/render/Camera.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/NestedField.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine
{

// Walks the roots in scene order and stops at the first active camera with isMain set, so with two
// marked cameras the earlier one wins, whatever their depths.
Camera* Camera::Main()
{
    Scene& scene = Scene::Current();
    Camera* lowest = nullptr;
    for (int i = 0; i < scene.RootCount(); ++i)
    {
        SceneObject* root = scene.GetRoot(i);
        if (root == nullptr)
        {
            continue;
        }
        for (Camera* camera : root->GetComponentsInChildren<Camera>())
        {
            // Tested before isMain, so a disabled main camera is passed over and the depth
            // fallback can still find another.
            if (!camera->IsActiveAndEnabled())
            {
                continue;
            }
            if (camera->isMain)
            {
                return camera;
            }
            // The strict comparison keeps the camera found first when depths are equal.
            if (lowest == nullptr || camera->depth < lowest->depth)
            {
                lowest = camera;
            }
        }
    }
    return lowest;
}

glm::vec2 Camera::TargetSize() const
{
    if (targetTexture != nullptr)
    {
        return glm::vec2(targetTexture->Size());
    }
    const glm::ivec2 screen = Graphics::ScreenSize();
    // With no usable screen size the fallback gives a full viewport an aspect of 576 / 1024 =
    // 0.5625. A zero size would instead be raised to 1 x 1 by PixelSize and give an aspect of 1.
    if (screen.x <= 0 || screen.y <= 0)
    {
        return {576.0f, 1024.0f};
    }
    return glm::vec2(screen);
}

glm::vec2 Camera::PixelSize() const
{
    const glm::vec2 target = TargetSize();
    // At least one pixel a side, because Aspect and ScreenToNdc divide by this. A 1920 x 1080
    // target with a viewport width of 0.5 gives 960 x 1080.
    return glm::max(glm::vec2(target.x * viewportRect.width, target.y * viewportRect.height), glm::vec2(1.0f));
}

float Camera::Aspect() const
{
    const glm::vec2 size = PixelSize();
    return size.x / size.y;
}

glm::mat4 Camera::ViewMatrix() const
{
    return GetTransform().WorldToLocal();
}

glm::mat4 Camera::ProjectionMatrix() const
{
    const float aspect = Aspect();
    // The projection divides by far minus near, so near is kept positive and far is pushed beyond
    // it: near 0.3 with far 0.1 gives a far plane of 0.301. The limits hold for both projection
    // kinds.
    const float nearPlane = std::max(nearClip, 1e-4f);
    const float farPlane = std::max(farClip, nearPlane + 1e-3f);
    if (projection == ProjectionKind::Orthographic)
    {
        const float h = orthographicSize;
        // The size is half the height and the width follows from the aspect: 5 at an aspect of
        // 0.5625 shows 10 units high and 5.625 wide.
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    // The clamp keeps the tangent of the half angle away from zero at 0 degrees and from infinity
    // at 180.
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect, nearPlane, farPlane);
}

CameraView Camera::View() const
{
    CameraView view;
    const Transform& t = GetTransform();
    view.position = t.Position();
    view.forward = t.Forward();
    view.right = t.Right();
    view.up = t.Up();
    view.view = ViewMatrix();
    view.projection = ProjectionMatrix();
    view.cullingMask = cullingMask;
    return view;
}

// Points outside the viewport are not clamped and give values beyond -1..1. For a 1000 x 800
// target and viewport {0.5, 0, 0.5, 0.5}, left is 500, top is 400 and the size 500 x 400, so pixel
// (750, 600) becomes (0, 0).
glm::vec2 Camera::ScreenToNdc(const glm::vec2& screen) const
{
    const glm::vec2 target = TargetSize();
    const glm::vec2 size = PixelSize();
    // The viewport's left and top edges in top-left pixels.
    const float left = viewportRect.x * target.x;
    const float top = target.y - (viewportRect.y + viewportRect.height) * target.y;
    return {(screen.x - left) / size.x * 2.0f - 1.0f, 1.0f - (screen.y - top) / size.y * 2.0f};
}

// The reverse of ScreenToWorldPoint for points in front of the camera. Under perspective a point
// behind it has a negative w, which mirrors x and y, so callers need to check that z is positive
// before they use the pixel.
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    const glm::vec4 viewPoint = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * viewPoint;
    // Keeps the division finite for a point in the camera's own plane; larger negative values of w
    // pass through unchanged.
    const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    const glm::vec2 target = TargetSize();
    const glm::vec2 size = PixelSize();
    const float left = viewportRect.x * target.x;
    const float top = target.y - (viewportRect.y + viewportRect.height) * target.y;
    return {left + (ndc.x + 1.0f) * 0.5f * size.x, top + (1.0f - ndc.y) * 0.5f * size.y, -viewPoint.z};
}

// Unprojects the same pixel at both ends of the depth range and joins the two points. The ray
// therefore starts on the near plane, not at the camera's position, and the method serves both
// projection kinds.
Ray Camera::ScreenPointToRay(const glm::vec2& screen) const
{
    const glm::vec2 ndc = ScreenToNdc(screen);
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // The inverse projection leaves a w other than 1 under perspective, so both points must be
    // divided before they can be subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = glm::vec3(nearPoint);
    ray.direction = glm::normalize(glm::vec3(farPoint - nearPoint));
    return ray;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const
{
    const Ray ray = ScreenPointToRay({screen.x, screen.y});
    // z is the distance along the camera's forward, not along the ray.
    const glm::vec3 forward = GetTransform().Forward();
    const glm::vec3 position = GetTransform().Position();
    const float along = glm::dot(ray.direction, forward);
    // The ray's origin is already some way in front of the camera, so that depth is taken off
    // first. With near 0.3, z = 10 and along = 0.8, the point lies (10 - 0.3) / 0.8 = 12.125 units
    // along the ray.
    const float startDepth = glm::dot(ray.origin - position, forward);
    // A ray at right angles to forward gains no depth, so the division has no usable answer.
    if (std::abs(along) < 1e-8f)
    {
        return ray.origin;
    }
    return ray.origin + ray.direction * ((screen.z - startDepth) / along);
}


// Plain members are registered by pointer, while those whose JSON form differs from the member's
// type get a reader and a writer. A reader returns false for a value of the wrong kind and leaves
// the camera as it was.
void Camera::RegisterType()
{
    auto builder = TypeRegistry::Register<Camera>("Camera");
    builder
        .Field("orthographic", FieldKind::Bool,
               [](Camera& camera, const nlohmann::json& value, const ReferenceContext&) {
                   if (!value.is_boolean())
                   {
                       return false;
                   }
                   camera.projection = value.get<bool>() ? ProjectionKind::Orthographic : ProjectionKind::Perspective;
                   return true;
               },
               [](const Camera& camera, const ReferenceContext&) {
                   return nlohmann::json(camera.projection == ProjectionKind::Orthographic);
               })
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearMode", &Camera::clearMode)
        .Field("backgroundColour", &Camera::backgroundColour)
        .Field("skybox", FieldKind::String,
               [](Camera& camera, const nlohmann::json& value, const ReferenceContext&) {
                   // The writer gives null for a camera without a skybox, so null has to be
                   // accepted here for that state to survive a round trip.
                   if (value.is_null())
                   {
                       camera.skybox.reset();
                       return true;
                   }
                   if (!value.is_string())
                   {
                       return false;
                   }
                   camera.skybox = Material::Load(value.get<std::string>());
                   return true;
               },
               [](const Camera& camera, const ReferenceContext&) {
                   return camera.skybox ? nlohmann::json(Material::ReferenceName(camera.skybox)) : nlohmann::json();
               })
        .Field("depth", &Camera::depth)
        .Field("viewportRect", FieldKind::Vec4,
               [](Camera& camera, const nlohmann::json& value, const ReferenceContext&) {
                   glm::vec4 v;
                   if (!detail::ReadVector<4>(value, v))
                   {
                       return false;
                   }
                   // The order is x, y, width, height, and the writer below must keep to it.
                   camera.viewportRect = {v.x, v.y, v.z, v.w};
                   return true;
               },
               [](const Camera& camera, const ReferenceContext&) {
                   const Rect& r = camera.viewportRect;
                   return nlohmann::json::array({r.x, r.y, r.width, r.height});
               })
        .Field("isMain", &Camera::isMain);
    // The post effects are a nested record; each value is a field of its own in templates.
    detail::NestedField<Camera, bool>(builder, "postEffects", [](Camera& c) -> bool& { return c.postEffects.enabled; });
    // The accessors return references into the nested structs, so one lambda can serve for reading
    // and writing. The names are flat: "postEffects" and "bloom" each stand for an enabled flag,
    // not for a whole record.
    detail::NestedField<Camera, bool>(builder, "bloom", [](Camera& c) -> bool& { return c.postEffects.bloom.enabled; });
    detail::NestedField<Camera, float>(builder, "bloomThreshold", [](Camera& c) -> float& { return c.postEffects.bloom.threshold; });
    detail::NestedField<Camera, float>(builder, "bloomIntensity", [](Camera& c) -> float& { return c.postEffects.bloom.intensity; });
    detail::NestedField<Camera, glm::vec4>(builder, "bloomTint", [](Camera& c) -> glm::vec4& { return c.postEffects.bloom.tint; });
}

} // namespace engine
