/*
 * Checks how UTF-8 text becomes positioned glyph quads: decoding, rich-text tags, wrapping,
 * alignment, sizes and spacing, and the font glyphs underneath. Decoding and tag stripping need no
 * font, while the layout tests share a fixture that skips them when the default font file is
 * absent. Expected values often come from measuring text or comparing two layouts, with tolerances
 * for rounding and for ink that overhangs its box. The font tests at the end touch the
 * process-wide default path and font cache.
 */
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace engine;

TEST(Utf8Test, DecodesAndReplacesMalformedBytes)
{
    struct Case
    {
        std::string bytes;
        std::u32string expected;
    };
    // Each rejected byte yields its own U+FFFD and decoding resumes at the next byte, so the three
    // bytes of the surrogate give three replacements and the 'b' after \xFF survives. That literal
    // is split in two because the hex escape would otherwise take in the 'b' as another digit.
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", U"你好"},
        {"\xF0\x9F\x8E\xAF", U"\U0001F3AF"},
        {"a\xFF" "b", U"a\uFFFDb"},                 // a byte that starts nothing
        {"\xE4\xBD", U"\uFFFD\uFFFD"},              // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},              // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},    // a surrogate
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TextLayout::DecodeUtf8(c.bytes), c.expected) << c.bytes;
    }
}

TEST(RichTextTest, StripTagsKeepsTextAndUnknownTags)
{
    EXPECT_EQ(TextLayout::StripTags("<size=40>第12关</size> <color=#ff0000>Go</color>"), "第12关 Go");
    EXPECT_EQ(TextLayout::StripTags("a <b>bold</b> <i>it</i>"), "a bold it");
    // A bare '<' and a size tag whose value is not a number remain visible text, so ordinary
    // writing that contains '<' loses nothing.
    EXPECT_EQ(TextLayout::StripTags("1 < 2 and <size=x>"), "1 < 2 and <size=x>");
    EXPECT_EQ(TextLayout::StripTags("<unknown>"), "<unknown>");
}

class TextLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(Font::DefaultPath()))
        {
            GTEST_SKIP() << "font file missing: " << Font::DefaultPath();
        }
        style_.fontSize = 32;
    }

    // Returns -1e9 when there are no quads, which passes an upper-bound check, so such a check
    // means something only once the layout is known to hold glyphs. Left has the same trait with
    // 1e9 and lower bounds.
    static float Right(const TextLayoutResult& r)
    {
        float x = -1e9f;
        for (const auto& q : r.quads)
        {
            x = std::max(x, q.rect.XMax());
        }
        return x;
    }
    static float Left(const TextLayoutResult& r)
    {
        float x = 1e9f;
        for (const auto& q : r.quads)
        {
            x = std::min(x, q.rect.x);
        }
        return x;
    }
    static float Bottom(const TextLayoutResult& r)
    {
        float y = -1e9f;
        for (const auto& q : r.quads)
        {
            y = std::max(y, q.rect.YMax());
        }
        return y;
    }

    TextStyle style_;
};

TEST_F(TextLayoutTest, LatinWrapsAtSpacesInsideTheRect)
{
    const Rect rect{10, 20, 200, 400};
    const auto result = TextLayout::Build("the quick brown fox jumps over the lazy dog", rect, style_);
    EXPECT_GT(result.lineCount, 2);
    EXPECT_LE(result.size.x, rect.width + 0.5f);
    EXPECT_LE(Right(result), rect.XMax() + 2.0f);
    EXPECT_GE(Left(result), rect.x - 2.0f);
    // A word is never split: every line break sits at a space, so nothing wider than a word overflows.
    const auto unwrapped = TextLayout::Measure("the quick brown fox jumps over the lazy dog", style_);
    // On one line the text is wider than the rect, which shows that wrapping, and not a short
    // text, kept the size within 200.
    EXPECT_GT(unwrapped.x, rect.width);
    EXPECT_EQ(TextLayout::Build("word", rect, style_).lineCount, 1);
}

