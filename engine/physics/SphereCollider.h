#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

// A sphere; a non-uniform object scale uses its largest axis.
class SphereCollider : public Collider
{
public:
    float radius = 0.5f;

    ShapeDesc Shape() const override { return ShapeDesc::Sphere(radius, center); }
};

} // namespace engine
