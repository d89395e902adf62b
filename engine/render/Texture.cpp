/*
 * Keeps an image as a CPU byte array with the bottom row first, and turns it into a GL texture the
 * first time a handle is asked for. Loading, flipping and pixel writes touch only the CPU copy and
 * mark a range of rows as dirty; the next GlHandle call sends those rows to the GPU. An image that
 * still matches its file drops its CPU copy after the upload, and EnsurePixels reads the file
 * again when the bytes are needed. Code that reads or partly changes pixels_ must therefore call
 * EnsurePixels first, and a pixel change must clear sourceFile_.
 */
#include "engine/render/Texture.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageFile.h"
#include "engine/storage/AppFolders.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace engine
{
namespace
{
// Alpha8 and Grey8 both take one byte; they differ only in how the channels are read.
int BytesPerPixel(TextureFormat format)
{
    return format == TextureFormat::RGBA8 ? 4 : 1;
}

// The map holds shared ownership, so a loaded texture lives at least until ClearCache, even when
// nobody else uses it. Being a function static, it is built on the first call.
std::map<std::string, std::shared_ptr<Texture>>& Cache()
{
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

std::unique_ptr<Texture> MakeSolid(std::uint8_t r, std::uint8_t g, std::uint8_t b, const char* name)
{
    auto texture = std::make_unique<Texture>(1, 1);
    texture->SetPixels({r, g, b, 255});
    texture->SetName(name);
    return texture;
}
} // namespace

// Sizes below 1 are raised to 1, so the pixel array is never empty here and divisions by the size
// are valid. The pixels start as zeros and the dirty range covers every row.
Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format)
{
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                       static_cast<std::size_t>(BytesPerPixel(format_)),
                   0);
    dirtyMax_ = height_;
}

Texture::~Texture()
{
    // The generation goes along with the handle because a handle number only has meaning in the
    // context that made it.
    Graphics::DeleteTexture(generation_, handle_);
}

// Callers with the same path share one object, so a filter or pixel change made by one is seen by
// the others. The key is the exact string: two spellings of one file give two textures. A failed
// read is not cached, so the next call tries again.
std::shared_ptr<Texture> Texture::Load(const std::string& path)
{
    auto& cache = Cache();
    if (auto found = cache.find(path); found != cache.end())
    {
        return found->second;
    }
    std::optional<PixelImage> image = ImageFile::Read(path, true);
    if (!image)
    {
        return nullptr;
    }
    std::shared_ptr<Texture> texture;
    if (image->channels == 1)
    {
        texture = std::make_shared<Texture>(image->width, image->height, TextureFormat::Grey8);
        // Files give the top row first, while SetPixels expects the bottom row first.
        ImageFile::FlipRows(image->rgba, image->width, image->height, 1);
        texture->SetPixels(std::move(image->rgba));
    }
    else
    {
        texture = FromImage(image->width, image->height, std::move(image->rgba));
    }
    texture->SetName(path);
    // Must come after the pixels are set, since SetPixels clears sourceFile_. Without it the CPU
    // copy would stay in memory after the upload.
    texture->sourceFile_ = path;
    cache[path] = texture;
    return texture;
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& name)
{
    // The empty suffix lets a name that already has its extension match as it stands.
    std::optional<std::string> path = AppFolders::FindAsset(name, {"", ".png", ".jpg"});
    if (!path)
    {
        Log::Error(Format("Texture not found: {0}", name));
        return nullptr;
    }
    return Load(*path);
}

std::shared_ptr<Texture> Texture::FromImage(int width, int height, std::vector<std::uint8_t> rgbaTopFirst)
{
    auto texture = std::make_shared<Texture>(width, height);
    // Uses the texture's own size, which the constructor may have raised to 1. Short input is
    // padded with zeros before the flip, so the missing part ends up transparent at the bottom of
    // the image.
    rgbaTopFirst.resize(static_cast<std::size_t>(texture->width_) * static_cast<std::size_t>(texture->height_) * 4, 0);
    ImageFile::FlipRows(rgbaTopFirst, texture->width_, texture->height_);
    texture->SetPixels(std::move(rgbaTopFirst));
    return texture;
}

Texture* Texture::White()
{
    static auto texture = MakeSolid(255, 255, 255, "white");
    return texture.get();
}

Texture* Texture::Black()
{
    static auto texture = MakeSolid(0, 0, 0, "black");
    return texture.get();
}

Texture* Texture::Grey()
{
    static auto texture = MakeSolid(128, 128, 128, "grey");
    return texture.get();
}

