#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <vector>

namespace engine
{
struct CollisionMesh;
class Material;
class Mesh;
class MeshCollider;
class MeshRenderer;
} // namespace engine

class CreateMeshSegment;

// Merges the pieces of one arc into a single mesh, drawn and collided as one.
class SegmentColorGroupAndCombine : public engine::Component
{
public:
    // Merges the listed pieces (their placement relative to groupObject) into the pooled merge object,
    // which ends under groupObject at local zero; its renderer and collider take the merged mesh.
    engine::MeshRenderer* CombineCircleSegments(engine::SceneObject* groupObject,
                                                const std::vector<CreateMeshSegment*>& segments,
                                                const std::shared_ptr<engine::Material>& material);
    // Returns the merge object to its pool and forgets it.
    void BackCombine();

    engine::SceneObject* CombineObject() const { return combineObject_.Get(); }
    // The collider's share of a merged arc: the faces across the field's plane that a ball flying in
    // it can meet. The faces towards and away from the camera are left out, which makes the shape
    // about a fifth of the drawn mesh.
    static std::shared_ptr<const engine::CollisionMesh> SideFaces(const engine::Mesh& mesh);
    engine::MeshCollider* Collider() const;

    static void RegisterType();

private:
    engine::ObjectRef combineObject_;
};
