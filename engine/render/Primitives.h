#pragma once

#include "engine/render/Mesh.h"

namespace engine
{

// Meshes built from a few numbers. Normals point outwards; triangles wind anticlockwise seen from
// the outside.
class Primitives
{
public:
    // A square in the XY plane facing +Z, centred, side `size`.
    static Mesh Quad(float size = 1.0f);
    // A cube centred on the origin with flat faces, side `size`.
    static Mesh Cube(float size = 1.0f);
    // A UV sphere centred on the origin.
    static Mesh Sphere(float radius = 0.5f, int rings = 12, int segments = 24);
    // A cylinder along Y, centred, with caps.
    static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // A piece of a ring in the XY plane: between the two radii, from startDegrees anticlockwise over
    // sweepDegrees, `depth` thick along Z (centred on z = 0), with flat sides and end caps.
    static Mesh Arc(float innerRadius, float outerRadius, float depth, float startDegrees, float sweepDegrees,
                    int segments = 8);
};

} // namespace engine
