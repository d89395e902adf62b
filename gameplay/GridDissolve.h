#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>

namespace engine
{
class Animator;
class Material;
class MeshRenderer;
} // namespace engine

// The dissolve of a route point's grid: opens when its stage opens, closes with the centre break.
class GridDissolve : public engine::Component
{
public:
    std::string mat_open = "GridDissolveOpen";
    std::string mat_close = "GridDissolveClose";
    std::string mat_idle;

    void OnEnable() override;

    void PlayOpen();
    void PlayClose();
    // Clip events of the grid.
    void EndClose();
    void EndOpen() {}
    void PlayIdle() {}

    static void RegisterType();

private:
    void FindParts();
    void SetMaterial(const std::string& name);

    engine::Handle<engine::Animator> animator_;
    engine::Handle<engine::MeshRenderer> renderer_;
    std::shared_ptr<engine::Material> openMaterial_;
    std::shared_ptr<engine::Material> closeMaterial_;
};

void RegisterGridDissolve();
