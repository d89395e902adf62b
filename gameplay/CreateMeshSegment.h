#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <vector>

namespace engine
{
class Mesh;
}

enum class EnclosedMeshType : int
{
    None = 0,
    Left = 1,
    Right = 2,
    Left_Right = 3,
};

// One brick-shaped piece of an arc (also the carrier of an end cap's meshes). Its frame: x along the
// arc towards the next piece, y outward from the ring centre, z the depth axis, with the bevelled
// panel on the side the camera sees (+z).
class CreateMeshSegment : public engine::Component
{
public:
    float shape_X_Top = 0.1f; // width at the outer edge
    float shape_X_Btm = 0.1f; // width at the inner edge
    float shape_Y = 0.15f;    // radial height
    float shape_Z = 0.15f;    // depth
    float radius = 1.0f;
    EnclosedMeshType createFullyEnclosedMesh = EnclosedMeshType::None;

    // Corner vertices, in the piece's own frame.
    std::array<glm::vec3, 14> vert{};

    void OnCreate() override;

    // Rebuilds the mesh from the shape values.
    void CreateSegment();
    // The piece's mesh (also set by an end cap for its three parts).
    const std::shared_ptr<engine::Mesh>& GetMesh() const { return mesh_; }
    engine::Mesh& EditMesh();
    // Box list, then bevel list, then end list, as the triangles index them.
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }

    // Takes the mesh another piece built from the same shape values, instead of building it again.
    void ShareMesh(const CreateMeshSegment& built);

    static void RegisterType();

private:
    friend class C3SegmentPool;
    bool parked_ = false; // in the pool's free list

    std::shared_ptr<engine::Mesh> mesh_;
    std::vector<glm::vec3> vertices_;
};
