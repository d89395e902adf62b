/*
 * Turns a mesh and its materials into draw items and ties the mesh to a template field. Submit
 * places the mesh with the object's transform and calls AddDraw for each material present. The
 * field goes through MeshLibrary in both directions, so what is stored is a name, or null for no
 * mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/scene/SceneObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine
{

Bounds MeshRenderer::WorldBounds() const
{
    const glm::mat4& model = GetTransform().LocalToWorld();
    if (!mesh_)
    {
        // Column 3 of the matrix is the object's world position.
        const glm::vec3 p(model[3]);
        return {p, p};
    }
    return mesh_->GetBounds().Transformed(model);
}

void MeshRenderer::Submit(const CameraView& view, std::vector<DrawItem>& out)
{
    if (!mesh_ || mesh_->VertexCount() == 0 || materials_.empty())
    {
        return;
    }
    const glm::mat4& model = GetTransform().LocalToWorld();
    const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh_->GetBounds().Centre(), 1.0f));
    const int subMeshes = mesh_->SubMeshCount();
    for (int i = 0; i < MaterialCount(); ++i)
    {
        const Material* material = materials_[static_cast<std::size_t>(i)].get();
        if (material == nullptr)
        {
            continue;
        }
        // With two submeshes and three materials, i = 0, 1, 2 draws submeshes 0, 1, 1. With fewer
        // materials than submeshes, the remaining submeshes are not drawn.
        AddDraw(view, out, *mesh_, std::min(i, subMeshes - 1), *material, model, centre);
    }
}

void MeshRenderer::RegisterType()
{
    TypeRegistry::Register<MeshRenderer>("MeshRenderer")
        .Base<Renderer>()
        .Field("mesh", FieldKind::String,
               [](MeshRenderer& renderer, const nlohmann::json& value, const ReferenceContext&) {
                   if (value.is_null())
                   {
                       renderer.mesh_.reset();
                       return true;
                   }
                   if (!value.is_string())
                   {
                       return false;
                   }
                   // An unknown name leaves mesh_ null and still returns true; false is kept for
                   // values of the wrong type.
                   renderer.mesh_ = MeshLibrary::Find(value.get<std::string>());
                   return true;
               },
               [](const MeshRenderer& renderer, const ReferenceContext&) {
                   return renderer.mesh_ ? nlohmann::json(MeshLibrary::NameOf(renderer.mesh_)) : nlohmann::json();
               });
}

} // namespace engine
