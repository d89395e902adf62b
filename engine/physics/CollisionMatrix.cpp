/*
 * Keeps one 32-bit mask per layer, where bit b of rows_[a] says that a and b collide. Set writes
 * both rows, so Get and Mask agree from either side.
 */
#include "engine/physics/CollisionMatrix.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine
{

CollisionMatrix::CollisionMatrix()
{
    Reset();
}

void CollisionMatrix::Set(int a, int b, bool collide)
{
    if (!ValidLayer(a) || !ValidLayer(b))
    {
        Log::Error(Format("Physics: layer collision ({0}, {1}) refused, layers are 0 to 31", a, b));
        return;
    }
    if (collide)
    {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    }
    else
    {
        // Set(2, 5, false) clears bit 5 in row 2 and bit 2 in row 5.
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

bool CollisionMatrix::Get(int a, int b) const
{
    if (!ValidLayer(a) || !ValidLayer(b))
    {
        return false;
    }
    return (rows_[a] >> b) & 1u;
}

uint32_t CollisionMatrix::Mask(int layer) const
{
    return ValidLayer(layer) ? rows_[layer] : 0u;
}

void CollisionMatrix::Reset()
{
    rows_.fill(kAllLayers);
}

} // namespace engine
