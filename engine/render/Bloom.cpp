#include "engine/render/Bloom.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <algorithm>

namespace engine
{

void Bloom::Apply(const Texture* source, RenderTexture* target, const BloomSettings& settings)
{
    if (source == nullptr || !Graphics::HasContext())
    {
        return;
    }
    if (!settings.enabled || settings.intensity <= 0.0f)
    {
        Graphics::Blit(source, target);
        return;
    }
    static Material prefilter(Shader::Find("Hidden/BloomPrefilter"));
    static Material blur(Shader::Find("Hidden/Blur"));
    static Material composite(Shader::Find("Hidden/BloomComposite"));

    const int w = std::max(source->Width() / 2, 1);
    const int h = std::max(source->Height() / 2, 1);
    RenderTexture* bright = RenderTexture::GetTemporary(w, h);
    RenderTexture* across = RenderTexture::GetTemporary(w, h);

    prefilter.SetFloat("_Threshold", settings.threshold);
    prefilter.SetFloat("_SoftKnee", std::clamp(settings.softKnee, 0.0f, 1.0f));
    Graphics::Blit(source, bright, &prefilter, 0);
    blur.SetFloat("_BlurIntensity", settings.radius);
    for (int i = 0; i < std::max(settings.iterations, 1); ++i)
    {
        Graphics::Blit(bright, across, &blur, 0);
        Graphics::Blit(across, bright, &blur, 1);
    }

    composite.SetTexture("_BloomTex", static_cast<const Texture*>(bright));
    composite.SetFloat("_Intensity", settings.intensity);
    composite.SetColor("_BloomTint", settings.tint);
    Graphics::Blit(source, target, &composite, 0);
    composite.SetTexture("_BloomTex", static_cast<const Texture*>(nullptr));

    RenderTexture::ReleaseTemporary(bright);
    RenderTexture::ReleaseTemporary(across);
}

} // namespace engine
