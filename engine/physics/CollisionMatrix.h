#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <cstdint>

namespace engine
{

// Which layers collide with which; symmetric, every pair collides until told otherwise.
class CollisionMatrix
{
public:
    CollisionMatrix();

    // Layers outside 0..31 are refused with a log line and change nothing.
    void Set(int a, int b, bool collide);
    bool Get(int a, int b) const;
    // Bit i is set when layer i collides with `layer`.
    uint32_t Mask(int layer) const;
    void Reset();

    static bool ValidLayer(int layer) { return layer >= 0 && layer < kPhysicsLayerCount; }

private:
    std::array<uint32_t, kPhysicsLayerCount> rows_{};
};

} // namespace engine
