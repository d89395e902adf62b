#pragma once

#include "engine/physics/Collider.h"

#include <memory>

namespace engine
{

// Triangles of a mesh in the object's local space, touched from both sides. It never moves by the
// simulation: with a non-kinematic Rigidbody it still acts as kinematic. Equal meshes share one
// collision tree, so many copies of one arc cost one build.
class MeshCollider : public Collider
{
public:
    // Takes a copy; the next physics step uses it.
    void SetMesh(CollisionMesh mesh);
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    const std::shared_ptr<const CollisionMesh>& Mesh() const { return mesh_; }

    ShapeDesc Shape() const override;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
};

} // namespace engine
