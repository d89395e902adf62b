#pragma once

#include "engine/render/Rect.h"

#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

enum class TextureFormat
{
    RGBA8,
    // One coverage byte per pixel, read by shaders as white with that alpha (glyph atlases).
    Alpha8,
    // One byte per pixel of a greyscale image, read by shaders as that grey, opaque: a quarter of
    // the memory of the same image in RGBA.
    Grey8,
};

enum class FilterMode
{
    Point,
    Bilinear,
};

enum class WrapMode
{
    Clamp,
    Repeat,
};

// A 2D texture. Pixels are kept on the CPU (rows bottom first, as GL samples them: v = 0 is the
// bottom of the image) and uploaded on first use, so textures can be made and read headless.
class Texture
{
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A PNG (or JPEG) file by path, cached by path; null (with an error line) when it cannot be read.
    // A greyscale file without alpha becomes a Grey8 texture.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // A resource name under the assets folder ("Image/ui/button" or "Image/ui/button.png").
    static std::shared_ptr<Texture> LoadAsset(const std::string& name);
    // Rows top first, as image files and drawing tools give them.
    static std::shared_ptr<Texture> FromImage(int width, int height, std::vector<std::uint8_t> rgbaTopFirst);
    // 1 x 1 textures shaders read when a material sets no texture.
    static Texture* White();
    static Texture* Black();
    static Texture* Grey();
    // A round dot with a soft edge, the default look of a particle.
    static Texture* SoftDot();
    static void ClearCache();

    int Width() const { return width_; }
    int Height() const { return height_; }
    glm::ivec2 Size() const { return {width_, height_}; }
    TextureFormat PixelFormat() const { return format_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Whole image, rows bottom first; `pixels` holds width * height * bytes-per-pixel bytes.
    void SetPixels(const std::vector<std::uint8_t>& pixels);
    void SetPixels(std::vector<std::uint8_t>&& pixels);
    // A block at x, y (bottom-left origin) of the CPU copy; uploaded with the next use.
    void SetPixels(int x, int y, int width, int height, const std::uint8_t* pixels);
    // The CPU copy of the pixels. An image loaded from a file lets go of it once it is on the GPU;
    // asking for it (or a new GL context) reads the file again.
    const std::vector<std::uint8_t>& Pixels() const;
    // Every pixel has full alpha (known for whole images set at once; a block written since, or a
    // render texture, counts as not opaque).
    bool Opaque() const { return opaque_; }
    // RGBA of one pixel (x, y from the bottom left); Alpha8 reads as white with that alpha, Grey8 as
    // that grey.
    glm::u8vec4 GetPixel(int x, int y) const;

    void SetFilter(FilterMode filter);
    FilterMode Filter() const { return filter_; }
    void SetWrap(WrapMode wrap);
    WrapMode Wrap() const { return wrap_; }

    // UV rect (v from the bottom) of a pixel rect given with the top-left origin of image tools.
    Rect PixelRectToUv(const Rect& topLeftPixels) const;

    // The GL texture, uploaded (or re-made for a new context) when needed. Needs a current context.
    virtual unsigned int GlHandle() const;

protected:
    void ApplySampler() const;

    int width_;
    int height_;
    TextureFormat format_;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Clamp;
    std::string name_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable unsigned int handle_ = 0;
    mutable std::uint32_t generation_ = 0;
    mutable bool dirty_ = true;
    mutable bool samplerDirty_ = true;
    bool opaque_ = false;
    // The image file the pixels came from, while they still are its pixels.
    std::string sourceFile_;
    mutable bool pixelsReleased_ = false;
    // Rows dirtyMin_ .. dirtyMax_ (exclusive) changed since the last upload.
    mutable int dirtyMin_ = 0;
    mutable int dirtyMax_ = 0;

private:
    void EnsurePixels() const;
    // After the whole CPU copy was replaced (`whole`: the new pixels covered all of it).
    void PixelsReplaced(bool whole);
};

} // namespace engine
