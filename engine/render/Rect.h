/*
 * A small value type for rectangles stored as a corner and a size, with the far edges computed on
 * demand. Nothing forces the size to be positive, so code that may hold a degenerate rect should
 * ask Empty.
 */
#pragma once

#include <glm/vec2.hpp>

#include <algorithm>

namespace engine
{

// An axis-aligned rectangle: x, y is the minimum corner.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr glm::vec2 Min() const { return {x, y}; }
    constexpr glm::vec2 Max() const { return {x + width, y + height}; }
    constexpr glm::vec2 Size() const { return {width, height}; }
    constexpr glm::vec2 Centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // A negative size counts as empty too.
    constexpr bool Empty() const { return width <= 0.0f || height <= 0.0f; }
    // Half-open: the minimum edges belong to the rect and the maximum ones do not, so of two rects
    // sharing an edge just one contains a point on it.
    constexpr bool Contains(const glm::vec2& p) const { return p.x >= x && p.y >= y && p.x < XMax() && p.y < YMax(); }

    static constexpr Rect FromMinMax(const glm::vec2& min, const glm::vec2& max)
    {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    // The overlap of two rects; empty (zero size) when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b)
    {
        const float x0 = std::max(a.x, b.x);
        const float y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.XMax(), b.XMax());
        const float y1 = std::min(a.YMax(), b.YMax());
        // Without the clamp, rects that miss each other would get a negative size. Spans 0..1 and
        // 5..6 give x0 = 5, x1 = 1 and so width 0.
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine
