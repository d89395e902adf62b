#pragma once

// The centre solid of a big level, valued by its face count.
enum class CenterTypeEnum : int
{
    Sphere = 0,
    Triangular = 3,
    Cube = 6,
    Octahedron = 8,
    Dodecahedron = 12,
    Icosahedron = 20,
};
