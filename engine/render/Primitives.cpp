/*
 * Generates simple solids as indexed triangle lists. Each shape method works out its corner
 * positions, feeds them to a local Builder and ends by turning that Builder into a named Mesh. A
 * vertex is shared between triangles only where position, normal and UV all agree, so flat faces
 * keep hard edges while curved walls, whose normals follow the radius, shade smoothly. Corner
 * order decides which side of a triangle is the front, so it has to change together with the
 * normal.
 */
#include "engine/render/Primitives.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Collects vertices and triangles; faces get their own vertices so edges stay sharp.
struct Builder
{
    // Three parallel arrays: entry i of each describes vertex i, so they must grow together, which
    // adding through Vertex ensures.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    // Returns the index of the new vertex. No equal vertex is looked for, so the same values
    // passed twice make two vertices.
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv)
    {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    // a, b, c, d anticlockwise seen from where n points.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& n)
    {
        const std::uint32_t i0 = Vertex(a, n, {0, 0});
        const std::uint32_t i1 = Vertex(b, n, {1, 0});
        const std::uint32_t i2 = Vertex(c, n, {1, 1});
        const std::uint32_t i3 = Vertex(d, n, {0, 1});
        // Splits the quad along the a-c diagonal; both triangles keep the turn of a, b, c, d and
        // so face the same way.
        indices.insert(indices.end(), {i0, i1, i2, i0, i2, i3});
    }
    // Gives the arrays up for moving, so the Builder must be treated as spent afterwards.
    Mesh Build(const char* name)
    {
        Mesh mesh;
        mesh.SetName(name);
        mesh.SetVertices(std::move(positions));
        mesh.SetNormals(std::move(normals));
        mesh.SetUvs(std::move(uvs));
        mesh.SetIndices(std::move(indices));
        return mesh;
    }
};
} // namespace

Mesh Primitives::Quad(float size)
{
    const float h = size * 0.5f;
    Builder b;
    b.Quad({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, 1});
    return b.Build("Quad");
}