Texture* Texture::SoftDot()
{
    static auto texture = [] {
        constexpr int size = 64;
        auto dot = std::make_unique<Texture>(size, size);
        std::vector<std::uint8_t> pixels(size * size * 4);
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                // Pixel centres are mapped to -1..1, so r is 0 in the middle and 1 at the edge of
                // the inscribed circle.
                const float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                std::uint8_t* p = pixels.data() + (y * size + x) * 4;
                p[0] = p[1] = p[2] = 255;
                // Squaring makes the fade steeper near the centre and softer at the rim: at r =
                // 0.5, a is 0.5 and the stored alpha is 64, not 128. The corners have r above 1
                // and get 0.
                p[3] = static_cast<std::uint8_t>(a * a * 255.0f + 0.5f);
            }
        }
        dot->SetPixels(pixels);
        dot->SetName("particle");
        return dot;
    }();
    return texture.get();
}

void Texture::ClearCache()
{
    // Drops only the cache's references; textures held elsewhere stay valid, but a later Load of
    // the same path makes a separate object.
    Cache().clear();
}

const std::vector<std::uint8_t>& Texture::Pixels() const
{
    EnsurePixels();
    return pixels_;
}

// Const because it only restores what GlHandle let go of, through mutable members. It does nothing
// while the CPU copy is present.
void Texture::EnsurePixels() const
{
    if (!pixelsReleased_)
    {
        return;
    }
    // Cleared before the read, so a failed read leaves zeros and is not repeated on every access.
    pixelsReleased_ = false;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                       static_cast<std::size_t>(BytesPerPixel(format_)),
                   0);
    std::optional<PixelImage> image = ImageFile::Read(sourceFile_, true);
    // The file may have changed on disk since it was loaded. Another size or channel count would
    // no longer fit the texture's format and existing GL storage.
    if (!image || image->width != width_ || image->height != height_ || image->channels != BytesPerPixel(format_))
    {
        Log::Error(Format("The image {0} could not be read again; its texture is left blank", sourceFile_));
        return;
    }
    std::vector<std::uint8_t> rows = std::move(image->rgba);
    rows.resize(pixels_.size(), 0);
    ImageFile::FlipRows(rows, width_, height_, image->channels);
    pixels_ = std::move(rows);
}

void Texture::SetPixels(const std::vector<std::uint8_t>& pixels)
{
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                              static_cast<std::size_t>(BytesPerPixel(format_));
    // Zero-filled first, so short input leaves the rest at 0; extra input is ignored.
    pixels_.assign(count, 0);
    std::copy_n(pixels.begin(), std::min(count, pixels.size()), pixels_.begin());
    PixelsReplaced(pixels.size() >= count);
}

void Texture::SetPixels(std::vector<std::uint8_t>&& pixels)
{
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                              static_cast<std::size_t>(BytesPerPixel(format_));
    // Measured before the move and the resize, which would both hide that the input was short.
    const bool whole = pixels.size() >= count;
    pixels_ = std::move(pixels);
    pixels_.resize(count, 0);
    PixelsReplaced(whole);
}

void Texture::PixelsReplaced(bool whole)
{
    // The pixels no longer come from the file. If the path stayed, GlHandle could release them and
    // a later read would bring back the old image.
    sourceFile_.clear();
    pixelsReleased_ = false;
    // Grey8 has no alpha and counts as opaque, Alpha8 never does. RGBA8 starts as opaque only for
    // complete input, then the loop checks each alpha byte and stops at the first one below 255.
    opaque_ = format_ == TextureFormat::Grey8 || (format_ == TextureFormat::RGBA8 && whole);
    for (std::size_t i = 3; format_ == TextureFormat::RGBA8 && opaque_ && i < pixels_.size(); i += 4)
    {
        opaque_ = pixels_[i] == 255;
    }
    dirty_ = true;
    dirtyMin_ = 0;
    dirtyMax_ = height_;
}

void Texture::SetPixels(int x, int y, int width, int height, const std::uint8_t* pixels)
{
    const int bpp = BytesPerPixel(format_);
    // The block is clipped to the texture. With x = -2 and width = 5, x0 is 0 and x1 is 3, and
    // each source row is read from its third pixel.
    const int x0 = std::clamp(x, 0, width_);
    const int y0 = std::clamp(y, 0, height_);
    const int x1 = std::clamp(x + width, 0, width_);
    const int y1 = std::clamp(y + height, 0, height_);
    if (x1 <= x0 || y1 <= y0 || pixels == nullptr)
    {
        return;
    }
    // Has to run before sourceFile_ is cleared, because it reads that file. Otherwise the pixels
    // around the block would be lost.
    EnsurePixels();
    sourceFile_.clear();
    for (int row = y0; row < y1; ++row)
    {
        // The source stride is the unclipped width, as the caller's rows keep their full length.
        const std::uint8_t* source = pixels + (static_cast<std::size_t>(row - y) * static_cast<std::size_t>(width) +
                                               static_cast<std::size_t>(x0 - x)) * static_cast<std::size_t>(bpp);
        std::uint8_t* target = pixels_.data() + (static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                                                 static_cast<std::size_t>(x0)) * static_cast<std::size_t>(bpp);
        std::copy_n(source, static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(bpp), target);
    }
    // The whole image is not scanned again for a small write, so the flag falls back to the
    // cautious answer.
    opaque_ = false;
    // After an upload the old range is stale and is replaced; while changes are pending it grows.
    // Rows 2..5 and then 10..12 give one upload of 2..12.
    if (!dirty_)
    {
        dirtyMin_ = y0;
        dirtyMax_ = y1;
    }
    else
    {
        dirtyMin_ = std::min(dirtyMin_, y0);
        dirtyMax_ = std::max(dirtyMax_, y1);
    }
    dirty_ = true;
}

