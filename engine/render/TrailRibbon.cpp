/*
 * Keeps a queue of timed positions, newest at the front, and builds a strip from it that turns
 * towards the camera. Update expires old points and moves the head, and BuildMesh reads the queue
 * without changing it. Both need times from the same clock, since age is a plain subtraction.
 */
#include "engine/render/TrailRibbon.h"

#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

namespace engine
{

void TrailRibbon::Update(const glm::vec3& position, double now)
{
    if (settings.time <= 0.0f)
    {
        points_.clear();
        return;
    }
    // Times never increase towards the back when now does not run backwards, so checking the last
    // point is enough.
    while (!points_.empty() && now - points_.back().time > settings.time)
    {
        points_.pop_back();
    }
    // Comes after the expiry, so a trail that stops emitting still shrinks away.
    if (!settings.emitting)
    {
        return;
    }
    // The front point is the head; it is kept as a fixed point once the head has moved on far enough.
    if (points_.size() < 2)
    {
        // An empty queue gets two equal points, one fixed and one head. If one old point is left,
        // it stays as the fixed one and only a head is added.
        points_.push_front({position, now});
        if (points_.size() == 1)
        {
            points_.push_front({position, now});
        }
        return;
    }
    // Measured from the last fixed point, not from the head, which moves on every call. At 0.02
    // per call and a minimum of 0.05, the third call reaches 0.06 and fixes a point.
    const float step = glm::length(position - points_[1].position);
    if (step >= settings.minVertexDistance)
    {
        points_.front() = {position, now};
        points_.push_front({position, now});
    }
    else
    {
        points_.front() = {position, now};
    }
}

void TrailRibbon::BuildMesh(Mesh& out, const glm::vec3& cameraPosition, double now) const
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Colour> colours;
    std::vector<std::uint32_t> indices;
    if (points_.size() >= 2 && settings.time > 0.0f)
    {
        const std::size_t count = points_.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            const glm::vec3 p = points_[i].position;
            // Direction along the trail at this point, from its neighbours.
            const glm::vec3 ahead = points_[i == 0 ? 0 : i - 1].position;
            const glm::vec3 behind = points_[std::min(i + 1, count - 1)].position;
            glm::vec3 along = ahead - behind;
            // Neighbours can coincide, as the head and the fixed point do right after a point is
            // fixed; any direction will do then.
            if (glm::length(along) < 1e-6f)
            {
                along = glm::vec3(1.0f, 0.0f, 0.0f);
            }
            const glm::vec3 view = cameraPosition - p;
            // Perpendicular to both the trail and the line to the camera, so the strip shows its
            // flat side. It is zero when the camera looks straight along the trail, hence the
            // fallback.
            glm::vec3 side = glm::cross(along, view);
            const float length = glm::length(side);
            side = length > 1e-6f ? side / length : glm::vec3(0.0f, 1.0f, 0.0f);
            const float age = static_cast<float>(now - points_[i].time);
            // With time = 0.5 and an age of 0.25, t is 0.5; widths 0.2 to 0 then give 0.1, or 0.05
            // to each side.
            const float t = std::clamp(age / settings.time, 0.0f, 1.0f);
            const float width = settings.startWidth + (settings.endWidth - settings.startWidth) * t;
            const Colour colour = LerpColour(settings.startColour, settings.endColour, t);
            positions.push_back(p + side * (width * 0.5f));
            positions.push_back(p - side * (width * 0.5f));
            const glm::vec3 facing = length > 1e-6f ? glm::normalize(view) : glm::vec3(0, 0, 1);
            normals.insert(normals.end(), 2, facing);
            // Runs from 0 to 1 by point index, not by distance. The divisor is at least 1, as
            // count is at least 2.
            const float u = static_cast<float>(i) / static_cast<float>(count - 1);
            uvs.insert(uvs.end(), {{u, 1.0f}, {u, 0.0f}});
            colours.insert(colours.end(), 2, colour);
            if (i + 1 < count)
            {
                // Joins this point's pair to the next: for i = 1, a is 2 and the triangles are 2,
                // 3, 5 and 2, 5, 4. The last point starts no segment.
                const auto a = static_cast<std::uint32_t>(i * 2);
                indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
            }
        }
    }
    // Also runs with empty arrays, so a mesh used before loses its old strip.
    out.SetVertices(std::move(positions));
    out.SetNormals(std::move(normals));
    out.SetUvs(std::move(uvs));
    out.SetColours(std::move(colours));
    out.SetSubMeshCount(1);
    out.SetIndices(std::move(indices));
}

} // namespace engine
