#pragma once

#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace engine
{

// Coverage bitmaps of glyphs packed into 1024 x 1024 one-byte pages, shelf by shelf; a new page is
// opened when one is full.
class GlyphAtlas
{
public:
    static constexpr int PageSize = 1024;

    struct Slot
    {
        int page = -1;
        int x = 0;
        int y = 0; // bottom row of the slot (texture rows go upwards)
    };

    // Space for a w x h bitmap with a pixel of padding; page -1 when it is larger than a page.
    Slot Allocate(int width, int height);
    // Copies a bitmap given top row first into the slot, turned so that v grows upwards.
    void Write(const Slot& slot, int width, int height, const unsigned char* topFirst, int pitch);
    Texture* Page(int page) const;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // UV rect of a w x h bitmap written at the slot.
    static Rect Uv(const Slot& slot, int width, int height);
    void Clear();

private:
    struct Shelf
    {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct PageData
    {
        std::unique_ptr<Texture> texture;
        std::vector<Shelf> shelves;
        int top = 0; // first row above every shelf
    };
    std::vector<PageData> pages_;
};

} // namespace engine
