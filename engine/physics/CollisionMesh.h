#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine
{

// Triangles for a mesh collider, in the owner's local space: every three indices make one triangle.
// Kept apart from the render mesh so physics does not depend on rendering.
struct CollisionMesh
{
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
};

} // namespace engine
