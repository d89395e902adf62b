#include "GpuFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Bloom.h"
#include "engine/render/GaussianBlur.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "support/TempFolder.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace
{
// A camera at +Z looking at the origin with a view 2 units high.
void FlatCamera()
{
    Graphics::SetCamera(glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0)),
                        glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 20.0f), {0, 0, 5});
}

void PerspectiveCamera(const glm::vec3& eye)
{
    Graphics::SetCamera(glm::lookAt(eye, glm::vec3(0), glm::vec3(0, 1, 0)),
                        glm::perspective(glm::radians(40.0f), 1.0f, 0.1f, 50.0f), eye);
}

int Luma(glm::ivec4 p)
{
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}
} // namespace

using DrawTest = GpuFixture;

// Each material change shows in the next draw of the same mesh.
TEST_F(DrawTest, MaterialPropertyChangesShowInTheNextFrame)
{
    struct Case
    {
        const char* name;
        const char* shader;
        std::function<void(Material&)> change;
        glm::ivec4 expected; // the middle of the frame after the change (background black)
    };
    auto blue = std::make_shared<Texture>(1, 1);
    blue->SetPixels({0, 0, 255, 255});
    const Case cases[] = {
        {"colour", "Ringshot/Unlit", [](Material& m) { m.SetColor("_Color", {0, 1, 0, 1}); }, {0, 255, 0, 255}},
        {"texture", "Ringshot/Unlit",
         [&](Material& m) {
             m.SetColor("_Color", {1, 1, 1, 1});
             m.SetTexture("_MainTex", blue);
         },
         {0, 0, 255, 255}},
        {"tint", "Ringshot/Additive", [](Material& m) { m.SetColor("_TintColor", {0.5f, 0, 0, 1}); }, {128, 0, 0, 255}},
        {"emission", "Ringshot/Lit",
         [](Material& m) {
             m.SetColor("_Color", {0, 0, 0, 1});
             m.SetColor("_SpecColor", {0, 0, 0, 0});
             m.SetColor("_EmissionColor", {0, 0, 1, 1});
         },
         {0, 0, 255, 255}},
        {"dissolved", "Ringshot/Dissolve", [](Material& m) { m.SetFloat("_Amount", 1.1f); }, {0, 0, 0, 255}},
        {"particle mask", "Ringshot/Particle",
         [](Material& m) {
             m.SetTexture("_MainTex", Texture::White());
             m.SetFloat("_MinX", 0.3f);
         },
         {0, 0, 0, 255}},
        {"clipped", "Ringshot/Unlit",
         [](Material& m) {
             m.EnableKeyword("ENABLE_CLIP_RECT");
             m.SetVector("_ClipRect", {0.2f, -1.0f, 1.0f, 1.0f});
         },
         {0, 0, 0, 255}},
    };
    RenderTexture target(32, 32, true);
    const Mesh quad = Primitives::Quad(1.0f);
    for (const Case& c : cases)
    {
        Material material(c.shader);
        material.SetColor("_Color", {1, 0, 0, 1});
        material.SetColor("_TintColor", {1, 0, 0, 1});
        Graphics::SetRenderTarget(&target);
        FlatCamera();
        Graphics::Clear(true, true, {0, 0, 0, 1});
        Graphics::DrawMesh(quad, glm::mat4(1.0f), material);
        const Pixels before = Read(target);
        EXPECT_GT(before.At(16, 16).r, 200) << c.name << ": red before the change";
        EXPECT_TRUE(Near(before.At(1, 1), {0, 0, 0, 255})) << c.name << ": the quad covers only the middle";

        c.change(material);
        Graphics::SetRenderTarget(&target);
        Graphics::Clear(true, true, {0, 0, 0, 1});
        Graphics::DrawMesh(quad, glm::mat4(1.0f), material);
        EXPECT_TRUE(Near(Read(target).At(16, 16), c.expected)) << c.name;
    }
}

