#pragma once

#include "engine/render/RenderTypes.h"

#include <glm/vec3.hpp>

#include <deque>

namespace engine
{

class Mesh;

struct TrailSettings
{
    float time = 0.5f; // seconds a point lives; 0 or less keeps no trail
    float startWidth = 0.2f; // at the head (newest point)
    float endWidth = 0.0f;   // at the tail
    Colour startColour = Colours::White;
    Colour endColour{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.05f;
    bool emitting = true;
};

// The ribbon behind a moving point: recent positions with their times, widths and colours from head
// to tail by age, drawn as a strip facing the camera.
class TrailRibbon
{
public:
    struct Point
    {
        glm::vec3 position{0.0f};
        double time = 0.0;
    };

    TrailSettings settings;

    // The head moved to `position` at `now`: a point is added once it is far enough from the last,
    // the newest point follows the head, and points older than settings.time are dropped.
    void Update(const glm::vec3& position, double now);
    void Clear() { points_.clear(); }
    int PointCount() const { return static_cast<int>(points_.size()); }
    const std::deque<Point>& Points() const { return points_; }

    // The strip (two vertices per point) as seen from cameraPosition; empty with fewer than 2 points.
    void BuildMesh(Mesh& out, const glm::vec3& cameraPosition, double now) const;

private:
    std::deque<Point> points_;
};

} // namespace engine
