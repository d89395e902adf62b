#pragma once

#include <glm/vec3.hpp>

namespace engine
{
class RectTransform;
class Transform;
} // namespace engine

// Where an interface object sits, seen from another element: its world position as a screen point of
// the interface camera, then as a local point of the element's rect (z 0). Flights between panels
// use it, since their objects live under different parents.
class InterfacePoint
{
public:
    static glm::vec3 LocalPointOf(const engine::Transform& source, const engine::RectTransform& space);
};