TEST_F(DrawTest, BlitCopiesAndBlurSpreadsAcrossItsPassDirection)
{
    // Left half white, right half black: a vertical edge.
    std::vector<std::uint8_t> rows(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            std::fill_n(rows.begin() + (y * 64 + x) * 4, 4, std::uint8_t{255});
        }
    }
    auto edge = std::make_shared<Texture>(64, 64);
    edge->SetPixels(rows);
    RenderTexture copy(64, 64, false);
    RenderTexture blurred(64, 64, false);
    Graphics::Blit(edge.get(), &copy);
    const Pixels copied = Read(copy);
    EXPECT_TRUE(Near(copied.At(31, 10), {255, 255, 255, 255}, 0));
    EXPECT_TRUE(Near(copied.At(32, 10), {0, 0, 0, 0}, 0));

    Material blur(Shader::Find("Hidden/Blur"));
    blur.SetFloat("_BlurIntensity", 1.5f);
    Graphics::Blit(&copy, &blurred, &blur, 0);
    const Pixels across = Read(blurred);
    EXPECT_GT(across.At(33, 10).r, 10);
    EXPECT_LT(across.At(30, 10).r, 250);
    EXPECT_TRUE(Near(across.At(5, 10), {255, 255, 255, 255}, 1));
    EXPECT_TRUE(Near(across.At(60, 10), {0, 0, 0, 0}, 1));

    // The vertical pass runs along the edge and leaves it sharp.
    Graphics::Blit(&copy, &blurred, &blur, 1);
    const Pixels along = Read(blurred);
    EXPECT_TRUE(Near(along.At(31, 10), {255, 255, 255, 255}, 1));
    EXPECT_TRUE(Near(along.At(32, 10), {0, 0, 0, 0}, 1));

    // Both passes through the helper, at half size: the edge spreads further.
    GaussianBlur::Apply(&copy, &blurred, 1.0f, 2, 2);
    const Pixels both = Read(blurred);
    EXPECT_GT(both.At(36, 10).r, 5);
    EXPECT_LT(both.At(27, 10).r, 250);
}

// An image file's texture lets go of its CPU copy once it is on the GPU: it still draws, and its
// pixels read back from the file when asked for. Whether it is opaque comes from its alpha.
TEST_F(DrawTest, ImageTexturesDrawAndGiveTheirPixelsAfterUpload)
{
    struct Case
    {
        const char* name;
        std::uint8_t cornerAlpha;
        bool opaque;
    };
    const Case cases[] = {{"opaque", 255, true}, {"one see-through pixel", 0, false}};
    TempFolder temp;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 4 x 2, top row red, bottom row green; the top-left pixel's alpha as the case says.
        std::vector<std::uint8_t> rows;
        for (int i = 0; i < 8; ++i)
        {
            const bool top = i < 4;
            rows.insert(rows.end(), {static_cast<std::uint8_t>(top ? 255 : 0), static_cast<std::uint8_t>(top ? 0 : 255), 0,
                                     static_cast<std::uint8_t>(i == 0 ? c.cornerAlpha : 255)});
        }
        const std::string path = temp / (std::string(c.name) + ".png");
        ASSERT_TRUE(ImageFile::WritePng(path, 4, 2, rows, false));
        Texture::ClearCache();
        const std::shared_ptr<Texture> texture = Texture::Load(path);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Opaque(), c.opaque);

        RenderTexture target(4, 2, false);
        Graphics::Blit(texture.get(), &target);
        const Pixels drawn = Read(target);
        EXPECT_TRUE(Near(drawn.At(2, 0), {255, 0, 0, 255}, 1));
        EXPECT_TRUE(Near(drawn.At(2, 1), {0, 255, 0, 255}, 1));

        EXPECT_EQ(texture->GetPixel(0, 1), glm::u8vec4(255, 0, 0, c.cornerAlpha)) << "rows bottom first";
        EXPECT_EQ(texture->Pixels().size(), 4u * 2u * 4u);
        texture->SetPixels(0, 0, 1, 1, std::vector<std::uint8_t>{0, 0, 255, 255}.data());
        EXPECT_FALSE(texture->Opaque()) << "a written block is not known to be opaque";
        EXPECT_EQ(texture->GetPixel(1, 1), glm::u8vec4(255, 0, 0, 255)) << "the rest kept through the write";
    }
    Texture::ClearCache();
}

