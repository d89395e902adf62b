/*
 * Lays out UTF-8 text, with optional size and colour tags, as textured glyph quads inside a
 * rectangle. Parsing resolves the tags first, so each character carries its own size and colour
 * and the later steps never see markup. Build then measures advances, breaks lines, works out line
 * heights and places the quads, in that order, since each step needs the results before it. Fonts
 * are fetched at device pixel size and their metrics divided by the scale, so widths, heights and
 * positions are in canvas units throughout. Measuring runs the same path and keeps only the size,
 * so it agrees with what is drawn.
 */
#include "engine/render/TextLayout.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Font.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// The size is in canvas units as written in the style or tag; Metrics applies the pixel scale.
struct StyledChar
{
    char32_t codepoint;
    int size;
    Colour colour;
};

// Begin and end index the parsed characters and are set when the line is closed; the width and
// heights are filled in a later pass.
struct Line
{
    std::size_t begin = 0;
    std::size_t end = 0; // exclusive, trailing spaces excluded
    float width = 0.0f;
    float ascender = 0.0f;
    float height = 0.0f;
};

// Newline is left out because Build ends the line on it before any space test.
bool IsSpace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// The ranges take in CJK punctuation and full-width forms as well as letters, so CanBreakBefore
// has to rule out the marks through the two NoBreak tests.
bool IsCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not start a line.
bool NoBreakBefore(char32_t c)
{
    static constexpr char32_t closing[] = {U',', U'.', U'!', U'?', U';', U':', U')', U']', U'}', U'%',
                                           0x3001, 0x3002, 0xFF0C, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A, 0xFF09,
                                           0x300D, 0x300F, 0x300B, 0x3011, 0x2026, 0xFF05, 0x201D, 0x2019};
    return std::find(std::begin(closing), std::end(closing), c) != std::end(closing);
}

// Punctuation that must not end a line.
bool NoBreakAfter(char32_t c)
{
    static constexpr char32_t opening[] = {U'(', U'[', U'{', 0xFF08, 0x300C, 0x300E, 0x300A, 0x3010, 0x201C, 0x2018};
    return std::find(std::begin(opening), std::end(opening), c) != std::end(opening);
}

// Needs i of at least 1. In "foo bar" the only break is before "b", never before the space. Next
// to a CJK character a break is allowed without a space, except before a closing mark such as
// U+3002 or after an opening one.
bool CanBreakBefore(const std::vector<StyledChar>& chars, std::size_t i)
{
    const char32_t prev = chars[i - 1].codepoint;
    const char32_t cur = chars[i].codepoint;
    if (IsSpace(prev) && !IsSpace(cur))
    {
        return true;
    }
    return (IsCjk(prev) || IsCjk(cur)) && !IsSpace(cur) && !NoBreakBefore(cur) && !NoBreakAfter(prev);
}

