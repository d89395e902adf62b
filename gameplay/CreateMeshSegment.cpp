/*
 * Builds the straight block from which arcs are assembled. CreateSegment turns the shape fields
 * into corner points, copies them into a vertex list in the order the index tables of ConstData
 * count on, and fills the mesh. ShareMesh lets further pieces point at that same mesh, and
 * CreateSegment therefore starts a new one when the current mesh has other holders. EditMesh opens
 * the mesh to callers that supply their own geometry.
 */
#include "gameplay/CreateMeshSegment.h"

#include "data/ConstData.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Mesh.h"

#include <span>

namespace
{
// The corner tables are laid out with the visible panel towards -z; the field is seen from +z, so
// every vertex is mirrored in z and every triangle turned round to keep its outward face.
glm::vec3 Mirror(float x, float y, float z)
{
    return glm::vec3(x, y, -z);
}

void AddTriangles(std::vector<std::uint32_t>& out, std::span<const int> table)
{
    for (std::size_t i = 0; i + 2 < table.size(); i += 3)
    {
        out.push_back(static_cast<std::uint32_t>(table[i]));
        out.push_back(static_cast<std::uint32_t>(table[i + 2]));
        out.push_back(static_cast<std::uint32_t>(table[i + 1]));
    }
}
} // namespace

void CreateMeshSegment::OnCreate()
{
    if (!mesh_)
    {
        mesh_ = std::make_shared<engine::Mesh>();
        mesh_->SetName("segment");
    }
}

// Creates the mesh on demand, so the reference is valid even before OnCreate has run. Unlike
// CreateSegment it does not split off a shared mesh: edits reach every holder.
engine::Mesh& CreateMeshSegment::EditMesh()
{
    OnCreate();
    return *mesh_;
}

void CreateMeshSegment::CreateSegment()
{
    const float btm = shape_X_Btm;
    const float top = shape_X_Top;
    const float y = shape_Y;
    const float z = shape_Z;
    // How far the slanted side moves outward over the panel's 0.01 inset. With btm 1, top 1.2 and
    // y 0.2 it is 0.01 * 0.2 / 0.4 = 0.005. A height of 0 would divide by zero and gets no slant.
    const float e = y != 0.0f ? 0.01f * (top - btm) / (2.0f * y) : 0.0f;

    // Corners 0 to 3 are the inner edge, 4 to 7 the outer edge, and 8 to 11 the front panel raised
    // by 0.01.
    vert[0] = Mirror(-btm / 2, -y / 2, +z / 2);
    vert[1] = Mirror(+btm / 2, -y / 2, +z / 2);
    vert[2] = Mirror(+btm / 2, -y / 2, -z / 2);
    vert[3] = Mirror(-btm / 2, -y / 2, -z / 2);
    vert[4] = Mirror(-top / 2, +y / 2, +z / 2);
    vert[5] = Mirror(+top / 2, +y / 2, +z / 2);
    vert[6] = Mirror(+top / 2, +y / 2, -z / 2);
    vert[7] = Mirror(-top / 2, +y / 2, -z / 2);
    vert[8] = Mirror(-btm / 2 - e, -y / 2 + 0.01f, -z / 2 - 0.01f);
    vert[9] = Mirror(+btm / 2 + e, -y / 2 + 0.01f, -z / 2 - 0.01f);
    vert[10] = Mirror(+top / 2, +y / 2 - 0.01f, -z / 2 - 0.01f);
    vert[11] = Mirror(-top / 2, +y / 2 - 0.01f, -z / 2 - 0.01f);
    // The faint ridge across the panel stands a little further out than the panel.
    vert[12] = (vert[8] + vert[11]) * 0.5f + glm::vec3(0.0f, 0.0f, 0.001f);
    vert[13] = (vert[9] + vert[10]) * 0.5f + glm::vec3(0.0f, 0.0f, 0.001f);

    // Corners repeat so that faces do not share vertices. The order is fixed by the index tables,
    // which address 24, 40 or 50 vertices depending on the parts added below.
    static constexpr int kBox[24] = {0, 1, 2, 3, 7, 4, 0, 3, 4, 5, 1, 0, 6, 7, 3, 2, 5, 6, 2, 1, 7, 6, 5, 4};
    static constexpr int kBevel[16] = {6, 7, 11, 10, 9, 8, 3, 2, 13, 12, 8, 9, 10, 11, 12, 13};
    static constexpr int kEnds[10] = {11, 7, 3, 8, 12, 6, 10, 13, 9, 2};

    // An inner width of 0 makes a wedge that ends in a point, so it gets neither panel nor closed
    // ends.
    const bool bevel = btm != 0.0f;
    const bool enclosed = bevel && createFullyEnclosedMesh == EnclosedMeshType::Left_Right;
    vertices_.clear();
    for (int index : kBox)
    {
        vertices_.push_back(vert[index]);
    }
    if (bevel)
    {
        for (int index : kBevel)
        {
            vertices_.push_back(vert[index]);
        }
    }
    if (enclosed)
    {
        for (int index : kEnds)
        {
            vertices_.push_back(vert[index]);
        }
    }

    std::vector<std::uint32_t> indices;
    if (!bevel)
    {
        AddTriangles(indices, ConstData::triangles_nomal);
    }
    else if (!enclosed)
    {
        AddTriangles(indices, ConstData::triangles_special);
    }
    else
    {
        AddTriangles(indices, ConstData::triangles_left_right);
    }

    // A mesh shared with other pieces of the last build stays theirs.
    if (!mesh_ || mesh_.use_count() > 1)
    {
        mesh_ = std::make_shared<engine::Mesh>();
        mesh_->SetName("segment");
    }
    mesh_->SetVertices(vertices_);
    mesh_->SetIndices(std::move(indices));
}

// Fields and vertices are copied, but the mesh itself is shared. That raises its use count, so a
// later CreateSegment on either piece leaves the other's shape alone.
void CreateMeshSegment::ShareMesh(const CreateMeshSegment& built)
{
    shape_X_Top = built.shape_X_Top;
    shape_X_Btm = built.shape_X_Btm;
    shape_Y = built.shape_Y;
    shape_Z = built.shape_Z;
    radius = built.radius;
    createFullyEnclosedMesh = built.createFullyEnclosedMesh;
    vert = built.vert;
    vertices_ = built.vertices_;
    mesh_ = built.mesh_;
}

void CreateMeshSegment::RegisterType()
{
    engine::TypeRegistry::Register<CreateMeshSegment>("CreateMeshSegment")
        .Field("shape_X_Top", &CreateMeshSegment::shape_X_Top)
        .Field("shape_X_Btm", &CreateMeshSegment::shape_X_Btm)
        .Field("shape_Y", &CreateMeshSegment::shape_Y)
        .Field("shape_Z", &CreateMeshSegment::shape_Z)
        .Field("radius", &CreateMeshSegment::radius)
        .Field("createFullyEnclosedMesh", &CreateMeshSegment::createFullyEnclosedMesh)
        .Method("CreateSegment", &CreateMeshSegment::CreateSegment);
}