TEST_F(DrawTest, BloomGlowsAroundBrightPixelsOnly)
{
    RenderTexture scene(64, 64, true);
    RenderTexture result(64, 64, false);
    Graphics::SetRenderTarget(&scene);
    Graphics::Clear(true, true, {0.1f, 0.1f, 0.1f, 1});
    FlatCamera();
    Material white("Ringshot/Unlit");
    Graphics::DrawMesh(Primitives::Quad(0.25f), glm::mat4(1.0f), white);

    BloomSettings bloom;
    bloom.threshold = 0.8f;
    bloom.intensity = 1.5f;
    Bloom::Apply(&scene, &result, bloom);
    const Pixels glowing = Read(result);
    const int beside = glowing.At(38, 32).r; // just outside the square (it spans 28..36)
    EXPECT_GT(beside, 26 + 10);
    EXPECT_TRUE(Near(glowing.At(2, 2), {26, 26, 26, 255}, 2)); // dim pixels far away do not glow

    bloom.threshold = 2.0f; // nothing is that bright
    Bloom::Apply(&scene, &result, bloom);
    EXPECT_TRUE(Near(Read(result).At(38, 32), {26, 26, 26, 255}, 2));
}

// The camera's in-place bloom draws its glow only over the screen tiles near bright pixels; that must
// give what the whole-frame composite gives. Bright dots sit on tile corners and edges, one far from
// any other, over a dim background that stays below the threshold.
TEST_F(DrawTest, InPlaceBloomMatchesTheWholeFrameComposite)
{
    struct Case
    {
        const char* name;
        float radius;
        int iterations;
        float intensity;
        Colour tint;
    };
    const Case cases[] = {
        {"defaults", 1.0f, 1, 1.0f, Colours::White},
        {"wide and spread", 2.5f, 3, 1.5f, Colours::White},
        {"faint tint", 1.0f, 1, 0.6f, {0.05f, 0.02f, 0.3f, 1.0f}},
    };
    constexpr int size = 256; // 8 x 8 tiles of 32 pixels
    RenderTexture scene(size, size, true);
    Material white("Ringshot/Unlit");
    const glm::vec2 dots[] = {{-0.5f, -0.5f}, {0.0f, 0.0f}, {0.25f, -0.125f}, {0.9f, 0.7f}, {-0.97f, 0.97f}};
    auto drawScene = [&](RenderTexture& target) {
        Graphics::SetRenderTarget(&target);
        Graphics::Clear(true, true, {0.3f, 0.2f, 0.25f, 1});
        FlatCamera();
        for (const glm::vec2 dot : dots)
        {
            Graphics::DrawMesh(Primitives::Quad(0.05f), glm::translate(glm::mat4(1.0f), glm::vec3(dot, 0.0f)), white);
        }
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BloomSettings bloom;
        bloom.radius = c.radius;
        bloom.iterations = c.iterations;
        bloom.intensity = c.intensity;
        bloom.tint = c.tint;

        drawScene(scene);
        RenderTexture whole(size, size, false);
        Bloom::Apply(&scene, &whole, bloom);
        const Pixels expected = Read(whole);

        Bloom::ApplyInPlace(scene, bloom);
        const Pixels inPlace = Read(scene);

        int differing = 0;
        int glowing = 0;
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                differing += Near(inPlace.At(x, y), expected.At(x, y), 1) ? 0 : 1;
                glowing += expected.At(x, y).r > 80 ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(glowing, 5 * 16) << "every dot glows beyond itself";
    }
}

TEST_F(DrawTest, GlassIsTransparentLitAndBrightestAtItsRim)
{
    RenderTexture target(96, 96, true);
    const Mesh sphere = Primitives::Sphere(1.0f, 24, 48);
    Material glass("Custom/MyGlassLow");
    glass.SetColor("_ColorGlass", {0.3f, 0.6f, 1.0f, 0.3f});
    glass.SetFloat("_FresnelStrength", 1.5f);
    glass.SetFloat("_SpecularIntensity", 0.0f);

    auto drawOver = [&](const Colour& background) {
        Graphics::SetRenderTarget(&target);
        Graphics::Clear(true, true, background);
        PerspectiveCamera({0, 0, 4});
        Graphics::DrawMesh(sphere, glm::mat4(1.0f), glass);
        return Read(target);
    };
    const Pixels dark = drawOver({0, 0, 0, 1});
    const Pixels light = drawOver({1, 1, 1, 1});
    // The sphere covers the middle; its edge is near x = 48 +- 31.
    const glm::ivec4 centreDark = dark.At(48, 48);
    const glm::ivec4 centreLight = light.At(48, 48);
    EXPECT_GT(Luma(centreLight), Luma(centreDark) + 60) << "the background shows through the middle";
    EXPECT_GT(centreDark.b, centreDark.r) << "tinted by its colour";
    const glm::ivec4 rim = dark.At(48 + 29, 48);
    EXPECT_GT(Luma(rim), Luma(centreDark) + 40) << "the rim is brighter than the face";

    // Fully faded glass leaves the background untouched.
    glass.SetFloat("_Transparency", 0.0f);
    EXPECT_TRUE(Near(drawOver({0.2f, 0.4f, 0.6f, 1}).At(48, 48), {51, 102, 153, 255}, 1));
}