Mesh Primitives::Cube(float size)
{
    const float h = size * 0.5f;
    Builder b;
    // Corners 0 to 3 go round the back face and 4 to 7 repeat them at z = +h, so corner i + 4 lies
    // straight in front of corner i. The six quads turn these 8 positions into 24 vertices and 36
    // indices.
    const glm::vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                            {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    b.Quad(p[4], p[5], p[6], p[7], {0, 0, 1});  // front (+Z)
    b.Quad(p[1], p[0], p[3], p[2], {0, 0, -1}); // back
    b.Quad(p[5], p[1], p[2], p[6], {1, 0, 0});  // right
    b.Quad(p[0], p[4], p[7], p[3], {-1, 0, 0}); // left
    b.Quad(p[7], p[6], p[2], p[3], {0, 1, 0});  // top
    b.Quad(p[0], p[1], p[5], p[4], {0, -1, 0}); // bottom
    return b.Build("Cube");
}

// Lays out a grid of vertices from the bottom pole upwards, then joins neighbouring rows. With 12
// rings and 24 segments that is 13 * 25 = 325 vertices and 528 triangles: 10 full rings of 48 and
// two pole rings of 24.
Mesh Primitives::Sphere(float radius, int rings, int segments)
{
    // Fewer rings or segments than this would enclose no volume, and zero would divide by zero
    // below.
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    Builder b;
    for (int r = 0; r <= rings; ++r)
    {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = v * glm::pi<float>();
        // The last column repeats the positions of the first with u = 1 instead of 0, so the
        // texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s)
        {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float azimuth = u * glm::two_pi<float>();
            // On a unit sphere the position is also the normal. The minus on the cosine puts v = 0
            // at the bottom; the minus on z makes the azimuth run anticlockwise seen from above,
            // which the index order below relies on.
            const glm::vec3 n(std::sin(polar) * std::cos(azimuth), -std::cos(polar), -std::sin(polar) * std::sin(azimuth));
            b.Vertex(n * radius, n, {u, v});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
    {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
        {
            // Seen from outside, a is the lower left corner of the cell and c the one above it.
            // With 24 segments a row is 25 wide, so r = 1, s = 2 gives a = 27 and c = 52.
            const std::uint32_t a = r * row + s;
            const std::uint32_t c = a + row;
            // At the poles one corner pair meets in a point: only one triangle of the quad has area.
            if (r > 0)
            {
                b.indices.insert(b.indices.end(), {a, a + 1, c + 1});
            }
            if (r + 1 < static_cast<std::uint32_t>(rings))
            {
                b.indices.insert(b.indices.end(), {a, c + 1, c});
            }
        }
    }
    return b.Build("Sphere");
}

// Each segment adds a side quad and one triangle per cap: 10 vertices and 12 indices. Rim points
// are stored separately for side and caps, because the side needs radial normals and the caps
// vertical ones.
Mesh Primitives::Cylinder(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    Builder b;
    for (int s = 0; s < segments; ++s)
    {
        const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
        const glm::vec3 d0(std::cos(a0), 0, -std::sin(a0));
        const glm::vec3 d1(std::cos(a1), 0, -std::sin(a1));
        const std::uint32_t i0 = b.Vertex(d0 * radius + glm::vec3(0, -h, 0), d0, {0, 0});
        const std::uint32_t i1 = b.Vertex(d1 * radius + glm::vec3(0, -h, 0), d1, {1, 0});
        const std::uint32_t i2 = b.Vertex(d1 * radius + glm::vec3(0, h, 0), d1, {1, 1});
        const std::uint32_t i3 = b.Vertex(d0 * radius + glm::vec3(0, h, 0), d0, {0, 1});
        b.indices.insert(b.indices.end(), {i0, i1, i2, i0, i2, i3});
        const std::uint32_t top = b.Vertex({0, h, 0}, {0, 1, 0}, {0.5f, 0.5f});
        const std::uint32_t t0 = b.Vertex(d0 * radius + glm::vec3(0, h, 0), {0, 1, 0}, {0, 0});
        const std::uint32_t t1 = b.Vertex(d1 * radius + glm::vec3(0, h, 0), {0, 1, 0}, {1, 0});
        b.indices.insert(b.indices.end(), {top, t0, t1});
        const std::uint32_t bottom = b.Vertex({0, -h, 0}, {0, -1, 0}, {0.5f, 0.5f});
        const std::uint32_t b0 = b.Vertex(d0 * radius + glm::vec3(0, -h, 0), {0, -1, 0}, {0, 0});
        const std::uint32_t b1 = b.Vertex(d1 * radius + glm::vec3(0, -h, 0), {0, -1, 0}, {1, 0});
        // b1 comes before b0, the reverse of the top cap, because this face is seen from below.
        b.indices.insert(b.indices.end(), {bottom, b1, b0});
    }
    return b.Build("Cylinder");
}

// The corner orders and cap normals rely on a positive sweep, with d1 anticlockwise of d0 seen
// from +Z, and on outerRadius being the larger radius.
Mesh Primitives::Arc(float innerRadius, float outerRadius, float depth, float startDegrees, float sweepDegrees,
                     int segments)
{
    segments = std::max(segments, 1);
    const float front = depth * 0.5f;
    const float back = -depth * 0.5f;
    const float start = glm::radians(startDegrees);
    const float sweep = glm::radians(sweepDegrees);
    // Unit direction at step s, where s runs from 0 to segments inclusive. A start of 0, a sweep
    // of 90 and 3 segments put step 1 at 30 degrees.
    auto direction = [&](int s) {
        const float a = start + sweep * static_cast<float>(s) / static_cast<float>(segments);
        return glm::vec3(std::cos(a), std::sin(a), 0.0f);
    };
    Builder b;
    for (int s = 0; s < segments; ++s)
    {
        const glm::vec3 d0 = direction(s);
        const glm::vec3 d1 = direction(s + 1);
        const glm::vec3 z0(0, 0, back);
        const glm::vec3 z1(0, 0, front);
        // Front and back faces.
        b.Quad(d0 * innerRadius + z1, d0 * outerRadius + z1, d1 * outerRadius + z1, d1 * innerRadius + z1, {0, 0, 1});
        b.Quad(d0 * outerRadius + z0, d0 * innerRadius + z0, d1 * innerRadius + z0, d1 * outerRadius + z0, {0, 0, -1});
        // Outer and inner walls, smooth along the curve.
        const std::uint32_t o0 = b.Vertex(d0 * outerRadius + z0, d0, {0, 0});
        const std::uint32_t o1 = b.Vertex(d1 * outerRadius + z0, d1, {1, 0});
        const std::uint32_t o2 = b.Vertex(d1 * outerRadius + z1, d1, {1, 1});
        const std::uint32_t o3 = b.Vertex(d0 * outerRadius + z1, d0, {0, 1});
        b.indices.insert(b.indices.end(), {o0, o1, o2, o0, o2, o3});
        // The inner wall is seen from the hollow side, so its normals point at the axis and its
        // corners start from the front edge instead of the back.
        const std::uint32_t n0 = b.Vertex(d0 * innerRadius + z1, -d0, {0, 1});
        const std::uint32_t n1 = b.Vertex(d1 * innerRadius + z1, -d1, {1, 1});
        const std::uint32_t n2 = b.Vertex(d1 * innerRadius + z0, -d1, {1, 0});
        const std::uint32_t n3 = b.Vertex(d0 * innerRadius + z0, -d0, {0, 0});
        b.indices.insert(b.indices.end(), {n0, n1, n2, n0, n2, n3});
    }
    // End caps face away from the sweep.
    const glm::vec3 s0 = direction(0);
    // Z crossed with the radius points towards increasing angle, and the start cap faces the other
    // way: at 0 degrees the cross product is +Y and the cap normal -Y.
    const glm::vec3 capStart = glm::normalize(glm::cross(glm::vec3(0, 0, 1), s0)) * -1.0f;
    b.Quad(s0 * outerRadius + glm::vec3(0, 0, back), s0 * outerRadius + glm::vec3(0, 0, front),
           s0 * innerRadius + glm::vec3(0, 0, front), s0 * innerRadius + glm::vec3(0, 0, back), capStart);
    const glm::vec3 s1 = direction(segments);
    const glm::vec3 capEnd = glm::normalize(glm::cross(glm::vec3(0, 0, 1), s1));
    b.Quad(s1 * innerRadius + glm::vec3(0, 0, back), s1 * innerRadius + glm::vec3(0, 0, front),
           s1 * outerRadius + glm::vec3(0, 0, front), s1 * outerRadius + glm::vec3(0, 0, back), capEnd);
    return b.Build("Arc");
}

} // namespace engine
