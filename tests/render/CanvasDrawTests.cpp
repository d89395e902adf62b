/*
 * Draws small scenes through a Canvas2D onto a 128 x 128 render texture, reads the pixels back and
 * checks them at chosen points or by counting. A typical test calls Begin(), which binds and
 * clears the target before opening the canvas, then draws, then calls EndAndRead(), which closes
 * the canvas before the read. Coordinates run from the top left with y down, in the draw calls and
 * the pixel lookups alike. The canvas size rule is checked by arithmetic alone, and batching by
 * the canvas's own count after End().
 */
#include "GpuFixture.h"

#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>

using namespace engine;

namespace
{
class CanvasDrawTest : public GpuFixture
{
protected:
    // A 128 x 128 canvas on a 128 x 128 target, cleared to black.
    void Begin()
    {
        // The target has to be bound before the clear, since Clear takes no target of its own.
        // Calling this again in the same test wipes the previous picture, which the tests that
        // draw several cases rely on.
        Graphics::SetRenderTarget(&target_);
        Graphics::Clear(true, true, {0, 0, 0, 1});
        canvas_.Begin(&target_, {128.0f, 128.0f});
    }
    Pixels EndAndRead()
    {
        canvas_.End();
        return Read(target_);
    }
    // Adds the three colour channels and ignores alpha. One full channel is enough (255 > 120),
    // while black and the faintest edge pixels of a glyph do not count.
    static bool Lit(glm::ivec4 p) { return p.r + p.g + p.b > 120; }

    RenderTexture target_{128, 128, true};
    Canvas2D canvas_;
};
} // namespace

TEST_F(CanvasDrawTest, ChineseAndEnglishTextDrawInsideTheirRects)
{
    // Skipping here returns from the test before Begin(), so no canvas is left open.
    if (!std::filesystem::exists(Font::DefaultPath()))
    {
        GTEST_SKIP() << "font file missing: " << Font::DefaultPath();
    }
    Begin();
    TextStyle style;
    style.fontSize = 20;
    canvas_.DrawText("Score", {4, 4, 120, 30}, style);
    canvas_.DrawText("继续游戏", {4, 60, 120, 30}, style);
    const Pixels pixels = EndAndRead();
    // Count takes corners, not a size: the rect {4, 4, 120, 30} becomes 4..124 by 4..34. The two
    // rects do not overlap (34 < 60), so their counts can be added and compared with the whole
    // target below.
    const int english = pixels.Count(4, 4, 124, 34, Lit);
    const int chinese = pixels.Count(4, 60, 124, 90, Lit);
    EXPECT_GT(english, 40);
    EXPECT_GT(chinese, 80); // four dense characters
    const int everywhere = pixels.Count(0, 0, 128, 128, Lit);
    EXPECT_EQ(everywhere, english + chinese) << "no glyph pixels outside the two rects";
}

