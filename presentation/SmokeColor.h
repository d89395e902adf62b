#pragma once

#include "engine/render/RenderTypes.h"

#include <vector>

// The smoke colours of one scheme: entry i tints smoke material i and smoke system i.
struct SmokeColor
{
    std::vector<engine::Colour> allcolor;
};
