/*
 * Converts points between screen pixels, canvas units and world space. Size and transform come
 * from the root canvas, the topmost one in the parent chain, so a nested canvas gives the same
 * results as its root. ScreenSize supplies the pixels, SizeFor turns them into canvas units, and
 * the conversions build on that. Between canvas and world the y axis flips and the origin moves
 * between the top-left corner and the pivot. UISystem learns of each canvas on creation and
 * forgets it on destruction.
 */
#include "engine/ui/Canvas.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
std::optional<glm::vec2>& ScreenOverride()
{
    static std::optional<glm::vec2> size;
    return size;
}
} // namespace

bool Canvas::IsRootCanvas() const
{
    const SceneObject* object = GetObject();
    for (const SceneObject* above = object != nullptr ? object->Parent() : nullptr; above != nullptr;
         above = above->Parent())
    {
        if (above->GetComponent<Canvas>() != nullptr)
        {
            return false;
        }
    }
    return true;
}

Canvas* Canvas::RootCanvas()
{
    Canvas* root = this;
    for (const SceneObject* above = GetObject() != nullptr ? GetObject()->Parent() : nullptr; above != nullptr;
         above = above->Parent())
    {
        if (Canvas* canvas = above->GetComponent<Canvas>())
        {
            // The walk goes on after a match, so the topmost canvas wins and not the nearest.
            root = canvas;
        }
    }
    return root;
}

glm::vec2 Canvas::SizeFor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight)
{
    // A side of zero or less has no usable ratio or logarithm, so the reference size is returned
    // unchanged.
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f)
    {
        return reference;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Exact at the ends, so a 3:4 screen gives a root of exactly 3:4.
    if (match == 0.0f)
    {
        // For a 576 by 1024 reference and a 1152 by 1536 screen this gives 576 by 768; matching
        // the height instead gives 768 by 1024.
        return {reference.x, screen.y * reference.x / screen.x};
    }
    if (match == 1.0f)
    {
        return {screen.x * reference.y / screen.y, reference.y};
    }
    // Blending logarithms makes doubling one side cancel halving the other. With a 576 by 1024
    // reference and a 2304 by 1024 screen the logs are 2 and 0; a match of 0.5 gives 1, so the
    // scale is 2 and the size 1152 by 512.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    const float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    return screen / scale;
}

glm::vec2 Canvas::Size() const
{
    if (!IsRootCanvas())
    {
        // The reference resolution and match set on a nested canvas have no effect here.
        return const_cast<Canvas*>(this)->RootCanvas()->Size();
    }
    return SizeFor(ScreenSize(), referenceResolution, matchWidthOrHeight);
}

float Canvas::ScaleFactor() const
{
    const glm::vec2 size = Size();
    // SizeFor keeps the screen's aspect for a valid reference, so the width ratio holds for the
    // height too.
    return size.x > 0.0f ? ScreenSize().x / size.x : 1.0f;
}

glm::vec2 Canvas::ScreenSize()
{
    if (ScreenOverride())
    {
        return *ScreenOverride();
    }
    const glm::vec2 window = Input::WindowSize();
    if (window.x > 0.0f && window.y > 0.0f)
    {
        return window;
    }
    return {Input::ReferenceWidth, Input::ReferenceHeight};
}

void Canvas::SetScreenSizeOverride(std::optional<glm::vec2> size)
{
    ScreenOverride() = size;
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const
{
    const glm::vec2 pixels = ScreenSize();
    return screen / pixels * Size();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvas) const
{
    return canvas / Size() * ScreenSize();
}

glm::vec2 Canvas::PivotOffset() const
{
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    const RectTransform* rect = root->GetComponent<RectTransform>();
    // A root without a RectTransform counts as centred on its object.
    const glm::vec2 pivot = rect != nullptr ? rect->Pivot() : glm::vec2(0.5f);
    return pivot * root->Size();
}

glm::vec3 Canvas::CanvasToWorld(glm::vec2 canvas) const
{
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    const glm::vec2 size = root->Size();
    const glm::vec2 offset = PivotOffset();
    // For a 576 by 1024 root with a centred pivot the offset is (288, 512), so canvas point (0, 0)
    // becomes local (-288, 512), the top-left corner with y up.
    const glm::vec3 local(canvas.x - offset.x, size.y - canvas.y - offset.y, 0.0f);
    return root->GetObject()->GetTransform().TransformPoint(local);
}

glm::vec2 Canvas::WorldToCanvas(const glm::vec3& world) const
{
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    const glm::vec2 size = root->Size();
    const glm::vec2 offset = PivotOffset();
    const glm::vec3 local = root->GetObject()->GetTransform().InverseTransformPoint(world);
    return {local.x + offset.x, size.y - (local.y + offset.y)};
}

glm::mat3 Canvas::LocalToCanvas(const glm::mat4& localToWorld) const
{
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    // Takes the element's local space into the root's local space, still y up; the flips come
    // next.
    const glm::mat4 a = root->GetObject()->GetTransform().WorldToLocal() * localToWorld;
    const glm::vec2 offset = PivotOffset();
    const float top = root->Size().y - offset.y;
    glm::mat3 m(1.0f);
    // The columns are the images of the x axis, the y axis and the origin. Input and output are
    // both flipped in y, so the two cross terms change sign while a[1][1] is flipped twice and
    // keeps its own.
    m[0] = glm::vec3(a[0][0], -a[0][1], 0.0f);
    m[1] = glm::vec3(-a[1][0], a[1][1], 0.0f);
    m[2] = glm::vec3(a[3][0] + offset.x, top - a[3][1], 1.0f);
    return m;
}

glm::vec2 Canvas::CameraWorldToCanvas(const Camera& camera, const glm::vec3& world) const
{
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    const glm::vec2 target = camera.TargetSize();
    const glm::vec2 size = const_cast<Canvas*>(this)->RootCanvas()->Size();
    // The camera's target can differ in size from the window, so the point becomes a fraction of
    // the target before it is scaled to the canvas. Without a target size it is returned as it
    // came.
    return target.x > 0.0f && target.y > 0.0f ? glm::vec2(screen) / target * size : glm::vec2(screen);
}

void Canvas::FitCamera()
{
    Camera* camera = worldCamera.Get();
    if (camera == nullptr || !IsRootCanvas())
    {
        return;
    }
    camera->projection = ProjectionKind::Orthographic;
    // The world scale turns canvas units into world units: a height of 1024 at scale 0.01 gives
    // 5.12.
    camera->orthographicSize = Size().y * 0.5f * GetObject()->GetTransform().LossyScale().y;
}

void Canvas::OnCreate()
{
    UISystem::AddCanvas(*this);
}

void Canvas::OnDestroy()
{
    UISystem::RemoveCanvas(*this);
}

} // namespace engine