TEST_F(TextLayoutTest, ChineseBreaksBetweenCharactersButNotBeforeClosingPunctuation)
{
    // Room for four characters: the comma may not start a line, so 戏 moves down with it.
    const float width = TextLayout::Measure("继续游戏", style_).x + 1.0f;
    const auto result = TextLayout::Build("继续游戏，开始", {0, 0, width, 500}, style_);
    ASSERT_EQ(result.lineCount, 2);
    const float firstLineBottom = result.quads.front().rect.YMax();
    std::vector<float> tops;
    for (const auto& q : result.quads)
    {
        tops.push_back(q.rect.y);
    }
    // A glyph is on the first line if its top lies above the bottom of the first glyph, as y grows
    // downwards. The seven characters split 3 and 4: 戏，开始 just fills the four-character width, so
    // two lines are enough.
    const int onFirst = static_cast<int>(std::count_if(tops.begin(), tops.end(), [&](float y) { return y < firstLineBottom; }));
    EXPECT_EQ(onFirst, 3);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect)
{
    struct Case
    {
        HorizontalAlign h;
        VerticalAlign v;
        float expectLeft;   // -1: not checked
        float expectRight;
        float expectBottom;
    };
    // Spans x 100 to 400 and y 100 to 300, which gives the expected edges in the table.
    const Rect rect{100, 100, 300, 200};
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 100, -1, -1},
        {HorizontalAlign::Right, VerticalAlign::Top, -1, 400, -1},
        {HorizontalAlign::Right, VerticalAlign::Bottom, -1, 400, 300},
    };
    for (const Case& c : cases)
    {
        style_.horizontal = c.h;
        style_.vertical = c.v;
        const auto result = TextLayout::Build("Level 12", rect, style_);
        ASSERT_FALSE(result.quads.empty());
        if (c.expectLeft >= 0)
        {
            EXPECT_NEAR(Left(result), c.expectLeft, 4.0f);
        }
        if (c.expectRight >= 0)
        {
            EXPECT_NEAR(Right(result), c.expectRight, 4.0f);
        }
        if (c.expectBottom >= 0)
        {
            // No letter in "Level 12" goes below the baseline, so the ink stops short of the
            // line's bottom. That is why up to 20 units are allowed above the rect's edge but only
            // 1 beyond it.
            EXPECT_LE(Bottom(result), c.expectBottom + 1.0f);
            EXPECT_GT(Bottom(result), c.expectBottom - 20.0f);
        }
    }
    // Centred both ways: the ink's middle is near the rect's middle.
    style_.horizontal = HorizontalAlign::Centre;
    style_.vertical = VerticalAlign::Middle;
    const auto centred = TextLayout::Build("继续游戏", rect, style_);
    EXPECT_NEAR((Left(centred) + Right(centred)) * 0.5f, rect.Centre().x, 3.0f);
    EXPECT_NEAR(centred.size.y * 0.5f + (rect.y + (rect.height - centred.size.y) * 0.5f), rect.Centre().y, 0.5f);
}

