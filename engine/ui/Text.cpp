/*
 * Lays the text out once per draw and paints that layout several times: shadow first, then outline
 * copies, then the text itself on top. The extra passes are recoloured copies of the layout moved
 * by an offset. PreferredSize measures through the same Style as Draw, so both use the same font
 * size, wrapping and spacing.
 */
#include "engine/ui/Text.h"

#include "engine/render/Canvas2D.h"

#include <array>

namespace engine
{
namespace
{
// The glyphs in one colour, keeping each glyph's own alpha (rich colour tags give way to it).
void DrawTinted(Canvas2D& canvas, TextLayoutResult layout, glm::vec2 offset, const Colour& colour)
{
    // The layout parameter is a copy, so the recolouring does not reach the caller's layout, which
    // later passes draw again.
    for (TextQuad& quad : layout.quads)
    {
        quad.colour = Colour(colour.r, colour.g, colour.b, colour.a * quad.colour.a);
    }
    canvas.DrawTextQuads(layout, offset);
}
} // namespace

Text::Text()
{
    raycastTarget = false;
}

TextStyle Text::Style(const Colour& colour) const
{
    TextStyle style;
    style.fontSize = fontSize;
    style.colour = colour;
    // TextAnchor lists three columns per row, so the remainder is the column and the quotient the
    // row: MiddleRight is 5, giving column 2 and row 1. Reordering any of the three enums breaks
    // this.
    const int index = static_cast<int>(alignment);
    style.horizontal = static_cast<HorizontalAlign>(index % 3);
    style.vertical = static_cast<VerticalAlign>(index / 3);
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    style.richText = richText;
    return style;
}

glm::vec2 Text::PreferredSize() const
{
    const Rect rect = DrawRect();
    // A width of 0 stands for no limit when wrapping is off.
    return TextLayout::Measure(text, Style(color), wrap ? rect.width : 0.0f);
}

void Text::Draw(Canvas2D& canvas, float groupAlpha)
{
    const Colour colour = DrawColour(groupAlpha);
    if (text.empty() || colour.a <= 0.0f)
    {
        return;
    }
    const TextLayoutResult layout = TextLayout::Build(text, DrawRect(), Style(colour), canvas.PixelScale());
    if (shadowOffset != glm::vec2(0.0f) && shadowColor.a > 0.0f)
    {
        // shadowOffset has y up while the draw offset has y down, hence the sign: (0, -3) is drawn
        // at (0, 3), below the text.
        DrawTinted(canvas, layout, {shadowOffset.x, -shadowOffset.y},
                   Colour(shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * colour.a));
    }
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f)
    {
        const Colour outline(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * colour.a);
        // The diagonals use 0.7071, about 1 / sqrt(2), so all eight copies lie outlineWidth away
        // from the text.
        static constexpr std::array<glm::vec2, 8> directions = {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1),
                                                                glm::vec2(0, -1), glm::vec2(0.7071f, 0.7071f),
                                                                glm::vec2(-0.7071f, 0.7071f),
                                                                glm::vec2(0.7071f, -0.7071f),
                                                                glm::vec2(-0.7071f, -0.7071f)};
        for (const glm::vec2& direction : directions)
        {
            DrawTinted(canvas, layout, direction * outlineWidth, outline);
        }
    }
    canvas.DrawTextQuads(layout);
}

} // namespace engine
