#pragma once

#include "engine/render/RenderTypes.h"

namespace engine
{

class RenderTexture;
class Texture;

struct BloomSettings
{
    bool enabled = true;
    // Brightness (largest channel) from which pixels glow; the knee softens the start.
    float threshold = 0.75f;
    float softKnee = 0.5f;
    float intensity = 1.0f;
    Colour tint = Colours::White;
    // Spread of the glow in texels of the quarter-size image, and how many spreading passes there
    // are (1: the bright pass and the composite only; each more widens the glow and costs a pass).
    float radius = 1.0f;
    int iterations = 1;
};

// Glow around bright pixels: a bright pass into a quarter-size image (a soft 8 x 8 box), optional
// spreading passes, then the source plus the glow into the target.
class Bloom
{
public:
    static void Apply(const Texture* source, RenderTexture* target, const BloomSettings& settings);
    // Adds the glow onto the frame itself (no copy of the frame; the cheaper way for a camera).
    static void ApplyInPlace(RenderTexture& frame, const BloomSettings& settings);
};

} // namespace engine