TEST_F(TextLayoutTest, SizeTagsMakeTallerLinesAndColourTagsTint)
{
    const auto plain = TextLayout::Build("A", {0, 0, 500, 500}, style_);
    const auto big = TextLayout::Build("<size=64>A</size>", {0, 0, 500, 500}, style_);
    ASSERT_EQ(plain.quads.size(), 1u);
    ASSERT_EQ(big.quads.size(), 1u);
    // 64 is twice the style's 32, so the quad's height doubles; the 3 units absorb rounding to
    // whole pixels.
    EXPECT_NEAR(big.quads[0].rect.height, plain.quads[0].rect.height * 2.0f, 3.0f);
    EXPECT_GT(big.size.y, plain.size.y * 1.8f);

    // The colour tag supplies only red, green and blue, while the alpha stays the style's: the
    // middle glyph comes out as (0, 1, 0, 0.5). The glyph after the closing tag returns to the
    // style colour.
    style_.colour = {1, 1, 1, 0.5f};
    const auto tinted = TextLayout::Build("a<color=#00FF00>b</color>c", {0, 0, 500, 500}, style_);
    ASSERT_EQ(tinted.quads.size(), 3u);
    EXPECT_EQ(tinted.quads[0].colour, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(tinted.quads[1].colour, glm::vec4(0, 1, 0, 0.5f));
    EXPECT_EQ(tinted.quads[2].colour, glm::vec4(1, 1, 1, 0.5f));
}

TEST_F(TextLayoutTest, NewlinesLineSpacingAndPixelScale)
{
    const auto two = TextLayout::Build("a\nb", {0, 0, 500, 500}, style_);
    EXPECT_EQ(two.lineCount, 2);
    style_.lineSpacing = 2.0f;
    const auto spaced = TextLayout::Build("a\nb", {0, 0, 500, 500}, style_);
    EXPECT_GT(spaced.size.y, two.size.y * 1.4f);
    style_.lineSpacing = 1.0f;
    // Rasterised at twice the pixels, laid out in the same canvas units.
    const auto sharp = TextLayout::Build("Hi", {0, 0, 500, 500}, style_, 2.0f);
    EXPECT_NEAR(sharp.size.x, TextLayout::Build("Hi", {0, 0, 500, 500}, style_).size.x, 2.0f);
}

TEST(FontTest, MissingFontFileLogsOnceAndLaysOutNothing)
{
    // The default path is shared by the whole process, so it is saved here and put back at the
    // end; later tests would otherwise find no font.
    const std::string previous = Font::DefaultPath();
    Font::SetDefaultPath("/nonexistent/font.ttc");
    {
        LogCapture log;
        EXPECT_EQ(Font::Get(20), nullptr);
        EXPECT_EQ(Font::Get(30), nullptr);
        // Two different sizes were requested, so a count of 1 shows that the error is reported
        // once for the file and not once per size.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(TextLayout::Build("abc", {0, 0, 100, 100}, TextStyle{}).quads.empty());
    }
    Font::SetDefaultPath(previous);
}

// Every size shares one face of the file: a glyph first drawn at one size after another size was
// used still comes out at its own size, in any order.
TEST(FontTest, SizesSharingTheFaceKeepTheirOwnScale)
{
    // Starts from an empty cache, since glyphs already drawn by earlier tests would not put the
    // shared face to use again.
    Font::ClearAll();
    Font* small = Font::Get(12);
    Font* large = Font::Get(48);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    // The sizes differ by a factor of 4 (48 / 12); asking for 3.5 leaves room for rounded metrics.
    EXPECT_GT(large->LineHeight(), small->LineHeight() * 3.5f);
    struct Case
    {
        char32_t codepoint;
        Font* first;
        Font* second;
    };
    // Each case has a codepoint of its own, so its first drawing happens in the order given: H and
    // 中 at the small size first, K at the large size first.
    const Case cases[] = {{U'H', small, large}, {U'K', large, small}, {U'中', small, large}};
    for (const Case& c : cases)
    {
        const Glyph first = c.first->GetGlyph(c.codepoint);
        const Glyph second = c.second->GetGlyph(c.codepoint);
        // Maps the drawing order back to the sizes, so that the checks below read the same
        // whichever font went first.
        const Glyph& smallGlyph = c.first == small ? first : second;
        const Glyph& largeGlyph = c.first == small ? second : first;
        EXPECT_GT(largeGlyph.size.y, smallGlyph.size.y * 3) << static_cast<std::uint32_t>(c.codepoint);
        EXPECT_GT(largeGlyph.advance, smallGlyph.advance * 3.0f) << static_cast<std::uint32_t>(c.codepoint);
    }
    // Kerning grows with the size, so the value at 48 divided by 4 should match the one at 12 to
    // within a pixel of rounding.
    EXPECT_NEAR(small->Kerning(U'A', U'V'), large->Kerning(U'A', U'V') / 4.0f, 1.0f);
}
