/*
 * Checks mesh geometry by arithmetic on vertices, indices and normals, with no drawing involved.
 * Built shapes are tested for winding and extent; hand-made triangles go through normal
 * recalculation, bounds, index filtering and combining; the mesh library is asked for meshes by
 * name. Two helpers feed several tests: one supplies a known triangle, the other turns three
 * indices into a face direction. Expected values are small enough to work out by hand.
 */
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Primitives.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
// The cross product points to the side from which the corners run anticlockwise, and its length is
// twice the triangle's area. It is left unnormalised, so a zero-area triangle gives a zero vector
// instead of a division by zero.
glm::vec3 FaceNormal(const Mesh& mesh, std::size_t triangle, int submesh = 0)
{
    const auto& i = mesh.Indices(submesh);
    const auto& v = mesh.Vertices();
    const glm::vec3 a = v[i[triangle * 3]];
    const glm::vec3 b = v[i[triangle * 3 + 1]];
    const glm::vec3 c = v[i[triangle * 3 + 2]];
    return glm::cross(b - a, c - a);
}

// A right triangle in the XY plane that faces +Z, since (1,0,0) x (0,1,0) = (0,0,1). Tests that
// need particular normals set them afterwards.
Mesh Triangle()
{
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetIndices({0, 1, 2});
    return mesh;
}
} // namespace

// Every built shape winds its triangles anticlockwise seen from outside, the way its normals point:
// back-face culling would otherwise hide the faces the camera looks at.
TEST(PrimitivesTest, TrianglesFaceTheWayTheirNormalsPoint)
{
    struct Case
    {
        const char* name;
        Mesh mesh;
    };
    Case cases[] = {{"quad", Primitives::Quad(2.0f)},
                    {"cube", Primitives::Cube()},
                    {"sphere", Primitives::Sphere(1.0f, 6, 8)},
                    {"cylinder", Primitives::Cylinder(0.5f, 2.0f, 8)},
                    {"arc", Primitives::Arc(2.0f, 2.15f, 0.3f, 10.0f, 28.0f, 6)},
                    {"whole ring", Primitives::Arc(1.0f, 1.5f, 0.2f, 0.0f, 360.0f, 24)}};
    for (const Case& c : cases)
    {
        const auto& indices = c.mesh.Indices();
        ASSERT_EQ(indices.size() % 3, 0u) << c.name;
        ASSERT_FALSE(indices.empty()) << c.name;
        int degenerate = 0;
        for (std::size_t t = 0; t < indices.size() / 3; ++t)
        {
            const glm::vec3 face = FaceNormal(c.mesh, t);
            // A collapsed triangle has no direction to compare, so it is counted and skipped here,
            // then reported once per shape after the loop.
            if (glm::length(face) < 1e-9f)
            {
                ++degenerate;
                continue;
            }
            // The sum of the three corner normals stands for the outward direction. On a curved
            // side the corners differ from the flat face, so the test asks for a positive dot
            // product and not for equality.
            const glm::vec3 corners = c.mesh.Normals()[indices[t * 3]] + c.mesh.Normals()[indices[t * 3 + 1]] +
                                      c.mesh.Normals()[indices[t * 3 + 2]];
            EXPECT_GT(glm::dot(face, corners), 0.0f) << c.name << " triangle " << t;
        }
        EXPECT_EQ(degenerate, 0) << c.name;
    }
}

TEST(PrimitivesTest, ArcSpansItsRadiiAnglesAndDepth)
{
    const Mesh arc = Primitives::Arc(2.0f, 2.15f, 0.3f, 0.0f, 90.0f, 8);
    for (const glm::vec3& p : arc.Vertices())
    {
        // Dropping z measures the distance from the Z axis, which is the axis the arc bends round.
        const float r = glm::length(glm::vec2(p));
        EXPECT_GE(r, 2.0f - 1e-4f);
        EXPECT_LE(r, 2.15f + 1e-4f);
        EXPECT_GE(p.x, -1e-4f);
        EXPECT_GE(p.y, -1e-4f);
        // The depth of 0.3 is centred on z = 0, so each vertex lies at +0.15 or -0.15.
        EXPECT_NEAR(std::abs(p.z), 0.15f, 1e-5f);
    }
    EXPECT_NEAR(arc.GetBounds().max.x, 2.15f, 1e-4f);
    EXPECT_NEAR(arc.GetBounds().max.y, 2.15f, 1e-4f);
    // Eight segments with two triangles on each of four sides make 64, and two triangles for each
    // of the two end caps bring it to 68.
    EXPECT_EQ(arc.TriangleCount(), 8 * 8 + 4);
}