bool ParseColourName(const std::string& value, Colour& out)
{
    static const std::pair<const char*, Colour> names[] = {
        {"white", {1, 1, 1, 1}},  {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& [name, colour] : names)
    {
        if (value == name)
        {
            out = colour;
            return true;
        }
    }
    // Only values starting with # go on to the general colour reader; other unknown names fail,
    // and the tag is then shown as text.
    if (!value.empty() && value.front() == '#')
    {
        return detail::ReadColour(nlohmann::json(value), out);
    }
    return false;
}

// Applies one tag (text between < and >); false when it is no tag we know, so it shows as text.
bool ApplyTag(const std::string& tag, const TextStyle& style, std::vector<int>& sizes, std::vector<Colour>& colours)
{
    // Bold and italic tags are accepted so that they vanish from the text, but they change no
    // style.
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i")
    {
        return true;
    }
    if (tag == "/size")
    {
        // The bottom entry is the style's own size and must stay, since Parse reads back() for
        // every character. A surplus closing tag is swallowed without effect.
        if (sizes.size() > 1)
        {
            sizes.pop_back();
        }
        return true;
    }
    if (tag == "/color")
    {
        if (colours.size() > 1)
        {
            colours.pop_back();
        }
        return true;
    }
    if (tag.starts_with("size="))
    {
        const std::string value = tag.substr(5);
        // Four digits at most keep stoi within range; the clamp then turns 9999 into 512 and 0
        // into 1.
        if (value.empty() || value.size() > 4 || !std::all_of(value.begin(), value.end(), ::isdigit))
        {
            return false;
        }
        sizes.push_back(std::clamp(std::stoi(value), 1, 512));
        return true;
    }
    if (tag.starts_with("color="))
    {
        std::string value = tag.substr(6);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        {
            value = value.substr(1, value.size() - 2);
        }
        Colour colour;
        if (!ParseColourName(value, colour))
        {
            return false;
        }
        // Multiplied by the style's alpha so tagged runs fade with the rest: an opaque tag colour
        // in a style with alpha 0.5 ends at 0.5.
        colour.a *= style.colour.a;
        colours.push_back(colour);
        return true;
    }
    return false;
}

// Stacks of sizes and colours follow the nesting of tags, and each kept character copies the tops.
// When given, plain receives the same characters without style.
std::vector<StyledChar> Parse(std::u32string_view text, const TextStyle& style, std::u32string* plain = nullptr)
{
    std::vector<StyledChar> chars;
    std::vector<int> sizes{style.fontSize};
    std::vector<Colour> colours{style.colour};
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char32_t c = text[i];
        if (c == U'<' && style.richText)
        {
            const std::size_t close = text.find(U'>', i + 1);
            // The limit allows up to 38 characters between the brackets. With no close bracket in
            // reach, or an unknown tag, the "<" falls through as ordinary text and scanning goes
            // on right behind it.
            if (close != std::u32string_view::npos && close - i < 40)
            {
                const std::string tag = TextLayout::EncodeUtf8(text.substr(i + 1, close - i - 1));
                if (ApplyTag(tag, style, sizes, colours))
                {
                    i = close;
                    continue;
                }
            }
        }
        // Dropped so that "\r\n" counts as one line break.
        if (c == U'\r')
        {
            continue;
        }
        chars.push_back({c, sizes.back(), colours.back()});
        if (plain != nullptr)
        {
            *plain += c;
        }
    }
    return chars;
}

struct Metrics
{
    float scale;
    // Size 14 at scale 1.5 asks for a 21 pixel font; 15 gives 22.5, which rounds to 23.
    Font* FontFor(int size) const { return Font::Get(static_cast<int>(std::lround(static_cast<float>(size) * scale))); }
};
} // namespace

