#include "engine/render/Bloom.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <algorithm>

namespace engine
{

namespace
{
// The bright pass and its spreading: a quarter-size glow image from the pool (release it after).
RenderTexture* Glow(const Texture& source, const BloomSettings& settings)
{
    static Material prefilter(Shader::Find("Hidden/BloomPrefilter"));
    static Material spread(Shader::Find("Hidden/BloomSpread"));
    // Few passes matter more than few texture reads: on a software rasteriser every pass that reads
    // the one before waits for it to finish.
    const int w = std::max(source.Width() / 4, 1);
    const int h = std::max(source.Height() / 4, 1);
    RenderTexture* bright = RenderTexture::GetTemporary(w, h);
    prefilter.SetFloat("_Threshold", settings.threshold);
    prefilter.SetFloat("_SoftKnee", std::clamp(settings.softKnee, 0.0f, 1.0f));
    Graphics::Blit(&source, bright, &prefilter, 0);
    if (settings.iterations > 1)
    {
        RenderTexture* across = RenderTexture::GetTemporary(w, h);
        spread.SetFloat("_Radius", settings.radius);
        for (int i = 1; i < settings.iterations; ++i)
        {
            Graphics::Blit(bright, across, &spread, 0);
            std::swap(bright, across);
        }
        RenderTexture::ReleaseTemporary(across);
    }
    return bright;
}

Material& Composite(const RenderTexture* glow, const BloomSettings& settings)
{
    static Material composite(Shader::Find("Hidden/BloomComposite"));
    composite.SetTexture("_BloomTex", static_cast<const Texture*>(glow));
    composite.SetFloat("_Intensity", settings.intensity);
    composite.SetFloat("_Radius", settings.radius);
    composite.SetColor("_BloomTint", settings.tint);
    return composite;
}

bool Active(const BloomSettings& settings)
{
    return settings.enabled && settings.intensity > 0.0f && Graphics::HasContext();
}
} // namespace

void Bloom::Apply(const Texture* source, RenderTexture* target, const BloomSettings& settings)
{
    if (source == nullptr || !Graphics::HasContext())
    {
        return;
    }
    if (!Active(settings))
    {
        Graphics::Blit(source, target);
        return;
    }
    RenderTexture* glow = Glow(*source, settings);
    Material& composite = Composite(glow, settings);
    Graphics::Blit(source, target, &composite, 0);
    composite.SetTexture("_BloomTex", static_cast<const Texture*>(nullptr));
    RenderTexture::ReleaseTemporary(glow);
}

void Bloom::ApplyInPlace(RenderTexture& frame, const BloomSettings& settings)
{
    if (!Active(settings))
    {
        return;
    }
    RenderTexture* glow = Glow(frame, settings);
    Material& composite = Composite(glow, settings);
    Graphics::SetRenderTarget(&frame);
    Graphics::DrawFullScreen(composite, 1);
    composite.SetTexture("_BloomTex", static_cast<const Texture*>(nullptr));
    RenderTexture::ReleaseTemporary(glow);
}

} // namespace engine
