#pragma once

namespace engine
{

class RenderTexture;
class Texture;

// Two-pass (horizontal, then vertical) Gaussian blur through "Hidden/Blur".
class GaussianBlur
{
public:
    // Blurs `source` into `target` (null: the default framebuffer). `downsample` 2 blurs at half the
    // target size, which widens the blur and quarters the cost; each iteration is one more H+V pair.
    static void Apply(const Texture* source, RenderTexture* target, float intensity = 1.0f, int iterations = 1,
                      int downsample = 1);
};

} // namespace engine
