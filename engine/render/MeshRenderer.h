#pragma once

#include "engine/render/Renderer.h"

#include <memory>

namespace engine
{

// Draws a mesh with the object's transform: submesh i with material i; extra materials draw the last
// submesh again (an outline or glow pass).
class MeshRenderer : public Renderer
{
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // World bounds of the mesh (a point at the object when there is none).
    Bounds WorldBounds() const;

    void Submit(const CameraView& view, std::vector<DrawItem>& out) override;

    static void RegisterType();

private:
    std::shared_ptr<Mesh> mesh_;
};

} // namespace engine
