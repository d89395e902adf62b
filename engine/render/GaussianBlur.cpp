/*
 * Blurs a texture by drawing it back and forth between two temporary targets, then copies the
 * result to the target at its full size.
 */
#include "engine/render/GaussianBlur.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <algorithm>

namespace engine
{

void GaussianBlur::Apply(const Texture* source, RenderTexture* target, float intensity, int iterations, int downsample)
{
    if (source == nullptr || !Graphics::HasContext())
    {
        return;
    }
    static Material blur(Shader::Find("Hidden/Blur"));
    blur.SetFloat("_BlurIntensity", intensity);
    const glm::ivec2 size = target != nullptr ? target->Size() : Graphics::ScreenSize();
    // Values below 1 count as 1; a 1920 x 1080 target with 2 blurs at 960 x 540.
    const int factor = std::max(downsample, 1);
    const int w = std::max(size.x / factor, 1);
    const int h = std::max(size.y / factor, 1);
    RenderTexture* a = RenderTexture::GetTemporary(w, h);
    RenderTexture* b = RenderTexture::GetTemporary(w, h);
    // The first round reads the source and later ones read b, so no draw reads the texture it
    // writes.
    const Texture* input = source;
    for (int i = 0; i < std::max(iterations, 1); ++i)
    {
        Graphics::Blit(input, a, &blur, 0);
        Graphics::Blit(a, b, &blur, 1);
        input = b;
    }
    Graphics::Blit(b, target);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
}

} // namespace engine
