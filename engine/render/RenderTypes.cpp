/*
 * Blends two colours linearly; a t of 1.5 counts as 1 and gives `to`.
 */
#include "engine/render/RenderTypes.h"

#include <algorithm>

namespace engine
{

Colour LerpColour(const Colour& from, const Colour& to, float t)
{
    const float k = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * k;
}

} // namespace engine