TEST_F(CanvasDrawTest, AClipHidesWhatLiesOutsideItAndNestedClipsIntersect)
{
    Begin();
    // The outer clip covers 32..96 on both axes. The inner one covers x 80..128 at full height, so
    // together they leave x 80..96, y 32..96 for the green rect.
    canvas_.PushClip({32, 32, 64, 64});
    canvas_.DrawRect({0, 0, 128, 128}, {1, 0, 0, 1});
    canvas_.PushClip({80, 0, 48, 128});
    canvas_.DrawRect({0, 0, 128, 128}, {0, 1, 0, 1});
    canvas_.PopClip();
    canvas_.PopClip();
    canvas_.DrawRect({0, 120, 8, 8}, {0, 0, 1, 1}); // after the pops: unclipped again
    const Pixels pixels = EndAndRead();
    EXPECT_TRUE(Near(pixels.At(40, 40), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(pixels.At(90, 40), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(pixels.At(20, 40), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(pixels.At(110, 40), {0, 0, 0, 255})); // inside the inner clip, outside the outer
    EXPECT_TRUE(Near(pixels.At(40, 100), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(pixels.At(4, 124), {0, 0, 255, 255}));
    // Red fills the outer clip, 64 x 64 = 4096 pixels, less the 16 x 64 = 1024 that green painted
    // over: 3072. Green and blue pixels have no red, so they stay out of the count.
    EXPECT_EQ(pixels.Count(0, 0, 128, 128, [](glm::ivec4 p) { return p.r > 128; }), 64 * 64 - 16 * 64);
}

TEST_F(CanvasDrawTest, FilledImagesCoverTheirShare)
{
    struct Case
    {
        const char* name;
        FillMethod method;
        float amount;
        // The meaning depends on the method: 0 is left for Horizontal but bottom for Vertical and
        // Radial360. The radial cases also use 1 for right and 2 for top.
        int origin;
        bool clockwise;
        bool expected[4]; // quadrants: top left, top right, bottom left, bottom right
    };
    // Radial fills sweep from the origin side. Three quarters clockwise from the right passes
    // bottom right, bottom left and top left, and leaves only the top right empty.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0.5f, 0, true, {true, false, true, false}},
        {"horizontal from the right", FillMethod::Horizontal, 0.5f, 1, true, {false, true, false, true}},
        {"vertical from the bottom", FillMethod::Vertical, 0.5f, 0, true, {false, false, true, true}},
        {"vertical from the top", FillMethod::Vertical, 0.5f, 1, true, {true, true, false, false}},
        {"radial quarter from the top, clockwise", FillMethod::Radial360, 0.25f, 2, true, {false, true, false, false}},
        {"radial quarter from the top, anticlockwise", FillMethod::Radial360, 0.25f, 2, false, {true, false, false, false}},
        {"radial half from the bottom", FillMethod::Radial360, 0.5f, 0, true, {true, false, true, false}},
        {"radial three quarters from the right", FillMethod::Radial360, 0.75f, 1, true, {true, false, true, true}},
        {"empty", FillMethod::Radial360, 0.0f, 0, true, {false, false, false, false}},
    };
    // The image covers 32..96, so its centre is (64, 64). Each probe lies 16 pixels from it on
    // both axes, the middle of a quadrant and well away from the fill's edges.
    const int probes[4][2] = {{48, 48}, {80, 48}, {48, 80}, {80, 80}};
    for (const Case& c : cases)
    {
        Begin();
        ImageFill fill{c.method, c.amount, c.origin, c.clockwise};
        // With no texture and a white tint, filled parts come out white on black, so Lit alone
        // tells whether the fill reached a probe.
        canvas_.DrawImage(nullptr, {32, 32, 64, 64}, {0, 0, 1, 1}, {1, 1, 1, 1}, nullptr, &fill);
        const Pixels pixels = EndAndRead();
        for (int q = 0; q < 4; ++q)
        {
            EXPECT_EQ(Lit(pixels.At(probes[q][0], probes[q][1])), c.expected[q]) << c.name << ", quadrant " << q;
        }
    }
}

TEST_F(CanvasDrawTest, SlicedImagesKeepTheirCornersAndStretchTheMiddle)
{
    // 3 x 3 texture: red corners, green edges, blue centre (rows bottom first).
    const std::uint8_t r[4] = {255, 0, 0, 255};
    const std::uint8_t g[4] = {0, 255, 0, 255};
    const std::uint8_t b[4] = {0, 0, 255, 255};
    std::vector<std::uint8_t> pixels;
    // The pattern is the same upside down, so the row order cannot affect the result. Each entry
    // adds four bytes, 36 in all for the 3 x 3 texture.
    for (const std::uint8_t* p : {r, g, r, g, b, g, r, g, r})
    {
        pixels.insert(pixels.end(), p, p + 4);
    }
    Texture texture(3, 3);
    texture.SetPixels(pixels);
    // Point sampling keeps each texel a flat colour; smoothing would mix neighbours across the
    // stretched middle and miss the exact colours checked below.
    texture.SetFilter(FilterMode::Point);
    // One texel of border on each side, drawn 10 pixels wide. In the rect below, x 10..110 and y
    // 10..70, the centre is therefore x 20..100, y 20..60, and the probe at x = 22 is just past
    // the left border.
    SliceBorders borders{1, 1, 1, 1, 10.0f, true};

    Begin();
    canvas_.DrawImage(&texture, {10, 10, 100, 60}, {0, 0, 1, 1}, {1, 1, 1, 1}, &borders);
    const Pixels drawn = EndAndRead();
    EXPECT_TRUE(Near(drawn.At(14, 14), {255, 0, 0, 255}));   // corner: 10 x 10 pixels
    EXPECT_TRUE(Near(drawn.At(105, 65), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(drawn.At(60, 14), {0, 255, 0, 255}));   // top edge, stretched
    EXPECT_TRUE(Near(drawn.At(60, 40), {0, 0, 255, 255}));   // centre
    EXPECT_TRUE(Near(drawn.At(14, 40), {0, 255, 0, 255}));   // left edge, as wide as the corner
    EXPECT_TRUE(Near(drawn.At(22, 40), {0, 0, 255, 255}));

    // The second Begin() clears the target, so black in the centre means that nothing was drawn
    // there.
    borders.fillCentre = false;
    Begin();
    canvas_.DrawImage(&texture, {10, 10, 100, 60}, {0, 0, 1, 1}, {1, 1, 1, 1}, &borders);
    EXPECT_TRUE(Near(EndAndRead().At(60, 40), {0, 0, 0, 255}));
}

TEST_F(CanvasDrawTest, CanvasScalesOntoTheTargetAndTransformsMoveDrawing)
{
    // A 64-unit canvas on the 128-pixel target: every unit is two pixels.
    Graphics::SetRenderTarget(&target_);
    Graphics::Clear(true, true, {0, 0, 0, 1});
    // The fixture's Begin() is not used because it fixes the canvas at 128 units.
    canvas_.Begin(&target_, {64.0f, 64.0f});
    EXPECT_FLOAT_EQ(canvas_.PixelScale(), 2.0f);
    EXPECT_EQ(canvas_.PixelToCanvas({64, 32}), glm::vec2(32, 16));
    glm::mat3 shift(1.0f);
    // glm matrices are stored by column, so the third column holds the translation. The 32 units
    // become 64 pixels, and the 16-unit square lands on x 64..96, y 0..32.
    shift[2] = glm::vec3(32.0f, 0.0f, 1.0f);
    canvas_.PushTransform(shift);
    canvas_.DrawRect({0, 0, 16, 16}, {1, 1, 0, 1});
    canvas_.PopTransform();
    const Pixels pixels = EndAndRead();
    EXPECT_TRUE(Near(pixels.At(70, 10), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(pixels.At(10, 10), {0, 0, 0, 255}));
    EXPECT_EQ(pixels.Count(0, 0, 128, 128, Lit), 32 * 32);
}

TEST(CanvasSizeTest, ReferenceScaledToTheTarget)
{
    EXPECT_EQ(Canvas2D::CanvasSizeFor({576, 1024}), glm::vec2(576, 1024));
    EXPECT_EQ(Canvas2D::CanvasSizeFor({288, 512}), glm::vec2(576, 1024));
    // A wider window: matching the width keeps 576 across and shows less height.
    const glm::vec2 wide = Canvas2D::CanvasSizeFor({1152, 1024}, {576, 1024}, 0.0f);
    // A match of 0 scales by width: 1152 / 576 = 2, so the height is 1024 / 2 = 512. A match of 1
    // scales by height: 1024 / 1024 = 1, so the width stays 1152.
    EXPECT_FLOAT_EQ(wide.x, 576.0f);
    EXPECT_FLOAT_EQ(wide.y, 512.0f);
    const glm::vec2 tall = Canvas2D::CanvasSizeFor({1152, 1024}, {576, 1024}, 1.0f);
    EXPECT_FLOAT_EQ(tall.y, 1024.0f);
    EXPECT_FLOAT_EQ(tall.x, 1152.0f);
}

TEST_F(CanvasDrawTest, QuadsBatchUntilTheTextureMaterialOrClipChanges)
{
    Texture other(2, 2);
    Begin();
    canvas_.DrawRect({0, 0, 10, 10}, {1, 0, 0, 1});
    canvas_.DrawRect({20, 0, 10, 10}, {0, 1, 0, 1}); // same (white) texture: same batch
    canvas_.DrawImage(&other, {40, 0, 10, 10});      // another texture
    canvas_.PushClip({0, 0, 64, 64});
    canvas_.DrawImage(&other, {60, 0, 10, 10});      // same texture, but clipped
    canvas_.PopClip();
    canvas_.DrawRect({0, 0, 0, 10}, {1, 1, 1, 1});   // empty: nothing at all
    canvas_.End();
    // One batch for the two rects, one for the image and one for the clipped image. Had the empty
    // rect counted, its return to the white texture without a clip would have made a fourth.
    EXPECT_EQ(canvas_.BatchCount(), 3);
}

TEST_F(CanvasDrawTest, MeshesDrawInCanvasSpaceAboveEarlierQuads)
{
    Material green("Ringshot/Unlit");
    green.SetColor("_Color", {0, 1, 0, 1});
    const Mesh cube = Primitives::Cube(1.0f);
    Begin();
    canvas_.DrawRect({0, 0, 128, 128}, {0, 0, 1, 1});
    // 40 canvas units wide at (64, 64); canvas y grows downwards, so the mesh is flipped to match.
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), {64, 64, 0}), {40, -40, 40});
    // The model matrix scales first and then moves, so the unit cube covers 44..84 on both axes.
    // The probe at (30, 64) is outside it and must still show the blue quad.
    canvas_.DrawMesh(cube, green, model);
    canvas_.DrawRect({0, 0, 8, 8}, {1, 0, 0, 1}); // quads after the mesh draw above it again
    const Pixels pixels = EndAndRead();
    EXPECT_TRUE(Near(pixels.At(64, 64), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(pixels.At(30, 64), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(pixels.At(4, 4), {255, 0, 0, 255}));
}

// Quads of the plain white texture skip the texture fetch; they must blend to exactly the pixels
// a white texture of their own gives, over a background of every shade.
TEST_F(CanvasDrawTest, PlainQuadsBlendLikeQuadsOfAWhiteTexture)
{
    const auto white = Texture::FromImage(2, 2, std::vector<std::uint8_t>(16, 255));
    // Partly transparent black and white, an opaque mix and a colour so faint that it shifts a
    // channel by only a few levels, where a rounding difference would show.
    const Colour colours[] = {{0, 0, 0, 200.0f / 255.0f}, {1, 1, 1, 0.5f}, {0.2f, 0.6f, 0.9f, 1.0f}, {1, 0.5f, 0, 0.03f}};
    for (const Colour& colour : colours)
    {
        SCOPED_TRACE(testing::Message() << colour.r << " " << colour.g << " " << colour.b << " " << colour.a);
        Pixels drawn[2];
        for (int way = 0; way < 2; ++way)
        {
            Begin();
            for (int band = 0; band < 16; ++band)
            {
                const float shade = static_cast<float>(band) / 15.0f;
                // Sixteen opaque bands of 8 pixels fill the height. Red rises from 0 to 1 while
                // green falls, so the blend meets dark and bright values in each channel.
                canvas_.DrawRect({0, band * 8.0f, 128, 8}, {shade, 1.0f - shade, shade * 0.5f, 1});
            }
            if (way == 0)
            {
                canvas_.DrawRect({8, 4, 100, 120}, colour);
            }
            else
            {
                canvas_.DrawImage(white.get(), {8, 4, 100, 120}, {0, 0, 1, 1}, colour);
            }
            drawn[way] = EndAndRead();
        }
        // The bytes are compared with no tolerance, unlike the Near checks elsewhere.
        EXPECT_EQ(drawn[0].data, drawn[1].data);
        // Both points lie in the band at y 56..64, one inside the quad (x 8..108) and one beside
        // it, so only the quad can make them differ. Without this, two pictures that both lack it
        // would pass.
        EXPECT_NE(drawn[0].At(50, 60), drawn[0].At(120, 60)) << "the quad was drawn";
    }
}
