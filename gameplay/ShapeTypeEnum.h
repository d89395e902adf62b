#pragma once

// Shape of a ring: round arcs, straight polygon sides, or one small solid per slot.
enum class ShapeTypeEnum : int
{
    Circle = 0,
    Polygon = 1,
    Polyhedron = 2,
};
