#include "gameplay/SegmentColorGroupAndCombine.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/CreateMeshSegment.h"


engine::MeshRenderer* SegmentColorGroupAndCombine::CombineCircleSegments(
    engine::SceneObject* groupObject, const std::vector<CreateMeshSegment*>& segments,
    const std::shared_ptr<engine::Material>& material)
{
    if (groupObject == nullptr)
    {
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
        combineObject_ = combine;
    }
    auto* renderer = combine->GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr)
    {
        renderer = combine->AddComponent<engine::MeshRenderer>();
    }

    engine::SceneObject* parked = &C3SegmentPool::instance().ParkingRoot()->GetObject();
    std::vector<engine::Mesh::CombineEntry> entries;
    entries.reserve(segments.size());
    for (CreateMeshSegment* segment : segments)
    {
        if (segment == nullptr || !segment->GetMesh())
        {
            continue;
        }
        // A parked piece's local values are its placement in the group's frame; cap parts sit in
        // the group's own hierarchy.
        // Walked up by local values: the ring may still stand at scale 0 while it is built.
        glm::mat4 placement = segment->GetTransform().LocalMatrix();
        if (segment->GetObject()->Parent() != parked)
        {
            for (engine::SceneObject* up = segment->GetObject()->Parent(); up != nullptr && up != groupObject;
                 up = up->Parent())
            {
                placement = up->GetTransform().LocalMatrix() * placement;
            }
        }
        entries.push_back({segment->GetMesh().get(), placement});
    }

    // A new mesh per build: the old one may still be drawn or shared by a clone this frame.
    auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Combine(entries));
    mesh->SetName("arc");
    mesh->RecalculateNormals();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterial(material);

    auto* collider = combine->GetComponent<engine::MeshCollider>();
    if (collider == nullptr)
    {
        collider = combine->AddComponent<engine::MeshCollider>();
    }
    auto shape = std::make_shared<engine::CollisionMesh>();
    shape->positions = mesh->Vertices();
    shape->indices = mesh->Indices(0);
    collider->SetMesh(std::shared_ptr<const engine::CollisionMesh>(std::move(shape)));

    combine->SetParent(groupObject, false);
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