TEST_F(DrawTest, RefractingGlassBendsWhatIsBehindIt)
{
    // Stripes behind a glass slab: the high quality shader samples the copy with an offset.
    RenderTexture target(64, 64, true);
    RenderTexture grab(64, 64, false);
    Material stripes("Ringshot/Unlit");
    auto texture = std::make_shared<Texture>(8, 1);
    texture->SetPixels({255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255,
                        255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255});
    texture->SetFilter(FilterMode::Point);
    stripes.SetTexture("_MainTex", texture);
    Material glass("Custom/MyGlass");
    glass.SetFloat("_SpecularIntensity", 0.0f);
    glass.SetFloat("_FresnelStrength", 0.0f);
    glass.SetColor("_ColorGlass", {1, 1, 1, 0.0f});
    glass.SetFloat("_ReflectionIntensity", 0.0f);
    glass.SetFloat("_EmissiveIntensity", 0.0f);

    auto draw = [&](float offsetX) {
        glass.SetFloat("_RefractionOffsetX", offsetX);
        Graphics::SetRenderTarget(&target);
        FlatCamera();
        Graphics::Clear(true, true, {0, 0, 0, 1});
        Graphics::DrawMesh(Primitives::Quad(2.0f), glm::translate(glm::mat4(1.0f), {0, 0, -1}), stripes);
        Graphics::Blit(&target, &grab);
        Graphics::SetGlobalTexture("_GrabTexture", &grab);
        Graphics::SetRenderTarget(&target);
        Graphics::DrawMesh(Primitives::Cube(1.0f), glm::mat4(1.0f), glass);
        Graphics::SetGlobalTexture("_GrabTexture", nullptr);
        return Read(target);
    };
    const Pixels straight = draw(0.0f);
    const Pixels bent = draw(12.5f); // a shift of 1/8 of the view: one stripe
    const glm::ivec4 a = straight.At(32, 32);
    const glm::ivec4 b = bent.At(32, 32);
    EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.b - b.b), 150) << "the stripe seen through the glass moved";
}

// A greyscale file keeps one byte a pixel on the GPU and draws as the grey it holds; grey with an
// alpha channel is still RGBA.
TEST_F(DrawTest, GreyImagesTakeOneBytePerPixelAndDrawAsTheirGrey)
{
    struct Case
    {
        const char* name;
        int channels;
        TextureFormat format;
    };
    const Case cases[] = {{"grey", 1, TextureFormat::Grey8}, {"grey and alpha", 2, TextureFormat::RGBA8}};
    TempFolder temp;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 2 x 2, top row 200 and 40, bottom row 0 and 255, as an image tool writes it.
        const std::uint8_t grey[] = {200, 40, 0, 255};
        std::vector<std::uint8_t> file;
        for (std::uint8_t g : grey)
        {
            file.push_back(g);
            if (c.channels == 2)
            {
                file.push_back(255);
            }
        }
        const std::string path = temp / (std::string(c.name) + ".png");
        ASSERT_TRUE(ImageFile::WritePng(path, 2, 2, file, false, c.channels));
        Texture::ClearCache();
        const std::shared_ptr<Texture> texture = Texture::Load(path);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->PixelFormat(), c.format);
        EXPECT_TRUE(texture->Opaque());

        RenderTexture target(2, 2, false);
        Graphics::Blit(texture.get(), &target);
        const Pixels drawn = Read(target);
        EXPECT_TRUE(Near(drawn.At(0, 0), {200, 200, 200, 255}, 1));
        EXPECT_TRUE(Near(drawn.At(1, 0), {40, 40, 40, 255}, 1));
        EXPECT_TRUE(Near(drawn.At(1, 1), {255, 255, 255, 255}, 1));
        // Let go of after the upload and read again from the file.
        EXPECT_EQ(texture->GetPixel(0, 1), glm::u8vec4(200, 200, 200, 255)) << "rows bottom first";
        EXPECT_EQ(texture->GetPixel(0, 0), glm::u8vec4(0, 0, 0, 255));
        EXPECT_EQ(texture->Pixels().size(), c.format == TextureFormat::Grey8 ? 4u : 16u);
    }
    Texture::ClearCache();
}

