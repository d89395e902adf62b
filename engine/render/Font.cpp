/*
 * Loads one font face through FreeType, keeps a Font for each pixel size in use, and turns
 * characters into atlas bitmaps with their metrics. Font::Get finds or makes a size in a
 * process-wide Library, which also holds the face and the atlas. Each size activates its own
 * FT_Size before the shared face measures or renders, because a face works at one size at a time.
 * GetGlyph caches its results per size. ClearAll drops sizes, face and atlas together, so Font
 * pointers and glyphs obtained earlier are dead after it.
 */
#include "engine/render/Font.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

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
    // FreeType reads the face from the file itself (mapped, so only the parts used stay in memory;
    // the Chinese font is 5 MB). One face serves every pixel size, each with a size object of its
    // own: a face per size would map and read the file's tables once for each.
    FT_Face face = nullptr;
    bool fileChecked = false;
    bool loadFailed = false;
    std::map<int, std::unique_ptr<Font>> fonts;
    GlyphAtlas atlas;

    ~Library()
    {
        // FreeType wants faces closed before the library they came from.
        CloseFace();
        if (library != nullptr)
        {
            FT_Done_FreeType(library);
        }
    }

    // The sizes go before the face they belong to.
    void CloseFace()
    {
        fonts.clear();
        if (face != nullptr)
        {
            FT_Done_Face(face);
            face = nullptr;
        }
    }

    // Checks that the file opens and holds at least one byte, starting FreeType on the way. Either
    // outcome is remembered until ClearAll, so a bad path is logged once and not tried again at
    // each Get.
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
    FT_Face face = nullptr; // the library's, shared by every size
    FT_Size size = nullptr;
    ~Impl()
    {
        if (size != nullptr)
        {
            FT_Done_Size(size);
        }
    }
    // The face measures and renders at this font's size from here on.
    FT_Face Sized() const
    {
        // Must come before any call that depends on the size, since another Font may have used the
        // face last.
        FT_Activate_Size(size);
        return face;
    }
};

Font::Font(int pixelSize, std::unique_ptr<Impl> impl) : pixelSize_(pixelSize), impl_(std::move(impl))
{
    // FreeType gives these in 26.6 fixed point, 64 units to a pixel: 1216 becomes 19.0. The pixel
    // size must already be set when this runs.
    const FT_Size_Metrics& metrics = impl_->size->metrics;
    ascender_ = static_cast<float>(metrics.ascender) / 64.0f;
    descender_ = static_cast<float>(metrics.descender) / 64.0f;
    lineHeight_ = static_cast<float>(metrics.height) / 64.0f;
}

Font::~Font() = default;

void Font::SetDefaultPath(const std::string& path)
{
    Library& fonts = Fonts();
    // The same path keeps the loaded sizes, and a remembered failure too. A new one destroys every
    // Font handed out so far.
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
    // Clamped before the lookup, so requests for 2 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 256);
    if (auto found = fonts.fonts.find(pixelSize); found != fonts.fonts.end())
    {
        return found->second.get();
    }
    if (!fonts.EnsureFile())
    {
        return nullptr;
    }
    if (fonts.face == nullptr && FT_New_Face(fonts.library, fonts.path.c_str(), 0, &fonts.face) != 0)
    {
        fonts.face = nullptr;
        Log::Error(Format("Font file is not a font FreeType reads: {0}", fonts.path));
        fonts.loadFailed = true;
        // Both flags change, since EnsureFile looks at fileChecked first and would otherwise
        // report success again.
        fonts.fileChecked = false;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->face = fonts.face;
    if (FT_New_Size(fonts.face, &impl->size) != 0)
    {
        impl->size = nullptr;
        Log::Error(Format("Font {0} has no room for size {1}", fonts.path, pixelSize));
        return nullptr;
    }
    // FT_Set_Pixel_Sizes changes the active size only, so Sized() has to run first. A width of 0
    // means the same as the height.
    FT_Set_Pixel_Sizes(impl->Sized(), 0, static_cast<FT_UInt>(pixelSize));
    auto font = std::unique_ptr<Font>(new Font(pixelSize, std::move(impl)));
    Font* result = font.get();
    fonts.fonts[pixelSize] = std::move(font);
    return result;
}

void Font::ClearAll()
{
    Library& fonts = Fonts();
    fonts.CloseFace();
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
    // The character map does not depend on the size, so none is activated.
    return FT_Get_Char_Index(impl_->face, codepoint) != 0;
}

const Glyph& Font::GetGlyph(char32_t codepoint)
{
    if (auto found = glyphs_.find(codepoint); found != glyphs_.end())
    {
        return found->second;
    }
    Glyph glyph;
    FT_Face face = impl_->Sized();
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // Index 0 is the font's box for missing characters; it is still loaded below, with the flag
    // set.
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
    // Cached even when loading failed, so it is not tried again. The reference stays good as more
    // glyphs are added, since unordered_map does not move its elements.
    return glyphs_.emplace(codepoint, glyph).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const
{
    FT_Face face = impl_->Sized();
    if (!FT_HAS_KERNING(face))
    {
        return 0.0f;
    }
    FT_Vector delta{0, 0};
    // The result is scaled to the active size, in 1/64 pixel: -64 brings the pair one pixel
    // closer.
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT, &delta);
    return static_cast<float>(delta.x) / 64.0f;
}

} // namespace engine
