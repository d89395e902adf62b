#pragma once

#include "engine/render/Rect.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <unordered_map>

namespace engine
{

class GlyphAtlas;
class Texture;

struct Glyph
{
    float advance = 0.0f;          // pixels to the next pen position
    glm::vec2 bearing{0.0f};       // left of the bitmap from the pen, top of the bitmap above the baseline
    glm::ivec2 size{0, 0};         // bitmap pixels (0 for spaces)
    Rect uv;
    const Texture* texture = nullptr; // atlas page; null for empty bitmaps
    bool missing = false;          // the font has no such character (drawn as its empty box)
};

// One pixel size of the game font (FreeType). Glyphs are rasterised into the shared atlas on first
// use. The font file is a setting: SetDefaultPath before the first Get (default: the WenQuanYi
// Micro Hei collection that fonts-wqy-microhei installs).
class Font
{
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static void SetDefaultPath(const std::string& path);
    static const std::string& DefaultPath();
    // The font at that pixel size (clamped to 4..256); null, with one error line, when the file
    // cannot be loaded.
    static Font* Get(int pixelSize);
    // Drops every size and the atlas (tests; after SetDefaultPath).
    static void ClearAll();
    static GlyphAtlas& Atlas();

    int PixelSize() const { return pixelSize_; }
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; } // negative: below the baseline
    float LineHeight() const { return lineHeight_; }
    const Glyph& GetGlyph(char32_t codepoint);
    bool HasGlyph(char32_t codepoint) const;
    // Extra advance between two characters, in pixels (usually 0 or negative).
    float Kerning(char32_t left, char32_t right) const;

private:
    struct Impl;
    Font(int pixelSize, std::unique_ptr<Impl> impl);

    int pixelSize_;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    float lineHeight_ = 0.0f;
    std::unique_ptr<Impl> impl_;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

} // namespace engine