TEST_F(DrawTest, SavedPngHasTheTopRowFirst)
{
    RenderTexture target(16, 8, true);
    Graphics::SetRenderTarget(&target);
    FlatCamera();
    Graphics::Clear(true, true, {0, 0, 1, 1});
    Material red("Ringshot/Unlit");
    red.SetColor("_Color", {1, 0, 0, 1});
    // The top half of the view.
    Graphics::DrawMesh(Primitives::Quad(2.0f), glm::translate(glm::mat4(1.0f), {0, 1, 0}), red);
    TempFolder folder;
    ASSERT_TRUE(target.SavePng(folder / "shots/frame.png"));
    const auto image = ImageFile::Read(folder / "shots/frame.png");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    EXPECT_EQ(image->rgba[0], 255);                 // top left red
    EXPECT_EQ(image->rgba[(7 * 16) * 4 + 2], 255);  // bottom left blue
    EXPECT_FALSE(std::filesystem::exists(folder / "shots/frame.png.tmp"));
}

TEST_F(DrawTest, TexturesComeFromPngFilesAndAreCached)
{
    TempFolder folder;
    // Top row red, bottom row green, as an image tool writes it.
    const std::vector<std::uint8_t> topFirst = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    ASSERT_TRUE(ImageFile::WritePng(folder / "t.png", 2, 2, topFirst, false));
    auto texture = Texture::Load(folder / "t.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Texture::Load(folder / "t.png"), texture);
    EXPECT_EQ(texture->GetPixel(0, 1), glm::u8vec4(255, 0, 0, 255)); // v up: the top row is row 1
    EXPECT_EQ(texture->GetPixel(0, 0), glm::u8vec4(0, 255, 0, 255));
    LogCapture log;
    EXPECT_EQ(Texture::Load(folder / "missing.png"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.png"));
    Texture::ClearCache();
}

TEST(RenderTexturePoolTest, ReleasedTexturesAreReusedThenFreed)
{
    RenderTexture::CollectUnused(-1);
    RenderTexture* a = RenderTexture::GetTemporary(32, 16);
    RenderTexture* b = RenderTexture::GetTemporary(32, 16);
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(32, 16), a);
    EXPECT_NE(RenderTexture::GetTemporary(32, 16, true), a); // with depth is another kind
    EXPECT_EQ(RenderTexture::InUseCount(), 3);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
    {
        LogCapture log;
        RenderTexture::ReleaseTemporary(b);
        RenderTexture own(4, 4);
        RenderTexture::ReleaseTemporary(&own);
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    }
    for (int frame = 0; frame < 5; ++frame)
    {
        RenderTexture::CollectUnused(3);
    }
    EXPECT_EQ(RenderTexture::PooledCount(), 1); // only the one still in use is left
}

// One GLSL body serves desktop GL 3.3 and GLES 3.0: every pass and keyword of every built-in shader
// must build under both prefixes (Mesa's desktop context also takes "#version 300 es").
TEST_F(DrawTest, EveryBuiltInShaderBuildsInBothDialects)
{
    for (bool gles : {false, true})
    {
        Graphics::ContextCreated(gles);
        LogCapture log;
        for (const std::string& name : Shader::Names())
        {
            auto shader = Shader::Find(name);
            for (int pass = 0; pass < shader->PassCount(); ++pass)
            {
                for (std::uint32_t mask = 0; mask < (1u << shader->Desc().keywords.size()); ++mask)
                {
                    EXPECT_NE(shader->Program(pass, mask).id, 0u)
                        << name << " pass " << pass << " keywords " << mask << (gles ? " (ES)" : "");
                }
            }
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
    }
    Graphics::ContextCreated(false);
}
