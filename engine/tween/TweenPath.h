#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace engine
{

enum class PathType
{
    Linear,
    CatmullRom,
};

// A path through points, walked at an even speed: progress 0..1 maps to distance along the path, so
// repeated or very close points cost no time.
class TweenPath
{
public:
    // `resolution` is the number of samples per segment of a curved path (at least 1).
    TweenPath(std::vector<glm::vec3> points, PathType type, int resolution = 10);

    // The first point at 0, the last at 1, each point passed on the way.
    glm::vec3 Evaluate(float progress) const;
    float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    const std::vector<glm::vec3>& Points() const { return points_; }

private:
    glm::vec3 Sample(int segment, float t) const;

    std::vector<glm::vec3> points_;
    PathType type_;
    int resolution_;
    // Samples along the path and the distance walked at each.
    std::vector<glm::vec3> samples_;
    std::vector<float> lengths_;
};

} // namespace engine
