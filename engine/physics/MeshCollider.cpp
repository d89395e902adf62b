/*
 * Holds a shared, read-only mesh and describes it as a shape; both SetMesh overloads end in the
 * same Refresh.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine
{

void MeshCollider::SetMesh(CollisionMesh mesh)
{
    SetMesh(std::make_shared<const CollisionMesh>(std::move(mesh)));
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh)
{
    mesh_ = std::move(mesh);
    PhysicsSystem::Refresh(*this);
}

ShapeDesc MeshCollider::Shape() const
{
    ShapeDesc shape = ShapeDesc::Mesh(mesh_);
    // Set separately, since only the mesh is passed to ShapeDesc::Mesh.
    shape.center = center;
    return shape;
}

} // namespace engine
