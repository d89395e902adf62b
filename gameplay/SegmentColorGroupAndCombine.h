#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <vector>

namespace engine
{
class Material;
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
    engine::MeshCollider* Collider() const;

    static void RegisterType();

private:
    engine::ObjectRef combineObject_;
};
