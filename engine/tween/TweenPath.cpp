/*
 * Flattens a path into samples with the distance walked at each, then finds positions by distance.
 * The constructor fills both lists in step, and Evaluate searches the distances and blends the two
 * samples around the match.
 */
#include "engine/tween/TweenPath.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine
{

TweenPath::TweenPath(std::vector<glm::vec3> points, PathType type, int resolution)
    : points_(std::move(points)), type_(type), resolution_(std::max(1, resolution))
{
    if (points_.empty())
    {
        return;
    }
    // A straight segment needs only its end point.
    int steps = type_ == PathType::Linear ? 1 : resolution_;
    samples_.push_back(points_.front());
    lengths_.push_back(0.0f);
    for (int segment = 0; segment + 1 < static_cast<int>(points_.size()); ++segment)
    {
        // Starts at 1 because the previous segment's last sample is this one's first.
        for (int i = 1; i <= steps; ++i)
        {
            glm::vec3 point = Sample(segment, static_cast<float>(i) / static_cast<float>(steps));
            // Must precede the push below, since samples_.back() is still the previous point here.
            lengths_.push_back(lengths_.back() + glm::distance(samples_.back(), point));
            samples_.push_back(point);
        }
    }
}

glm::vec3 TweenPath::Sample(int segment, float t) const
{
    const glm::vec3& p1 = points_[segment];
    const glm::vec3& p2 = points_[segment + 1];
    if (type_ == PathType::Linear)
    {
        return p1 + (p2 - p1) * t;
    }
    // The ends mirror their neighbour, so the curve leaves and reaches them along the path's direction.
    int last = static_cast<int>(points_.size()) - 1;
    // With p1 at 0 and p2 at 4, the mirrored p0 is -4.
    glm::vec3 p0 = segment > 0 ? points_[segment - 1] : p1 * 2.0f - p2;
    glm::vec3 p3 = segment + 2 <= last ? points_[segment + 2] : p2 * 2.0f - p1;
    float t2 = t * t;
    float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

glm::vec3 TweenPath::Evaluate(float progress) const
{
    if (samples_.empty())
    {
        return glm::vec3(0.0f);
    }
    // NaN also lands here and gives the first point.
    if (!(progress > 0.0f) || Length() <= 0.0f)
    {
        return progress >= 1.0f ? samples_.back() : samples_.front();
    }
    if (progress >= 1.0f)
    {
        return samples_.back();
    }
    float distance = progress * Length();
    // Finds the first sample strictly beyond the distance, which skips zero-length steps. With
    // lengths 0, 3, 3, 9, progress 0.5 is distance 4.5, giving index 3 and t = 1.5 / 6 = 0.25.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
    auto index = static_cast<std::size_t>(it - lengths_.begin());
    if (index >= samples_.size())
    {
        return samples_.back();
    }
    float start = lengths_[index - 1];
    float span = lengths_[index] - start;
    float t = span > 0.0f ? (distance - start) / span : 0.0f;
    return samples_[index - 1] + (samples_[index] - samples_[index - 1]) * t;
}

} // namespace engine