glm::u8vec4 Texture::GetPixel(int x, int y) const
{
    EnsurePixels();
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_)
    {
        return {0, 0, 0, 0};
    }
    const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    if (format_ == TextureFormat::Alpha8)
    {
        return {255, 255, 255, pixels_[index]};
    }
    if (format_ == TextureFormat::Grey8)
    {
        return {pixels_[index], pixels_[index], pixels_[index], 255};
    }
    const std::uint8_t* p = pixels_.data() + index * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetFilter(FilterMode filter)
{
    filter_ = filter;
    // GL is not touched here, so this works without a context; GlHandle applies it later.
    samplerDirty_ = true;
}

void Texture::SetWrap(WrapMode wrap)
{
    wrap_ = wrap;
    samplerDirty_ = true;
}

Rect Texture::PixelRectToUv(const Rect& topLeftPixels) const
{
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    // In a 100-pixel-high image, a rect with y = 10 and height = 20 ends at 30 from the top, which
    // gives v = 0.7 and a height of 0.2.
    return {topLeftPixels.x / w, 1.0f - topLeftPixels.YMax() / h, topLeftPixels.width / w, topLeftPixels.height / h};
}

// Acts on whichever texture is bound to GL_TEXTURE_2D, so the caller must bind this one first.
void Texture::ApplySampler() const
{
    const GLint filter = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = wrap_ == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    samplerDirty_ = false;
}

unsigned int Texture::GlHandle() const
{
    if (!Graphics::HasContext())
    {
        return 0;
    }
    const bool oneChannel = format_ != TextureFormat::RGBA8;
    const GLenum layout = oneChannel ? GL_RED : GL_RGBA;
    // Handles from an earlier context are useless in the current one, so a new generation means a
    // full upload.
    if (generation_ != Graphics::ContextGeneration() || handle_ == 0)
    {
        EnsurePixels();
        GLuint id = 0;
        glGenTextures(1, &id);
        handle_ = id;
        generation_ = Graphics::ContextGeneration();
        glBindTexture(GL_TEXTURE_2D, handle_);
        // GL's default alignment of 4 would expect a 5-pixel one-byte row to take 8 bytes and skew
        // the image.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, oneChannel ? GL_R8 : GL_RGBA8, width_, height_, 0, layout, GL_UNSIGNED_BYTE,
                     pixels_.data());
        if (oneChannel)
        {
            // One-channel data sits in red. A stored 0.25 is sampled as (1, 1, 1, 0.25) for Alpha8
            // and (0.25, 0.25, 0.25, 1) for Grey8.
            const std::array<GLint, 4> swizzle = format_ == TextureFormat::Alpha8
                                                     ? std::array<GLint, 4>{GL_ONE, GL_ONE, GL_ONE, GL_RED}
                                                     : std::array<GLint, 4>{GL_RED, GL_RED, GL_RED, GL_ONE};
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
        }
        ApplySampler();
        dirty_ = false;
        if (!sourceFile_.empty())
        {
            // The GL copy is the one drawn; the file gives the pixels again if they are asked for.
            pixels_.clear();
            pixels_.shrink_to_fit();
            pixelsReleased_ = true;
        }
        return handle_;
    }
    if (dirty_ || samplerDirty_)
    {
        glBindTexture(GL_TEXTURE_2D, handle_);
        if (dirty_ && dirtyMax_ > dirtyMin_)
        {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Whole rows are sent, so the offset is a row start: row 10 of a 64-pixel-wide RGBA8
            // texture begins at byte 2560.
            const std::size_t offset = static_cast<std::size_t>(dirtyMin_) * static_cast<std::size_t>(width_) *
                                       static_cast<std::size_t>(BytesPerPixel(format_));
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMin_, width_, dirtyMax_ - dirtyMin_, layout, GL_UNSIGNED_BYTE,
                            pixels_.data() + offset);
        }
        dirty_ = false;
        if (samplerDirty_)
        {
            ApplySampler();
        }
    }
    return handle_;
}

} // namespace engine
