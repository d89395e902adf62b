/*
 * Limits renderers below an object to a rectangle by writing its bounds into their materials.
 * UIClipable3DObject searches its ancestors for a mask and uses that mask's rectangle, while
 * ParticleUIMask uses the rectangle on its own object. Both gather renderers once, check the
 * rectangle in LateUpdate and write to materials only when something has changed. Bounds are in
 * world space, as minimum x and y followed by maximum x and y.
 */
#include "presentation/UIClipable3DObject.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Meravine::Components
{
namespace
{
constexpr const char* kClipKeyword = "ENABLE_CLIP_RECT";

glm::vec4 WorldRect(const engine::RectTransform& rect)
{
    const std::array<glm::vec3, 4> c = rect.GetWorldCorners();
    // Corners 0 and 2 are opposite ones, so (-1, -2) and (3, 4) give (-1, -2, 3, 4). Two corners
    // describe the rectangle fully only while it is not rotated.
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}
} // namespace

void UIClipable3DObject::OnEnable()
{
    // The order matters: the renderers must be known before clipping is written to them, and the
    // mask before its rectangle is read.
    UpdateChildrenRender();
    UpdateClipParent();
    RecalculateClipping();
}

void UIClipable3DObject::OnDisable()
{
    UpdateClipParent();
}

void UIClipable3DObject::LateUpdate()
{
    // Cells move, re-parent and change masks while a list scrolls.
    UpdateClipParent();
    RecalculateClipping();
}

// Call this again after adding renderers below the object, as LateUpdate does not search for them.
// Clearing appliedOnce_ makes the next SetClipRect write to the new ones even if the rectangle is
// unchanged.
void UIClipable3DObject::UpdateChildrenRender()
{
    renders.clear();
    for (engine::Renderer* renderer : GetObject()->GetComponentsInChildren<engine::Renderer>(true))
    {
        renders.emplace_back(renderer);
    }
    appliedOnce_ = false;
}

void UIClipable3DObject::UpdateClipParent()
{
    engine::RectMask* mask = nullptr;
    if (GetObject()->ActiveInHierarchy())
    {
        // Starts at the parent, so a mask on this object itself is ignored, and stops at the
        // nearest one. An inactive object counts as having no mask.
        for (engine::SceneObject* up = GetObject()->Parent(); up != nullptr && mask == nullptr; up = up->Parent())
        {
            mask = up->GetComponent<engine::RectMask>();
        }
    }
    if (mask != parentMask.Get())
    {
        parentMask = engine::Handle<engine::RectMask>(mask);
        appliedOnce_ = false;
    }
}

void UIClipable3DObject::RecalculateClipping()
{
    engine::RectMask* mask = parentMask.Get();
    const auto* rect = mask != nullptr ? mask->GetObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr)
    {
        // No mask, or a mask without a rectangle, means unclipped drawing.
        SetClipRect({}, false);
        return;
    }
    SetClipRect(WorldRect(*rect), true);
}

void UIClipable3DObject::SetClipRect(const glm::vec4& worldRect, bool valid)
{
    // Skips the material writes while nothing has changed. When clipping is off both times the
    // rectangles are not compared, as they have no meaning then.
    if (appliedOnce_ && valid == appliedValid_ && (!valid || worldRect == applied_))
    {
        return;
    }
    appliedOnce_ = true;
    appliedValid_ = valid;
    applied_ = worldRect;
    for (const engine::Handle<engine::Renderer>& handle : renders)
    {
        engine::Renderer* renderer = handle.Get();
        if (renderer == nullptr || renderer->GetSharedMaterials().empty())
        {
            continue;
        }
        for (const std::shared_ptr<engine::Material>& material : renderer->GetMaterials())
        {
            if (material == nullptr)
            {
                continue;
            }
            // With clipping off the old rectangle stays in the material; turning the keyword off
            // is what ends its use.
            if (valid)
            {
                material->SetVector("_ClipRect", worldRect);
            }
            material->SetKeyword(kClipKeyword, valid);
        }
    }
}

void ParticleUIMask::OnStart()
{
    UpdateCorners();
    list.clear();
    for (engine::Renderer* renderer : GetObject()->GetComponentsInChildren<engine::Renderer>(true))
    {
        list.emplace_back(renderer);
    }
    // Comes last because it needs both the measured corners and the filled list.
    SetMask();
}

void ParticleUIMask::LateUpdate()
{
    const auto* rect = GetObject()->GetComponent<engine::RectTransform>();
    if (rect == nullptr)
    {
        return;
    }
    // The rectangle moves with the list: measure again whenever it moved or changed size.
    const glm::vec4 before = corners;
    UpdateCorners();
    // An exact comparison, so even the smallest movement is written, while a resting rectangle
    // costs no material writes.
    if (corners != before)
    {
        SetMask();
    }
}

void ParticleUIMask::UpdateCorners()
{
    // The value kept when the object has no rectangle: minimum and maximum both (1, 1), an area of
    // no size.
    corners = glm::vec4(1.0f);
    if (const auto* rect = GetObject()->GetComponent<engine::RectTransform>())
    {
        corners = WorldRect(*rect);
    }
}

void ParticleUIMask::SetMask()
{
    for (const engine::Handle<engine::Renderer>& handle : list)
    {
        engine::Renderer* renderer = handle.Get();
        if (renderer == nullptr || renderer->GetSharedMaterials().empty())
        {
            continue;
        }
        for (const std::shared_ptr<engine::Material>& material : renderer->GetMaterials())
        {
            if (material != nullptr)
            {
                material->SetFloat("_MinX", corners.x);
                material->SetFloat("_MinY", corners.y);
                material->SetFloat("_MaxX", corners.z);
                material->SetFloat("_MaxY", corners.w);
            }
        }
    }
}

void RegisterUIClipping()
{
    engine::TypeRegistry::Register<UIClipable3DObject>("UIClipable3DObject");
    engine::TypeRegistry::Register<ParticleUIMask>("ParticleUIMask");
}

} // namespace Meravine::Components
