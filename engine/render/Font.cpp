#include "engine/render/Font.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace engine
{
namespace
{
struct Library
{
    FT_Library library = nullptr;
    std::string path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // FreeType reads the faces from the file itself (mapped, so only the parts used stay in memory;
    // the Chinese font is 5 MB).
    bool fileChecked = false;
    bool loadFailed = false;
    std::map<int, std::unique_ptr<Font>> fonts;
    GlyphAtlas atlas;

    ~Library()
    {
        fonts.clear();
        if (library != nullptr)
        {
            FT_Done_FreeType(library);
        }
    }

    bool EnsureFile()
    {
        if (fileChecked)
        {
            return true;
        }
        if (loadFailed)
        {
            return false;
        }
        if (library == nullptr && FT_Init_FreeType(&library) != 0)
        {
            Log::Error("FreeType does not start");
            loadFailed = true;
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in || in.peek() == std::ifstream::traits_type::eof())
        {
            Log::Error(Format("Font file cannot be read: {0}", path));
            loadFailed = true;
            return false;
        }
        fileChecked = true;
        return true;
    }
};

Library& Fonts()
{
    static Library library;
    return library;
}
} // namespace

struct Font::Impl
{
    FT_Face face = nullptr;
    ~Impl()
    {
        if (face != nullptr)
        {
            FT_Done_Face(face);
        }
    }
};

Font::Font(int pixelSize, std::unique_ptr<Impl> impl) : pixelSize_(pixelSize), impl_(std::move(impl))
{
    const FT_Size_Metrics& metrics = impl_->face->size->metrics;
    ascender_ = static_cast<float>(metrics.ascender) / 64.0f;
    descender_ = static_cast<float>(metrics.descender) / 64.0f;
    lineHeight_ = static_cast<float>(metrics.height) / 64.0f;
}

Font::~Font() = default;

void Font::SetDefaultPath(const std::string& path)
{
    Library& fonts = Fonts();
    if (path == fonts.path)
    {
        return;
    }
    fonts.path = path;
    ClearAll();
}

const std::string& Font::DefaultPath()
{
    return Fonts().path;
}

Font* Font::Get(int pixelSize)
{
    Library& fonts = Fonts();
    pixelSize = std::clamp(pixelSize, 4, 256);
    if (auto found = fonts.fonts.find(pixelSize); found != fonts.fonts.end())
    {
        return found->second.get();
    }
    if (!fonts.EnsureFile())
    {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (FT_New_Face(fonts.library, fonts.path.c_str(), 0, &impl->face) != 0)
    {
        Log::Error(Format("Font file is not a font FreeType reads: {0}", fonts.path));
        fonts.loadFailed = true;
        fonts.fileChecked = false;
        return nullptr;
    }
    FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(pixelSize));
    auto font = std::unique_ptr<Font>(new Font(pixelSize, std::move(impl)));
    Font* result = font.get();
    fonts.fonts[pixelSize] = std::move(font);
    return result;
}

void Font::ClearAll()
{
    Library& fonts = Fonts();
    fonts.fonts.clear();
    fonts.atlas.Clear();
    fonts.fileChecked = false;
    fonts.loadFailed = false;
}

GlyphAtlas& Font::Atlas()
{
    return Fonts().atlas;
}

bool Font::HasGlyph(char32_t codepoint) const
{
    return FT_Get_Char_Index(impl_->face, codepoint) != 0;
}

const Glyph& Font::GetGlyph(char32_t codepoint)
{
    if (auto found = glyphs_.find(codepoint); found != glyphs_.end())
    {
        return found->second;
    }
    Glyph glyph;
    FT_Face face = impl_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    glyph.missing = index == 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0)
    {
        const FT_GlyphSlot slot = face->glyph;
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        glyph.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
        const FT_Bitmap& bitmap = slot->bitmap;
        const int w = static_cast<int>(bitmap.width);
        const int h = static_cast<int>(bitmap.rows);
        if (w > 0 && h > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        {
            GlyphAtlas& atlas = Atlas();
            const GlyphAtlas::Slot place = atlas.Allocate(w, h);
            if (place.page >= 0)
            {
                atlas.Write(place, w, h, bitmap.buffer, bitmap.pitch);
                glyph.size = {w, h};
                glyph.uv = GlyphAtlas::Uv(place, w, h);
                glyph.texture = atlas.Page(place.page);
            }
        }
    }
    return glyphs_.emplace(codepoint, glyph).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const
{
    FT_Face face = impl_->face;
    if (!FT_HAS_KERNING(face))
    {
        return 0.0f;
    }
    FT_Vector delta{0, 0};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT, &delta);
    return static_cast<float>(delta.x) / 64.0f;
}

} // namespace engine
