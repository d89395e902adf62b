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
    // Blur step in texels of the half-size image, and how many blur pairs widen the glow.
    float radius = 1.25f;
    int iterations = 2;
};

// Glow around bright pixels: a bright pass at half size, a Gaussian blur, then the source plus the
// glow into the target.
class Bloom
{
public:
    static void Apply(const Texture* source, RenderTexture* target, const BloomSettings& settings);
};

} // namespace engine
