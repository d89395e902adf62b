#pragma once

#include "engine/render/Rect.h"
#include "engine/render/RenderTypes.h"

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Texture;

enum class HorizontalAlign
{
    Left,
    Centre,
    Right,
};

enum class VerticalAlign
{
    Top,
    Middle,
    Bottom,
};

struct TextStyle
{
    int fontSize = 24; // canvas units
    Colour colour = Colours::White;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.0f; // times the font's line height
    // <size=N>...</size> and <color=#RRGGBB[AA]>...</color> tags; <b> and <i> are accepted and ignored.
    bool richText = true;
};

// One glyph to draw: rect in canvas units (y grows downwards), uv in the atlas page.
struct TextQuad
{
    Rect rect;
    Rect uv;
    Colour colour;
    const Texture* texture = nullptr;
};

struct TextLayoutResult
{
    std::vector<TextQuad> quads;
    glm::vec2 size{0.0f}; // of the laid-out text block
    int lineCount = 0;
};

// Lays UTF-8 text out in a rect: line breaks at spaces and between Chinese characters (never before
// closing punctuation), explicit newlines, alignment, line spacing and size/colour tags. Glyphs are
// rasterised at fontSize * pixelScale pixels so text stays sharp on a scaled canvas.
class TextLayout
{
public:
    static TextLayoutResult Build(std::string_view utf8, const Rect& rect, const TextStyle& style,
                                  float pixelScale = 1.0f);
    // The size the text needs; maxWidth <= 0 means no wrapping.
    static glm::vec2 Measure(std::string_view utf8, const TextStyle& style, float maxWidth = 0.0f,
                             float pixelScale = 1.0f);
    // Decodes UTF-8; malformed bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view utf8);
    static std::string EncodeUtf8(std::u32string_view text);
    // The text without rich tags (what a reader of the text sees).
    static std::string StripTags(std::string_view utf8);
};

} // namespace engine
