/*
 * Bakes the pieces of an arc into one mesh on an object taken from C3SegmentPool, then gives that
 * object a renderer, a collider and a place under the group. The handle to the pooled object is
 * kept, so a later merge rebuilds on the same object until BackCombine hands it back. The
 * collision shape is derived from the finished mesh, without the faces that look along z. Without
 * a held object there is no collider to return.
 */
#include "gameplay/SegmentColorGroupAndCombine.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/CreateMeshSegment.h"

#include <cmath>


std::shared_ptr<const engine::CollisionMesh> SegmentColorGroupAndCombine::SideFaces(const engine::Mesh& mesh)
{
    const auto& positions = mesh.Vertices();
    const auto& indices = mesh.Indices(0);
    auto shape = std::make_shared<engine::CollisionMesh>();
    // Maps each old vertex index to its new one, with ~0u meaning not copied yet. Vertices shared
    // between kept faces stay shared, and those used only by dropped faces are not copied.
    std::vector<std::uint32_t> remap(positions.size(), ~0u);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        // The cross product is not normalised, so the test below scales its limit by the length
        // instead of dividing. A direction of (0.8, 0, 0.6) is kept as 0.6 is under 0.7, and (0,
        // 0, 1) is dropped. A triangle without area compares 0 with 0 and is kept.
        const glm::vec3 normal = glm::cross(positions[indices[i + 1]] - positions[indices[i]],
                                            positions[indices[i + 2]] - positions[indices[i]]);
        // Faces turned towards the camera or away from it lie in the field's plane.
        if (std::fabs(normal.z) > 0.7f * glm::length(normal))
        {
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k)
        {
            std::uint32_t& slot = remap[indices[i + k]];
            if (slot == ~0u)
            {
                slot = static_cast<std::uint32_t>(shape->positions.size());
                shape->positions.push_back(positions[indices[i + k]]);
            }
            shape->indices.push_back(slot);
        }
    }
    return shape;
}

engine::MeshRenderer* SegmentColorGroupAndCombine::CombineCircleSegments(
    engine::SceneObject* groupObject, const std::vector<CreateMeshSegment*>& segments,
    const std::shared_ptr<engine::Material>& material)
{
    if (groupObject == nullptr)
    {
        // Leaving before the pool is asked means no merge object is taken for a missing group.
        return nullptr;
    }
    engine::SceneObject* combine = combineObject_.Get();
    if (combine == nullptr)
    {
        combine = C3SegmentPool::instance().GetCombine();
        if (combine == nullptr)
        {
            return nullptr;
        }
        // Remembered at once, so that BackCombine can return the object and the next merge finds
        // it again.
        combineObject_ = combine;
    }
    auto* renderer = combine->GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr)
    {
        renderer = combine->AddComponent<engine::MeshRenderer>();
    }

    engine::SceneObject* parked = &C3SegmentPool::instance().ParkingRoot()->GetObject();
    // The merge keeps positions, cap uvs and triangles; normals are made afterwards, flat per face as
    // no face shares a vertex with another.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    // The first pass only adds up sizes, so that the three arrays are allocated once. Its skip
    // test must match the second pass for the sizes to agree.
    for (CreateMeshSegment* segment : segments)
    {
        if (segment != nullptr && segment->GetMesh())
        {
            vertexCount += segment->GetMesh()->Vertices().size();
            indexCount += segment->GetMesh()->Indices().size();
        }
    }
    positions.reserve(vertexCount);
    uvs.reserve(vertexCount);
    indices.reserve(indexCount);
    for (CreateMeshSegment* segment : segments)
    {
        if (segment == nullptr || !segment->GetMesh())
        {
            continue;
        }
        // A parked piece's local values are its placement in the group's frame; cap parts sit in the
        // group's own hierarchy, walked up by local values (the ring may stand at scale 0 meanwhile).
        glm::mat4 placement = segment->GetTransform().LocalMatrix();
        if (segment->GetObject()->Parent() != parked)
        {
            for (engine::SceneObject* up = segment->GetObject()->Parent(); up != nullptr && up != groupObject;
                 up = up->Parent())
            {
                // Each parent's matrix goes on the left, so the piece's own placement applies
                // first. The walk stops before groupObject, whose own placement must stay out
                // because the result hangs under it.
                placement = up->GetTransform().LocalMatrix() * placement;
            }
        }
        const engine::Mesh& part = *segment->GetMesh();
        // Triangle indices count from the piece's own first vertex. If 24 vertices are already
        // merged, index 0 of the next piece becomes 24.
        const auto base = static_cast<std::uint32_t>(positions.size());
        const glm::mat3 turn(placement);
        const glm::vec3 offset(placement[3]);
        const auto& partUvs = part.Uvs();
        for (std::size_t i = 0; i < part.Vertices().size(); ++i)
        {
            positions.push_back(turn * part.Vertices()[i] + offset);
            // Missing uvs are filled with zero so that the uv array keeps one entry per vertex.
            uvs.push_back(i < partUvs.size() ? partUvs[i] : glm::vec2(0.0f));
        }
        // A negative determinant means the placement mirrors the piece, which turns its faces
        // inside out. Swapping the last two corners, (0, 1, 2) into (0, 2, 1), turns them back.
        const bool mirrored = glm::determinant(turn) < 0.0f;
        const auto& partIndices = part.Indices();
        for (std::size_t i = 0; i + 2 < partIndices.size(); i += 3)
        {
            indices.push_back(base + partIndices[i]);
            indices.push_back(base + partIndices[mirrored ? i + 2 : i + 1]);
            indices.push_back(base + partIndices[mirrored ? i + 1 : i + 2]);
        }
    }

    // A new mesh per build: the old one may still be drawn or shared by a clone this frame.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName("arc");
    mesh->SetVertices(std::move(positions));
    mesh->SetUvs(std::move(uvs));
    mesh->SetIndices(std::move(indices));
    mesh->RecalculateNormals();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterial(material);

    auto* collider = combine->GetComponent<engine::MeshCollider>();
    if (collider == nullptr)
    {
        collider = combine->AddComponent<engine::MeshCollider>();
    }
    collider->SetMesh(SideFaces(*mesh));

    combine->SetParent(groupObject, false);
    // The vertices are already in the group's frame, so the object must sit at its origin,
    // unturned and at scale 1. Any other placement would shift the arc from where its pieces
    // stood.
    combine->GetTransform().SetLocal(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
    combine->SetLayer(groupObject->Layer());
    return renderer;
}

void SegmentColorGroupAndCombine::BackCombine()
{
    if (engine::SceneObject* combine = combineObject_.Get())
    {
        C3SegmentPool::instance().BackCombine(combine);
    }
    // Cleared even if the object is already gone, so a second call does nothing and the next merge
    // asks the pool again.
    combineObject_.Reset();
}

engine::MeshCollider* SegmentColorGroupAndCombine::Collider() const
{
    engine::SceneObject* combine = combineObject_.Get();
    return combine != nullptr ? combine->GetComponent<engine::MeshCollider>() : nullptr;
}

void SegmentColorGroupAndCombine::RegisterType()
{
    engine::TypeRegistry::Register<SegmentColorGroupAndCombine>("SegmentColorGroupAndCombine");
}
