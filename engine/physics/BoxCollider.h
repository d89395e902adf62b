#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

class BoxCollider : public Collider
{
public:
    // Full edge lengths in local space.
    glm::vec3 size{1.0f};

    ShapeDesc Shape() const override { return ShapeDesc::Box(size * 0.5f, center); }
};

} // namespace engine