TEST(MeshTest, RecalculateNormalsWeightsFacesByArea)
{
    // A big face in the XY plane and a small one in the XZ plane share vertex 0.
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, -1}, {1, 0, 0}});
    // The cross products are (0,0,100) for the first face and (0,-1,0) for the second. Their sum
    // at vertex 0 leans to Z by 100 to 1; averaging unit normals would give 1 to 1 and miss the
    // check below.
    mesh.SetIndices({0, 1, 2, 0, 3, 4});
    mesh.RecalculateNormals();
    const auto& n = mesh.Normals();
    EXPECT_NEAR(glm::length(n[0]), 1.0f, 1e-5f);
    EXPECT_GT(n[0].z, 10.0f * std::abs(n[0].y)); // the big face dominates
    EXPECT_NEAR(n[2].z, 1.0f, 1e-5f);
    EXPECT_NEAR(n[3].y, -1.0f, 1e-5f); // the small face winds towards -Y
}

TEST(MeshTest, BoundsFollowTheVertices)
{
    Mesh mesh;
    mesh.SetVertices({{-1, 2, 3}, {4, -5, 6}, {0, 0, -7}});
    // The corners are taken per axis, so neither has to be a vertex: x = -1, y = -5 and z = -7
    // come from three different ones.
    EXPECT_EQ(mesh.GetBounds().min, glm::vec3(-1, -5, -7));
    EXPECT_EQ(mesh.GetBounds().max, glm::vec3(4, 2, 6));
    const Bounds moved = mesh.GetBounds().Transformed(glm::translate(glm::mat4(1.0f), glm::vec3(1, 1, 1)));
    EXPECT_EQ(moved.min, glm::vec3(0, -4, -6));
    EXPECT_EQ(moved.max, glm::vec3(5, 3, 7));
    mesh.Clear();
    EXPECT_EQ(mesh.VertexCount(), 0);
    // An emptied mesh must report a zero size, not the inverted box a search for minimum and
    // maximum starts from.
    EXPECT_EQ(mesh.GetBounds().Size(), glm::vec3(0.0f));
}

TEST(MeshTest, IndicesOutOfRangeDropTheirTriangleWithAWarning)
{
    Mesh mesh = Triangle();
    LogCapture log;
    // Index 9 is beyond the three vertices and takes its whole triangle along, which is three
    // indices. The trailing 1, 2 form no triangle, so two more go and the warning says five.
    mesh.SetIndices({0, 1, 2, 0, 2, 9, 1, 2});
    EXPECT_EQ(mesh.Indices(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "5 indices dropped"));
}

TEST(MeshTest, CombineMovesVerticesAndTurnsNormals)
{
    const Mesh a = Triangle();
    Mesh b = Triangle();
    b.SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    const glm::mat4 shift = glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0));
    // The rightmost matrix applies first, so points are scaled and then turned. The scale of 2
    // must not lengthen the normals.
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(2.0f, 2.0f, 2.0f));
    const Mesh merged = Mesh::Combine({{&a, shift}, {&b, turn}});
    ASSERT_EQ(merged.VertexCount(), 6);
    EXPECT_EQ(merged.SubMeshCount(), 1);
    EXPECT_EQ(merged.Vertices()[1], glm::vec3(6, 0, 0));
    EXPECT_NEAR(merged.Vertices()[4].z, -2.0f, 1e-5f); // (1,0,0) scaled 2, turned about Y
    EXPECT_NEAR(merged.Normals()[3].x, 1.0f, 1e-5f);   // +Z turned to +X, still unit length
    EXPECT_EQ(merged.Indices(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_NEAR(merged.GetBounds().max.x, 6.0f, 1e-5f);

    // With false the parts stay separate submeshes, yet they share one vertex array: the second
    // part's indices are still moved up by the three vertices of the first.
    const Mesh separate = Mesh::Combine({{&a, shift}, {&b, turn}}, false);
    EXPECT_EQ(separate.SubMeshCount(), 2);
    EXPECT_EQ(separate.Indices(1), (std::vector<std::uint32_t>{3, 4, 5}));
}

TEST(MeshTest, CombineWithAMirrorKeepsFacesOutward)
{
    const Mesh a = Triangle();
    // Negating x alone turns the winding round: the moved corners give (-1,0,0) x (0,1,0) =
    // (0,0,-1). Combine has to swap the index order to bring the face back to +Z.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
    const Mesh merged = Mesh::Combine({{&a, mirror}});
    // The mirrored triangle still faces +Z, as the original did.
    EXPECT_GT(FaceNormal(merged, 0).z, 0.0f);
}

TEST(MeshLibraryTest, PrimitivesByNameAndMeshesRegisteredAtRunTime)
{
    auto cube = MeshLibrary::Find("Cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(MeshLibrary::Find("Cube"), cube);
    EXPECT_EQ(MeshLibrary::NameOf(cube), "Cube");

    auto built = std::make_shared<Mesh>(Triangle());
    // Asking for the name is enough to make an unnamed mesh findable. The library does not keep it
    // alive, so after the last outside owner lets go the same name finds nothing.
    const std::string name = MeshLibrary::NameOf(built);
    EXPECT_EQ(MeshLibrary::Find(name), built);
    built.reset();
    LogCapture log;
    EXPECT_EQ(MeshLibrary::Find(name), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Mesh not found"));
}
