#pragma once

#include "engine/core/Handle.h"
#include "engine/render/Rect.h"
#include "engine/ui/RectMask.h"
#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

#include <vector>

namespace engine
{
class Renderer;
class RectMask;
class RectTransform;
} // namespace engine

namespace Meravine::Components
{

// Placed on an interface element above 3D renderers (a skin model in a list cell): the renderers
// under it are clipped to the rectangle of the nearest mask above it, so models scrolled out of a
// list disappear with the list's cells. It follows its mask every frame and after every enable,
// disable or re-parenting; each renderer gets its own material copy, so the same model elsewhere
// stays whole.
class UIClipable3DObject : public engine::Component
{
public:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Collects the renderers under the object again (after models were added or removed).
    void UpdateChildrenRender();
    void UpdateClipParent();
    void RecalculateClipping();
    void Cull(const engine::Rect& rect, bool valid) {}
    // The clip rectangle in world space (min x, min y, max x, max y), or switched off.
    void SetClipRect(const glm::vec4& worldRect, bool valid);

    engine::RectMask* ParentMask() const { return parentMask.Get(); }

private:
    engine::Handle<engine::RectMask> parentMask;
    std::vector<engine::Handle<engine::Renderer>> renders;
    glm::vec4 applied_{0.0f};
    bool appliedValid_ = false;
    bool appliedOnce_ = false;
};

// A stencil-like mask for particles: every renderer under it gets the mask's world rectangle as
// "_MinX" .. "_MaxY" in its own material copy, which the particle shaders clip against.
class ParticleUIMask : public engine::Component
{
public:
    // min x, min y, max x, max y of its rectangle in world space; (1, 1, 1, 1) before the first measure.
    glm::vec4 corners{1.0f, 1.0f, 1.0f, 1.0f};

    void OnStart() override;
    void LateUpdate() override;

    void UpdateCorners();
    void SetMask();

private:
    std::vector<engine::Handle<engine::Renderer>> list;
};

void RegisterUIClipping();

} // namespace Meravine::Components
