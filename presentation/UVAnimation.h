#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

#include <memory>

namespace engine
{
class Material;
class Renderer;
} // namespace engine

// A scrolling texture on its object's renderer: tinted every frame with matDefaultColor (which the
// colour schemes write) and scrolled by uvOffsetSpeed, wrapping within -1..1.
class UVAnimation : public engine::Component
{
public:
    // Scaled frame time when set, real frame time otherwise.
    bool pauseTimer = false;
    glm::vec2 uvDefaultTiling{1.0f, 1.0f};
    glm::vec2 uvDefaultOffset{0.0f, 0.0f};
    glm::vec2 uvOffsetSpeed{0.0f, 0.0f}; // per second
    engine::Colour matDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};

    glm::vec2 m_offset{0.0f, 0.0f};
    glm::vec2 m_tiling{1.0f, 1.0f};

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // This renderer's own material (null before the first enable or without a renderer).
    engine::Material* Mat() const { return _mat.get(); }

private:
    engine::Renderer* _renderer = nullptr;
    std::shared_ptr<engine::Material> _mat;
};

void RegisterUVAnimation();