// The lead byte gives the length and the first bits, and each continuation byte adds six more: E2
// 82 AC gives 0x2, then 0x82, then U+20AC. Malformed input never fails; it yields replacement
// characters.
std::u32string TextLayout::DecodeUtf8(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size())
    {
        const auto b = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        char32_t c = 0;
        if (b < 0x80)
        {
            length = 1;
            c = b;
        }
        else if ((b & 0xE0) == 0xC0)
        {
            length = 2;
            c = b & 0x1F;
        }
        else if ((b & 0xF0) == 0xE0)
        {
            length = 3;
            c = b & 0x0F;
        }
        else if ((b & 0xF8) == 0xF0)
        {
            length = 4;
            c = b & 0x07;
        }
        // Length is still 0 for a stray continuation byte or an impossible lead byte. The size
        // test stops a sequence cut off at the end from being read past it.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length. C0 80 decodes to 0, below the two-byte minimum of 0x80,
        // and is rejected.
        valid = valid && c >= minimum[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (!valid)
        {
            out += char32_t{0xFFFD};
            // Moves on by one byte only, so a valid character right after a broken one is still
            // found.
            ++i;
            continue;
        }
        out += c;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string TextLayout::StripTags(std::string_view utf8)
{
    std::u32string plain;
    TextStyle style;
    // Uses the same parser as Build, so unknown tags stay in the result. Recognised ones go only
    // when a default TextStyle has richText set.
    Parse(DecodeUtf8(utf8), style, &plain);
    return TextLayout::EncodeUtf8(plain);
}

// A scale of zero or less counts as 1, and a missing base font gives an empty result. The
// rectangle limits the width only when wrapping; text that is too tall runs past it and is not
// cut.
TextLayoutResult TextLayout::Build(std::string_view utf8, const Rect& rect, const TextStyle& style, float pixelScale)
{
    TextLayoutResult result;
    const float scale = pixelScale > 0.0f ? pixelScale : 1.0f;
    const Metrics metrics{scale};
    const std::vector<StyledChar> chars = Parse(DecodeUtf8(utf8), style);
    Font* baseFont = metrics.FontFor(style.fontSize);
    if (baseFont == nullptr)
    {
        return result;
    }

    // Advances in canvas units, with kerning to the previous character of the same size.
    std::vector<float> advances(chars.size(), 0.0f);
    for (std::size_t i = 0; i < chars.size(); ++i)
    {
        Font* font = metrics.FontFor(chars[i].size);
        if (font == nullptr || chars[i].codepoint == U'\n')
        {
            continue;
        }
        float advance = font->GetGlyph(chars[i].codepoint).advance;
        if (i > 0 && chars[i - 1].size == chars[i].size)
        {
            advance += font->Kerning(chars[i - 1].codepoint, chars[i].codepoint);
        }
        // Font advances are in pixels: 21 at scale 1.5 becomes 14 canvas units.
        advances[i] = advance / scale;
    }

    const bool wrap = style.wrap && rect.width > 0.0f;
    std::vector<Line> lines;
    // Trailing spaces are cut here so they do not shift centred or right-aligned lines.
    auto closeLine = [&](std::size_t begin, std::size_t end) {
        Line line;
        line.begin = begin;
        line.end = end;
        while (line.end > line.begin && IsSpace(chars[line.end - 1].codepoint))
        {
            --line.end;
        }
        lines.push_back(line);
    };
    std::size_t lineStart = 0;
    // Index of the character that would open the next line. It counts only when greater than
    // lineStart, so 0 means no break has been found on this line.
    std::size_t lastBreak = 0;
    float x = 0.0f;
    bool wrapped = false;
    for (std::size_t i = 0; i < chars.size(); ++i)
    {
        const char32_t c = chars[i].codepoint;
        if (c == U'\n')
        {
            closeLine(lineStart, i);
            lineStart = i + 1;
            lastBreak = 0;
            x = 0.0f;
            wrapped = false;
            continue;
        }
        if (wrapped && i == lineStart && IsSpace(c))
        {
            // A wrapped line does not start with the spaces at the break.
            ++lineStart;
            continue;
        }
        if (i > lineStart && CanBreakBefore(chars, i))
        {
            lastBreak = i;
        }
        // Spaces never cause a wrap; they may hang over the edge and are trimmed later. Requiring
        // i > lineStart leaves at least one character on each wrapped line, so a very narrow
        // rectangle still makes progress. The small margin keeps rounding from breaking a line
        // that fits exactly.
        if (wrap && i > lineStart && !IsSpace(c) && x + advances[i] > rect.width + 0.01f)
        {
            // With width 50 and advances of 10, "abc defg" overflows at "e": the last break is
            // before "d", so "abc" is closed and "d" moves down. A word with no break inside the
            // line is split at the current character.
            const std::size_t breakAt = lastBreak > lineStart ? lastBreak : i;
            closeLine(lineStart, breakAt);
            lineStart = breakAt;
            lastBreak = 0;
            wrapped = true;
            while (lineStart < i && IsSpace(chars[lineStart].codepoint))
            {
                ++lineStart;
            }
            // The characters between the break and i now belong to the new line, so their widths
            // are added up afresh.
            x = 0.0f;
            for (std::size_t k = lineStart; k < i; ++k)
            {
                x += advances[k];
                if (k > lineStart && CanBreakBefore(chars, k))
                {
                    lastBreak = k;
                }
            }
            if (i > lineStart && CanBreakBefore(chars, i))
            {
                lastBreak = i;
            }
        }
        x += advances[i];
    }
    // Runs even with nothing left, so empty text has one line and a final newline adds a blank
    // one.
    closeLine(lineStart, chars.size());

    // Line metrics: the tallest size on the line decides its height.
    float total = 0.0f;
    for (Line& line : lines)
    {
        // A line without characters keeps the base font's metrics, so blank lines still take up
        // height. The first character with a font clears them, which lets a line set wholly in a
        // smaller size be lower than the base.
        float ascender = baseFont->Ascender() / scale;
        float height = baseFont->LineHeight() / scale;
        bool first = true;
        for (std::size_t i = line.begin; i < line.end; ++i)
        {
            Font* font = metrics.FontFor(chars[i].size);
            if (font == nullptr)
            {
                continue;
            }
            if (first)
            {
                ascender = 0.0f;
                height = 0.0f;
                first = false;
            }
            ascender = std::max(ascender, font->Ascender() / scale);
            height = std::max(height, font->LineHeight() / scale);
            line.width += advances[i];
        }
        line.ascender = ascender;
        line.height = height;
        total += height * style.lineSpacing;
    }
    // The last line needs only its own height, not the spacing after it.
    if (!lines.empty())
    {
        // Two lines of height 20 at spacing 1.5 sum to 60; taking off 20 * 0.5 leaves 50.
        total -= lines.back().height * (style.lineSpacing - 1.0f);
    }

    // Y grows downwards. Text taller than the rectangle sticks out equally at both ends when
    // centred, and at the top when aligned to the bottom.
    float y = rect.y;
    if (style.vertical == VerticalAlign::Middle)
    {
        y = rect.y + (rect.height - total) * 0.5f;
    }
    else if (style.vertical == VerticalAlign::Bottom)
    {
        y = rect.YMax() - total;
    }
    // Rounds to whole device pixels: 10.3 at scale 2 is 20.6, becomes 21 and returns as 10.5.
    auto snap = [scale](float v) { return std::round(v * scale) / scale; };

    float widest = 0.0f;
    for (const Line& line : lines)
    {
        widest = std::max(widest, line.width);
        float pen = rect.x;
        if (style.horizontal == HorizontalAlign::Centre)
        {
            pen = rect.x + (rect.width - line.width) * 0.5f;
        }
        else if (style.horizontal == HorizontalAlign::Right)
        {
            pen = rect.XMax() - line.width;
        }
        // Snapped once per line so that all its glyphs share one baseline, whatever their sizes.
        const float baseline = snap(y + line.ascender);
        for (std::size_t i = line.begin; i < line.end; ++i)
        {
            Font* font = metrics.FontFor(chars[i].size);
            if (font == nullptr)
            {
                continue;
            }
            const Glyph& glyph = font->GetGlyph(chars[i].codepoint);
            // A glyph without a texture draws nothing, but the pen still moves on by its advance.
            if (glyph.texture != nullptr)
            {
                TextQuad quad;
                // Only the quad is snapped, not the pen, so rounding errors do not add up along
                // the line.
                quad.rect = {snap(pen + glyph.bearing.x / scale), baseline - glyph.bearing.y / scale,
                             static_cast<float>(glyph.size.x) / scale, static_cast<float>(glyph.size.y) / scale};
                quad.uv = glyph.uv;
                quad.colour = chars[i].colour;
                quad.texture = glyph.texture;
                result.quads.push_back(quad);
            }
            pen += advances[i];
        }
        y += line.height * style.lineSpacing;
    }
    result.size = {widest, total};
    result.lineCount = static_cast<int>(lines.size());
    return result;
}

// A maxWidth of zero or less turns wrapping off. Alignment only moves quads and leaves the size
// alone, so it is fixed to top left for the zero-height rectangle. The quads are still built and
// then dropped, so this costs as much as Build.
glm::vec2 TextLayout::Measure(std::string_view utf8, const TextStyle& style, float maxWidth, float pixelScale)
{
    TextStyle measured = style;
    measured.wrap = style.wrap && maxWidth > 0.0f;
    measured.horizontal = HorizontalAlign::Left;
    measured.vertical = VerticalAlign::Top;
    return Build(utf8, {0.0f, 0.0f, std::max(maxWidth, 0.0f), 0.0f}, measured, pixelScale).size;
}

// Reverses DecodeUtf8 by the same bit layout: U+00E9 becomes C3 A9. Code points are not checked
// here; those from DecodeUtf8 are already in range.
std::string TextLayout::EncodeUtf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text)
    {
        if (c < 0x80)
        {
            out += static_cast<char>(c);
        }
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace engine
