#pragma once

#include "engine/render/RenderTypes.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

// An axis-aligned box.
struct Bounds
{
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Centre() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    void Encapsulate(const glm::vec3& point);
    // The box around this one after a transform.
    Bounds Transformed(const glm::mat4& matrix) const;
};

// Vertices (positions, normals, uvs, colours), triangles (or lines) in one or more submeshes and
// bounds, built at run time. Missing normals are (0, 0, 1), uvs (0, 0), colours white. The GPU copy
// is made on first draw and again after every change.
class Mesh
{
public:
    struct CombineEntry
    {
        const Mesh* mesh = nullptr;
        glm::mat4 transform{1.0f};
    };

    Mesh() = default;
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void SetVertices(std::vector<glm::vec3> positions);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUvs(std::vector<glm::vec2> uvs);
    void SetColours(std::vector<Colour> colours);
    // Indices into the vertices; ones out of range are dropped with a warning (their whole triangle).
    void SetIndices(std::vector<std::uint32_t> indices, int submesh = 0, Topology topology = Topology::Triangles);
    void SetSubMeshCount(int count);

    const std::vector<glm::vec3>& Vertices() const { return positions_; }
    const std::vector<glm::vec3>& Normals() const { return normals_; }
    const std::vector<glm::vec2>& Uvs() const { return uvs_; }
    const std::vector<Colour>& Colours() const { return colours_; }
    const std::vector<std::uint32_t>& Indices(int submesh = 0) const;
    Topology SubMeshTopology(int submesh = 0) const;
    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    int VertexCount() const { return static_cast<int>(positions_.size()); }
    // Triangles over every submesh.
    int TriangleCount() const;

    // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds_; }
    void Clear();

    // One mesh of every entry's vertices moved by its matrix (normals by the inverse transpose).
    // mergeSubMeshes: all into submesh 0; else each entry's submeshes follow the previous ones.
    static Mesh Combine(const std::vector<CombineEntry>& entries, bool mergeSubMeshes = true);

    // A mesh refilled often (particles, trails) keeps a stream buffer.
    void MarkDynamic() { dynamic_ = true; }

    // Needs a current context: the vertex array, uploaded when changed. 0 for an empty mesh.
    unsigned int VertexArray() const;
    // First index and count of a submesh in the uploaded index buffer.
    void SubMeshRange(int submesh, int& first, int& count) const;

private:
    struct SubMesh
    {
        std::vector<std::uint32_t> indices;
        Topology topology = Topology::Triangles;
    };

    void ReleaseGpu() const;
    void Upload() const;

    std::string name_;
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uvs_;
    std::vector<Colour> colours_;
    std::vector<SubMesh> subMeshes_{1};
    Bounds bounds_;
    bool dynamic_ = false;

    mutable unsigned int vertexArray_ = 0;
    mutable unsigned int vertexBuffer_ = 0;
    mutable unsigned int indexBuffer_ = 0;
    mutable std::uint32_t generation_ = 0;
    mutable bool dirty_ = true;
    mutable std::size_t vertexCapacity_ = 0;
    mutable std::size_t indexCapacity_ = 0;
};

} // namespace engine
