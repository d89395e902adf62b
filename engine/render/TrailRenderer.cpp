/*
 * Feeds the object's position into a ribbon once per LateUpdate, then turns that ribbon into a
 * camera-facing mesh when a view is submitted. Point storage, ageing and geometry belong to the
 * ribbon; this code supplies position, clock, material and the draw call. Adding points and
 * building the mesh read the same clock, so ages are consistent.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/NestedField.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"

#include <nlohmann/json.hpp>

namespace engine
{

TrailRenderer::TrailRenderer()
{
    mesh_.SetName("trail");
    mesh_.MarkDynamic();
}

double TrailRenderer::Now() const
{
    return useUnscaledTime ? Clock::RealTime() : Clock::Time();
}

// A time of zero or less empties the ribbon at once instead of at the next LateUpdate.
void TrailRenderer::SetTime(float seconds)
{
    ribbon_.settings.time = seconds;
    if (seconds <= 0.0f)
    {
        ribbon_.Clear();
    }
}

void TrailRenderer::OnEnable()
{
    // A trail switched back on starts where the object is, not where it was switched off.
    ribbon_.Clear();
}

void TrailRenderer::LateUpdate()
{
    ribbon_.Update(GetTransform().Position(), Now());
}

void TrailRenderer::Submit(const CameraView& view, std::vector<DrawItem>& out)
{
    // A strip needs two points to have a segment.
    if (ribbon_.PointCount() < 2)
    {
        return;
    }
    const Material* material = GetSharedMaterial().get();
    if (material == nullptr)
    {
        // Made on first need and kept, so later submits without a material reuse it.
        if (!defaultMaterial_)
        {
            defaultMaterial_ = std::make_shared<Material>("Ringshot/Particle");
            defaultMaterial_->SetTexture("_MainTex", Texture::White());
        }
        material = defaultMaterial_.get();
    }
    // Rebuilt for each submit, because the strip's sideways direction depends on the camera
    // position and its widths and colours on the current time.
    ribbon_.BuildMesh(mesh_, view.position, Now());
    // The points are already positions taken from the transform, so the matrix is identity. The
    // object's own matrix would drag the old points along with it.
    AddDraw(view, out, mesh_, 0, *material, glm::mat4(1.0f), mesh_.GetBounds().Centre());
}

void TrailRenderer::RegisterType()
{
    auto builder = TypeRegistry::Register<TrailRenderer>("TrailRenderer");
    builder.Base<Renderer>().Field("useUnscaledTime", &TrailRenderer::useUnscaledTime);
    // These fields refer straight into the ribbon's settings. Writing time this way bypasses
    // SetTime, so a value of 0 clears the trail only at the next LateUpdate.
    detail::NestedField<TrailRenderer, float>(builder, "time", [](TrailRenderer& c) -> float& { return c.Settings().time; });
    detail::NestedField<TrailRenderer, float>(builder, "startWidth", [](TrailRenderer& c) -> float& { return c.Settings().startWidth; });
    detail::NestedField<TrailRenderer, float>(builder, "endWidth", [](TrailRenderer& c) -> float& { return c.Settings().endWidth; });
    detail::NestedField<TrailRenderer, glm::vec4>(builder, "startColour", [](TrailRenderer& c) -> glm::vec4& { return c.Settings().startColour; });
    detail::NestedField<TrailRenderer, glm::vec4>(builder, "endColour", [](TrailRenderer& c) -> glm::vec4& { return c.Settings().endColour; });
    detail::NestedField<TrailRenderer, float>(builder, "minVertexDistance", [](TrailRenderer& c) -> float& { return c.Settings().minVertexDistance; });
    detail::NestedField<TrailRenderer, bool>(builder, "emitting", [](TrailRenderer& c) -> bool& { return c.Settings().emitting; });
    builder.Method("Clear", &TrailRenderer::Clear);
}

} // namespace engine
