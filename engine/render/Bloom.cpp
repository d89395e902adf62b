/*
 * Adds a glow around the bright parts of a frame. A small bright image is made and spread by
 * passes between two pooled textures, then bound to a composite material, which is either blitted
 * into a separate target or drawn over the frame itself as a mesh of tiles. Active is tested
 * before any of this, so the materials and the mesh, which are function statics shared by all
 * calls, are first built with a graphics context present. Each path unbinds the glow before
 * releasing it.
 */
#include "engine/render/Bloom.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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
    // Integer division takes 1920 x 1080 to 480 x 270, but a side under 4 pixels to 0, hence the
    // floor of 1.
    const int h = std::max(source.Height() / 4, 1);
    RenderTexture* bright = RenderTexture::GetTemporary(w, h);
    prefilter.SetFloat("_Threshold", settings.threshold);
    prefilter.SetFloat("_SoftKnee", std::clamp(settings.softKnee, 0.0f, 1.0f));
    Graphics::Blit(&source, bright, &prefilter, 0);
    // The bright pass counts as the first iteration: 1 or less skips spreading and the second
    // texture, 4 runs three spread passes.
    if (settings.iterations > 1)
    {
        RenderTexture* across = RenderTexture::GetTemporary(w, h);
        spread.SetFloat("_Radius", settings.radius);
        for (int i = 1; i < settings.iterations; ++i)
        {
            Graphics::Blit(bright, across, &spread, 0);
            // After the swap `bright` names the newest image, so whether the pass count is odd or
            // even, the right one is returned and the other released.
            std::swap(bright, across);
        }
        RenderTexture::ReleaseTemporary(across);
    }
    return bright;
}

// Returns the one shared material, so its values last only until the next call, and the caller
// must clear the glow texture when done.
Material& Composite(const RenderTexture* glow, const BloomSettings& settings)
{
    static Material composite(Shader::Find("Hidden/BloomComposite"));
    composite.SetTexture("_BloomTex", static_cast<const Texture*>(glow));
    composite.SetFloat("_Intensity", settings.intensity);
    composite.SetFloat("_Radius", settings.radius);
    composite.SetColor("_BloomTint", settings.tint);
    return composite;
}

// The composite's tiles: 32 x 32 pixels of the frame (8 x 8 glow texels), four corners each, so a
// tile can fold away on its own. Remade when the frame size changes.
const Mesh& BloomTiles(glm::ivec2 frame)
{
    static Mesh mesh;
    static glm::ivec2 madeFor{0, 0};
    if (madeFor == frame)
    {
        return mesh;
    }
    madeFor = frame;
    constexpr int tileSize = 32;
    // Rounds up so that a partial tile covers the edge: 1920 x 1080 gives 60 columns and 34 rows,
    // the last row only 24 pixels high.
    const int columns = std::max((frame.x + tileSize - 1) / tileSize, 1);
    const int rows = std::max((frame.y + tileSize - 1) / tileSize, 1);
    std::vector<glm::vec3> corners;
    std::vector<glm::vec2> uvs;
    std::vector<Colour> rects;
    std::vector<std::uint32_t> indices;
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            const glm::vec2 low{static_cast<float>(column * tileSize) / static_cast<float>(frame.x),
                                static_cast<float>(row * tileSize) / static_cast<float>(frame.y)};
            // The clamp trims edge tiles to the frame: row 34 of 1080 lines would end at 1088 /
            // 1080, just over 1.
            const glm::vec2 high = glm::min(glm::vec2{static_cast<float>((column + 1) * tileSize) / static_cast<float>(frame.x),
                                                      static_cast<float>((row + 1) * tileSize) / static_cast<float>(frame.y)},
                                            glm::vec2(1.0f));
            const auto first = static_cast<std::uint32_t>(corners.size());
            for (const glm::vec2 corner : {low, glm::vec2{high.x, low.y}, high, glm::vec2{low.x, high.y}})
            {
                corners.emplace_back(corner, 0.0f);
                uvs.push_back(corner);
                // The colour slot carries the tile's rectangle, the same on all four corners, so
                // each vertex knows the extent of its whole tile. Neighbouring tiles therefore
                // cannot share vertices.
                rects.emplace_back(low.x, low.y, high.x, high.y);
            }
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    mesh.SetVertices(std::move(corners));
    mesh.SetUvs(std::move(uvs));
    mesh.SetColours(std::move(rects));
    mesh.SetIndices(std::move(indices));
    return mesh;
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
    // The target still needs the picture when bloom is off, so the source is copied plainly.
    if (!Active(settings))
    {
        Graphics::Blit(source, target);
        return;
    }
    RenderTexture* glow = Glow(*source, settings);
    Material& composite = Composite(glow, settings);
    Graphics::Blit(source, target, &composite, 0);
    // The static material outlives the pooled texture, so it must let go before the texture can be
    // handed to another user.
    composite.SetTexture("_BloomTex", static_cast<const Texture*>(nullptr));
    RenderTexture::ReleaseTemporary(glow);
}

void Bloom::ApplyInPlace(RenderTexture& frame, const BloomSettings& settings)
{
    // The frame already holds the finished picture, so no copy is needed here.
    if (!Active(settings))
    {
        return;
    }
    RenderTexture* glow = Glow(frame, settings);
    Material& composite = Composite(glow, settings);
    Graphics::SetRenderTarget(&frame);
    // The frame is the target here and is not passed as an input, unlike the blit in Apply, and a
    // different pass of the material is used.
    Graphics::DrawMesh(BloomTiles(frame.Size()), glm::mat4(1.0f), composite, 0, 2);
    composite.SetTexture("_BloomTex", static_cast<const Texture*>(nullptr));
    RenderTexture::ReleaseTemporary(glow);
}

} // namespace engine
