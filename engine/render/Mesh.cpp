/*
 * Keeps mesh data on the CPU (vertex arrays, index lists by submesh, a bounding box) and copies it
 * to OpenGL buffers on demand. Methods that change geometry edit the arrays and set dirty_;
 * VertexArray creates the GL objects if needed and runs Upload while dirty_ is set. SubMeshRange
 * then tells which part of the joined index buffer belongs to a submesh. SetIndices checks against
 * the vertices present at that moment, so vertices go in first. At least one submesh exists at all
 * times.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"

#include <epoxy/gl.h>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine
{
namespace
{
// Interleaved vertex as the shaders' attribute locations 0..3 read it.
struct GpuVertex
{
    // 36 bytes without padding: offsets 0, 12, 24 and 32. VertexArray describes this layout to GL
    // and Upload fills it by memcpy, so a changed field needs both updated.
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t colour[4];
};

// Clamps to 0..1, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, which
// the cast cuts to 255. Without the clamp, larger values would not fit the byte.
std::uint8_t ToByte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

void Bounds::Encapsulate(const glm::vec3& point)
{
    min = glm::min(min, point);
    max = glm::max(max, point);
}

// Moves the centre by the full matrix, then sums the absolute matrix columns scaled by the half
// sizes, which spares transforming eight corners. Half sizes (1, 2, 3) turned 90 degrees about z
// become (2, 1, 3). The bottom row is ignored, so the matrix must be affine.
Bounds Bounds::Transformed(const glm::mat4& matrix) const
{
    const glm::vec3 centre = glm::vec3(matrix * glm::vec4(Centre(), 1.0f));
    const glm::vec3 extents = Extents();
    glm::vec3 half(0.0f);
    for (int axis = 0; axis < 3; ++axis)
    {
        const glm::vec3 column = glm::vec3(matrix[axis]);
        half += glm::abs(column) * extents[axis];
    }
    return {centre - half, centre + half};
}

// The GPU fields keep their defaults (handles 0, dirty_ true), so the copy makes its own GL
// objects; sharing them would have two destructors delete the same ones. Declaring this copy also
// suppresses the implicit move, so moving a Mesh copies it.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_), positions_(other.positions_), normals_(other.normals_), uvs_(other.uvs_),
      colours_(other.colours_), subMeshes_(other.subMeshes_), bounds_(other.bounds_), dynamic_(other.dynamic_)
{
}

// Keeps this mesh's own GL objects and only marks them stale, so the next VertexArray refills them
// with the new data.
Mesh& Mesh::operator=(const Mesh& other)
{
    if (this != &other)
    {
        name_ = other.name_;
        positions_ = other.positions_;
        normals_ = other.normals_;
        uvs_ = other.uvs_;
        colours_ = other.colours_;
        subMeshes_ = other.subMeshes_;
        bounds_ = other.bounds_;
        dynamic_ = other.dynamic_;
        dirty_ = true;
    }
    return *this;
}

Mesh::~Mesh()
{
    ReleaseGpu();
}

// Const because the GL handles are a mutable cache. The capacities are zeroed with the buffers
// they measure, so a later upload allocates afresh.
void Mesh::ReleaseGpu() const
{
    Graphics::DeleteVertexArray(generation_, vertexArray_);
    Graphics::DeleteBuffers(generation_, {vertexBuffer_, indexBuffer_});
    vertexArray_ = 0;
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    vertexCapacity_ = 0;
    indexCapacity_ = 0;
}

// Bounds follow the positions at once. Stored indices are not checked again, so set them anew
// after shrinking the vertex list.
void Mesh::SetVertices(std::vector<glm::vec3> positions)
{
    positions_ = std::move(positions);
    RecalculateBounds();
    dirty_ = true;
}

void Mesh::SetNormals(std::vector<glm::vec3> normals)
{
    normals_ = std::move(normals);
    dirty_ = true;
}

void Mesh::SetUvs(std::vector<glm::vec2> uvs)
{
    uvs_ = std::move(uvs);
    dirty_ = true;
}

void Mesh::SetColours(std::vector<Colour> colours)
{
    colours_ = std::move(colours);
    dirty_ = true;
}

// Growing adds empty triangle submeshes, shrinking drops the last ones with their indices, and a
// count of 0 or less becomes 1.
void Mesh::SetSubMeshCount(int count)
{
    subMeshes_.resize(static_cast<std::size_t>(std::max(count, 1)));
    dirty_ = true;
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices, int submesh, Topology topology)
{
    if (submesh < 0)
    {
        Log::Warning(Format("Mesh {0}: submesh {1} refused", name_, submesh));
        return;
    }
    if (submesh >= SubMeshCount())
    {
        SetSubMeshCount(submesh + 1);
    }
    // Cut the list to whole primitives. Seven triangle indices give whole = 6; if the second
    // triangle then holds a bad index, dropped goes from 1 to 4 and three indices are kept.
    const std::size_t corners = topology == Topology::Lines ? 2 : 3;
    const std::size_t whole = indices.size() - indices.size() % corners;
    const std::size_t vertexCount = positions_.size();
    // Meshes built by the game are whole and keep their own vector; only a faulty one is copied.
    if (whole != indices.size() ||
        !std::all_of(indices.begin(), indices.end(), [vertexCount](std::uint32_t index) { return index < vertexCount; }))
    {
        std::vector<std::uint32_t> kept;
        kept.reserve(whole);
        std::size_t dropped = indices.size() - whole;
        for (std::size_t i = 0; i < whole; i += corners)
        {
            const auto first = indices.begin() + static_cast<std::ptrdiff_t>(i);
            const auto last = first + static_cast<std::ptrdiff_t>(corners);
            if (std::all_of(first, last, [vertexCount](std::uint32_t index) { return index < vertexCount; }))
            {
                kept.insert(kept.end(), first, last);
            }
            else
            {
                dropped += corners;
            }
        }
        Log::Warning(Format("Mesh {0}: {1} indices dropped (out of range or an incomplete primitive)", name_, dropped));
        indices = std::move(kept);
    }
    SubMesh& target = subMeshes_[static_cast<std::size_t>(submesh)];
    target.indices = std::move(indices);
    target.topology = topology;
    dirty_ = true;
}

const std::vector<std::uint32_t>& Mesh::Indices(int submesh) const
{
    static const std::vector<std::uint32_t> none;
    if (submesh < 0 || submesh >= SubMeshCount())
    {
        return none;
    }
    return subMeshes_[static_cast<std::size_t>(submesh)].indices;
}

Topology Mesh::SubMeshTopology(int submesh) const
{
    if (submesh < 0 || submesh >= SubMeshCount())
    {
        return Topology::Triangles;
    }
    return subMeshes_[static_cast<std::size_t>(submesh)].topology;
}

int Mesh::TriangleCount() const
{
    std::size_t count = 0;
    for (const SubMesh& sub : subMeshes_)
    {
        if (sub.topology == Topology::Triangles)
        {
            count += sub.indices.size() / 3;
        }
    }
    return static_cast<int>(count);
}

// Adds each triangle's cross product to its three corners, then normalises the sums. Positions are
// read by index with no check here, which relies on SetIndices having filtered against the current
// vertices.
void Mesh::RecalculateNormals()
{
    std::vector<glm::vec3> normals(positions_.size(), glm::vec3(0.0f));
    for (const SubMesh& sub : subMeshes_)
    {
        if (sub.topology != Topology::Triangles)
        {
            continue;
        }
        for (std::size_t i = 0; i + 2 < sub.indices.size(); i += 3)
        {
            const std::uint32_t a = sub.indices[i];
            const std::uint32_t b = sub.indices[i + 1];
            const std::uint32_t c = sub.indices[i + 2];
            // The cross product's length is twice the area, which weights the sum.
            const glm::vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
    }
    for (glm::vec3& n : normals)
    {
        const float length = glm::length(n);
        // A vertex used by no triangle, or only by ones without area, has a sum of zero; dividing
        // would give NaN, so it gets the default normal.
        n = length > 1e-12f ? n / length : glm::vec3(0.0f, 0.0f, 1.0f);
    }
    normals_ = std::move(normals);
    dirty_ = true;
}

void Mesh::RecalculateBounds()
{
    if (positions_.empty())
    {
        bounds_ = {};
        return;
    }
    // Start from a real point: for x values 5 to 7, starting from the default box would give 0 to
    // 7.
    bounds_ = {positions_.front(), positions_.front()};
    for (const glm::vec3& p : positions_)
    {
        bounds_.Encapsulate(p);
    }
}

void Mesh::Clear()
{
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    colours_.clear();
    subMeshes_.assign(1, SubMesh{});
    bounds_ = {};
    dirty_ = true;
}

// Fills in defaults for missing attributes, so the result's four vertex arrays have equal length.
// Null entries are skipped.
Mesh Mesh::Combine(const std::vector<CombineEntry>& entries, bool mergeSubMeshes)
{
    Mesh result;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Colour> colours;
    std::vector<SubMesh> subMeshes;
    if (mergeSubMeshes)
    {
        subMeshes.resize(1);
    }
    for (const CombineEntry& entry : entries)
    {
        if (entry.mesh == nullptr)
        {
            continue;
        }
        const Mesh& mesh = *entry.mesh;
        // Read before this entry's vertices are appended: after a first mesh of 8 vertices, base
        // is 8 and index 0 of the next becomes 8.
        const auto base = static_cast<std::uint32_t>(positions.size());
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(entry.transform)));
        const std::size_t count = mesh.positions_.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            positions.push_back(glm::vec3(entry.transform * glm::vec4(mesh.positions_[i], 1.0f)));
            const glm::vec3 n = i < mesh.normals_.size() ? mesh.normals_[i] : glm::vec3(0.0f, 0.0f, 1.0f);
            const glm::vec3 moved = normalMatrix * n;
            const float length = glm::length(moved);
            normals.push_back(length > 1e-12f ? moved / length : n);
            uvs.push_back(i < mesh.uvs_.size() ? mesh.uvs_[i] : glm::vec2(0.0f));
            colours.push_back(i < mesh.colours_.size() ? mesh.colours_[i] : Colours::White);
        }
        // A mirroring matrix turns the winding over; swap two corners so the faces stay outward.
        const bool mirrored = glm::determinant(glm::mat3(entry.transform)) < 0.0f;
        for (int s = 0; s < mesh.SubMeshCount(); ++s)
        {
            const SubMesh& sub = mesh.subMeshes_[static_cast<std::size_t>(s)];
            if (!mergeSubMeshes)
            {
                subMeshes.push_back({{}, sub.topology});
            }
            SubMesh& target = subMeshes.back();
            // When merging, indices before start belong to earlier submeshes, and the swap below
            // must leave them alone. A mirrored triangle 0, 1, 2 becomes 0, 2, 1.
            const std::size_t start = target.indices.size();
            for (std::uint32_t index : sub.indices)
            {
                target.indices.push_back(index + base);
            }
            if (mirrored && sub.topology == Topology::Triangles)
            {
                for (std::size_t i = start; i + 2 < target.indices.size(); i += 3)
                {
                    std::swap(target.indices[i + 1], target.indices[i + 2]);
                }
            }
        }
    }
    result.positions_ = std::move(positions);
    result.normals_ = std::move(normals);
    result.uvs_ = std::move(uvs);
    result.colours_ = std::move(colours);
    if (subMeshes.empty())
    {
        subMeshes.resize(1);
    }
    result.subMeshes_ = std::move(subMeshes);
    result.RecalculateBounds();
    return result;
}

// Sums the sizes of the submeshes before the wanted one, in the order Upload joins them. With
// sizes 6, 3 and 12, submesh 2 has first 9 and count 12. A submesh that does not exist gets count
// 0.
void Mesh::SubMeshRange(int submesh, int& first, int& count) const
{
    first = 0;
    count = 0;
    for (int s = 0; s < SubMeshCount(); ++s)
    {
        const int size = static_cast<int>(subMeshes_[static_cast<std::size_t>(s)].indices.size());
        if (s == submesh)
        {
            count = size;
            return;
        }
        first += size;
    }
}

// Packs the vertex arrays into one interleaved buffer and joins the submesh indices into another.
// Expects VertexArray to have made the GL objects in the current context.
void Mesh::Upload() const
{
    std::vector<GpuVertex> vertices(positions_.size());
    for (std::size_t i = 0; i < positions_.size(); ++i)
    {
        GpuVertex& v = vertices[i];
        std::memcpy(v.position, &positions_[i], sizeof v.position);
        const glm::vec3 n = i < normals_.size() ? normals_[i] : glm::vec3(0.0f, 0.0f, 1.0f);
        std::memcpy(v.normal, &n, sizeof v.normal);
        const glm::vec2 uv = i < uvs_.size() ? uvs_[i] : glm::vec2(0.0f);
        std::memcpy(v.uv, &uv, sizeof v.uv);
        const Colour c = i < colours_.size() ? colours_[i] : Colours::White;
        for (int k = 0; k < 4; ++k)
        {
            v.colour[k] = ToByte(c[k]);
        }
    }
    std::vector<std::uint32_t> indices;
    for (const SubMesh& sub : subMeshes_)
    {
        indices.insert(indices.end(), sub.indices.begin(), sub.indices.end());
    }

    const GLenum usage = dynamic_ ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Bound first because the element buffer binding belongs to the vertex array; otherwise the
    // bind below would change whichever array was bound before.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const std::size_t vertexBytes = vertices.size() * sizeof(GpuVertex);
    // Static meshes reallocate on each upload. Dynamic ones do so only to grow: with a capacity of
    // 1000 bytes, 600 new bytes reuse that size and the capacity stays 1000.
    if (vertexBytes > vertexCapacity_ || !dynamic_)
    {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices.data(), usage);
        vertexCapacity_ = vertexBytes;
    }
    else
    {
        // Orphan the old storage so the driver need not wait for draws still reading it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, usage);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const std::size_t indexBytes = indices.size() * sizeof(std::uint32_t);
    if (indexBytes > indexCapacity_ || !dynamic_)
    {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices.data(), usage);
        indexCapacity_ = indexBytes;
    }
    else
    {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr, usage);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices.data());
    }
    dirty_ = false;
}

// The array ends up bound only when something was created or uploaded, so callers must bind the
// result themselves.
unsigned int Mesh::VertexArray() const
{
    // No GL call may run without a context. dirty_ is left alone, so pending changes are uploaded
    // on a later call.
    if (!Graphics::HasContext() || positions_.empty())
    {
        return 0;
    }
    if (vertexArray_ == 0 || generation_ != Graphics::ContextGeneration())
    {
        vertexArray_ = 0; // objects of an older context are gone with it
        vertexBuffer_ = 0;
        indexBuffer_ = 0;
        vertexCapacity_ = 0;
        indexCapacity_ = 0;
        GLuint ids[2] = {0, 0};
        GLuint array = 0;
        glGenVertexArrays(1, &array);
        glGenBuffers(2, ids);
        vertexArray_ = array;
        vertexBuffer_ = ids[0];
        indexBuffer_ = ids[1];
        generation_ = Graphics::ContextGeneration();
        // Attribute pointers record the buffer bound to GL_ARRAY_BUFFER at the time of the call,
        // so the binds come before the set-up.
        glBindVertexArray(vertexArray_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, colour)));
        // The new buffers are empty, so upload even if the data has not changed.
        dirty_ = true;
    }
    if (dirty_)
    {
        Upload();
    }
    return vertexArray_;
}

} // namespace engine
