/*
 * Packs glyph bitmaps into pages and turns their positions into UV rects. Allocate reserves a
 * slot, Write fills it, and Page and Uv tell a draw where to find it. Space is not given back slot
 * by slot; Clear drops all pages, which ends every slot and texture pointer taken from them.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

namespace engine
{
namespace
{
constexpr int Padding = 1;
}

GlyphAtlas::Slot GlyphAtlas::Allocate(int width, int height)
{
    // The spare column and row lie right of and above the bitmap, so a side of 1024 is already too
    // large.
    const int w = width + Padding;
    const int h = height + Padding;
    if (w > PageSize || h > PageSize)
    {
        return {};
    }
    for (std::size_t p = 0; p < pages_.size(); ++p)
    {
        PageData& page = pages_[p];
        // The shelf that wastes the least height; shelves are no more than a third taller than the glyph.
        Shelf* best = nullptr;
        for (Shelf& shelf : page.shelves)
        {
            // A 14-row glyph needs 15 rows here and accepts shelves 15 to 22 rows high.
            if (shelf.height >= h && shelf.height <= h + h / 3 + 2 && shelf.x + w <= PageSize &&
                (best == nullptr || shelf.height < best->height))
            {
                best = &shelf;
            }
        }
        if (best == nullptr && page.top + h <= PageSize)
        {
            page.shelves.push_back({page.top, h, 0});
            page.top += h;
            best = &page.shelves.back();
        }
        if (best != nullptr)
        {
            Slot slot{static_cast<int>(p), best->x, best->y};
            best->x += w;
            return slot;
        }
    }
    PageData page;
    page.texture = std::make_unique<Texture>(PageSize, PageSize, TextureFormat::Alpha8);
    page.texture->SetName("glyphs");
    pages_.push_back(std::move(page));
    // The size check above guarantees a fit on the empty page, so this recurses only once.
    return Allocate(width, height);
}

void GlyphAtlas::Write(const Slot& slot, int width, int height, const unsigned char* topFirst, int pitch)
{
    if (slot.page < 0 || slot.page >= PageCount() || width <= 0 || height <= 0 || topFirst == nullptr)
    {
        return;
    }
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
    {
        const unsigned char* source = topFirst + static_cast<std::ptrdiff_t>(row) * pitch;
        // The top source row lands last. Source rows are pitch bytes apart, which may differ from
        // width.
        std::copy_n(source, width, rows.data() + static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width));
    }
    pages_[static_cast<std::size_t>(slot.page)].texture->SetPixels(slot.x, slot.y, width, height, rows.data());
}

Texture* GlyphAtlas::Page(int page) const
{
    if (page < 0 || page >= PageCount())
    {
        return nullptr;
    }
    return pages_[static_cast<std::size_t>(page)].texture.get();
}

Rect GlyphAtlas::Uv(const Slot& slot, int width, int height)
{
    // A slot at x 512 starts at u 0.5; the padding is not part of the rect.
    const float size = static_cast<float>(PageSize);
    return {static_cast<float>(slot.x) / size, static_cast<float>(slot.y) / size, static_cast<float>(width) / size,
            static_cast<float>(height) / size};
}

void GlyphAtlas::Clear()
{
    pages_.clear();
}

} // namespace engine
