/*
 * Renders small scenes on the graphics device and compares single pixels with colours worked out
 * by hand. The helpers put cameras, quads and flat-coloured materials into the current scene; a
 * frame is then drawn by the render system and read back into memory. Cameras look down -Z from z
 * = 10, so a larger z is nearer. Scene and render state are shared by the whole program, which is
 * why the engine is reset before and after each test. Small tolerances absorb rounding in 8-bit
 * colours.
 */
#include "GpuFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;

namespace
{
class SceneRenderTest : public GpuFixture
{
protected:
    // The graphics part of the fixture is set up before the engine is reset.
    void SetUp() override
    {
        GpuFixture::SetUp();
        EngineFixture::ResetEngine();
    }
    void TearDown() override { EngineFixture::ResetEngine(); }

    // The half height of the view is 1, so a 64 pixel frame shows 2 units at 32 pixels per unit.
    // Size does not change with distance, which lets tests place quads in depth without moving
    // their edges on the screen.
    Camera* AddCamera(const std::string& name, float depth, const Colour& background)
    {
        SceneObject* object = Scene::Current().CreateObject(name);
        object->GetTransform().SetPosition({0, 0, 10});
        auto* camera = object->AddComponent<Camera>();
        camera->projection = ProjectionKind::Orthographic;
        camera->orthographicSize = 1.0f;
        camera->depth = depth;
        camera->backgroundColour = background;
        return camera;
    }

    // Each quad gets its own mesh and sits centred on the view axis, so quads of different z
    // overlap at the middle pixel.
    MeshRenderer* AddQuad(const std::string& name, float z, float size, std::shared_ptr<Material> material, int layer = 0)
    {
        SceneObject* object = Scene::Current().CreateObject(name);
        object->GetTransform().SetPosition({0, 0, z});
        object->SetLayer(layer);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMesh(std::make_shared<Mesh>(Primitives::Quad(size)));
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    static std::shared_ptr<Material> Colour(const char* shader, const engine::Colour& colour)
    {
        auto material = std::make_shared<Material>(shader);
        material->SetColor("_Color", colour);
        return material;
    }

    // Draws the scene as it stands and reads the result back. Tests call it again after a change
    // to see the effect.
    Pixels Frame(int size = 64)
    {
        RenderSystem::RenderFrame({size, size}, false);
        return Read(*RenderSystem::LastFrame());
    }
};
} // namespace

TEST_F(SceneRenderTest, TransparentObjectsBlendFarToNearWhateverTheirOrder)
{
    AddCamera("Camera", 0, {0, 0, 0, 1});
    // Made near first, so drawing in creation order would blend them the wrong way round.
    AddQuad("Near", 1.0f, 1.0f, Colour("Ringshot/UnlitTransparent", {1, 0, 0, 0.5f}));
    AddQuad("Far", 0.0f, 1.0f, Colour("Ringshot/UnlitTransparent", {0, 0, 1, 0.5f}));
    const Pixels pixels = Frame();
    // Blue over black, then red over that.
    EXPECT_TRUE(Near(pixels.At(32, 32), {128, 0, 64, 255}, 3));

    // An opaque quad behind both still shows through them, and one in front hides them.
    AddQuad("Back", -1.0f, 2.0f, Colour("Ringshot/Unlit", {0, 1, 0, 1}));
    // Starting from green instead, half blue gives (0, 128, 128) and half red then gives (128, 64,
    // 64). The opaque quad was added last, so creation order does not decide here either.
    EXPECT_TRUE(Near(Frame().At(32, 32), {128, 64, 64, 255}, 3));
    AddQuad("Front", 2.0f, 0.5f, Colour("Ringshot/Unlit", {1, 1, 1, 1}));
    EXPECT_TRUE(Near(Frame().At(32, 32), {255, 255, 255, 255}, 1));
}

TEST_F(SceneRenderTest, CamerasDrawByDepthAndSeeOnlyTheirLayers)
{
    Camera* world = AddCamera("World", 0, {0.2f, 0.2f, 0.2f, 1});
    world->cullingMask = 1u << 0;
    Camera* guide = AddCamera("Guide", 5, {0, 0, 0, 1});
    guide->cullingMask = 1u << 4;
    // Clearing depth alone keeps the first camera's picture; clearing colour too would put this
    // camera's black background over it.
    guide->clearMode = ClearMode::DepthOnly;
    AddQuad("Plain", 0.0f, 2.0f, Colour("Ringshot/Unlit", {1, 0, 0, 1}), 0);
    AddQuad("Guided", 5.0f, 0.5f, Colour("Ringshot/Unlit", {0, 1, 0, 1}), 4);
    // No camera sees layer 9. This quad is the nearest and fills the view, so drawing it by
    // mistake would turn everything blue.
    AddQuad("Hidden", 6.0f, 2.0f, Colour("Ringshot/Unlit", {0, 0, 1, 1}), 9);

    // The overlay sits between the two cameras: above the world, below the guide.
    Canvas2D canvas;
    // The order value 1 falls between the camera depths 0 and 5. The callback refers to the canvas
    // by reference, so it has to be removed before the canvas goes out of scope.
    const int overlay = RenderSystem::AddOverlay(1.0f, [&](const OverlayContext& context) {
        canvas.Begin(context.target, glm::vec2(context.size));
        canvas.DrawRect({0, 0, 64, 64}, {1, 1, 1, 0.5f});
        canvas.End();
    });
    const Pixels pixels = Frame();
    RenderSystem::RemoveOverlay(overlay);
    // The guided quad covers pixels 24 to 40. Pure green here shows that it was drawn after the
    // half-white overlay, which would have paled it.
    EXPECT_TRUE(Near(pixels.At(32, 32), {0, 255, 0, 255}, 1));
    EXPECT_TRUE(Near(pixels.At(4, 4), {255, 128, 128, 255}, 2)); // red under the half-white overlay

    guide->GetObject()->SetActive(false);
    EXPECT_TRUE(Near(Frame().At(32, 32), {255, 0, 0, 255}, 1)); // the world camera never saw layer 4
}

TEST_F(SceneRenderTest, ViewportRectSkyboxAndCapture)
{
    Camera* camera = AddCamera("Camera", 0, {1, 0, 0, 1});
    // The sky camera has the lower depth and fills the whole frame first. This camera then covers
    // the left half, so column 10 tests one camera and column 50 the other.
    camera->viewportRect = {0.0f, 0.0f, 0.5f, 1.0f}; // the left half
    Camera* sky = AddCamera("Sky", -1, {0, 0, 0, 1});
    sky->clearMode = ClearMode::Skybox;
    // An orthographic view has the same direction at each pixel and would give a single sky
    // colour; perspective spreads the directions from the horizon upwards.
    sky->projection = ProjectionKind::Perspective;
    sky->skybox = std::make_shared<Material>("Ringshot/Skybox");
    sky->skybox->SetColor("_TopColor", {0, 0, 1, 1});
    sky->skybox->SetColor("_HorizonColor", {0, 1, 0, 1});
    sky->skybox->SetColor("_BottomColor", {0, 1, 0, 1});
    RenderTexture capture(64, 64, false);
    // Asks for one copy of this camera's picture. The request is used up by the next frame, so
    // nothing is left to take afterwards.
    camera->CaptureNextFrame(&capture);

    const Pixels pixels = Frame();
    EXPECT_TRUE(Near(pixels.At(10, 32), {255, 0, 0, 255}, 1));
    // The sky camera looks along the horizon: green in the middle, bluer towards the top.
    const glm::ivec4 middle = pixels.At(50, 32);
    const glm::ivec4 top = pixels.At(50, 0);
    EXPECT_GT(middle.g, 200);
    EXPECT_GT(top.b, middle.b + 20);
    // The capture holds the frame as the camera left it, once.
    EXPECT_TRUE(Near(Read(capture).At(10, 32), {255, 0, 0, 255}, 1));
    EXPECT_EQ(camera->TakeCapture(), nullptr);
}

// The panorama sky: the camera's view direction picks the column, the turn moves it round, and the
// stars' grey mixes white over the colour.
TEST_F(SceneRenderTest, PanoramaSkyTurnsAndMixesItsStarsOverItsColour)
{
    struct Case
    {
        const char* name;
        float rotation;
        std::uint8_t stars;
        glm::ivec4 expected;
    };
    // The stars are mixed as colour + (white - colour) * grey. With 128 of 255, red keeps its 255
    // while green and blue rise from 0 to 128.
    const Case cases[] = {
        {"ahead, no stars", 0.0f, 0, {255, 0, 0, 255}},
        {"turned half round", 180.0f, 0, {0, 255, 0, 255}},
        {"stars at half", 0.0f, 128, {255, 128, 128, 255}},
    };
    // Two columns, their centres a half turn apart: red ahead of a camera looking down -z, green behind.
    auto colour = std::make_shared<Texture>(2, 1);
    colour->SetPixels({255, 0, 0, 255, 0, 255, 0, 255});
    // The turn can push the lookup past the edge of the picture, and repeating brings it round to
    // the other column.
    colour->SetWrap(WrapMode::Repeat);
    Camera* sky = AddCamera("Sky", 0, {0, 0, 0, 1});
    sky->clearMode = ClearMode::Skybox;
    sky->projection = ProjectionKind::Perspective;
    sky->skybox = std::make_shared<Material>("Ringshot/Skybox");
    sky->skybox->EnableKeyword("SKYBOX_PANORAMA");
    sky->skybox->SetTexture("_MainTex", colour);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto stars = std::make_shared<Texture>(2, 1, TextureFormat::Grey8);
        // A grey texture holds one byte per pixel, so two values fill the 2 by 1 picture evenly
        // and the direction does not matter for the stars.
        stars->SetPixels({c.stars, c.stars});
        sky->skybox->SetTexture("_StarTex", stars);
        sky->skybox->SetFloat("_Rotation", c.rotation);
        EXPECT_TRUE(Near(Frame().At(32, 32), c.expected, 3));
    }
}

TEST_F(SceneRenderTest, CameraBloomSpreadsGlowFromBrightObjects)
{
    Camera* camera = AddCamera("Camera", 0, {0, 0, 0, 1});
    AddQuad("Light", 0.0f, 0.25f, Colour("Ringshot/Unlit", {1, 1, 1, 1}));
    // The square is 0.25 * 32 = 8 pixels wide and ends at column 36. Column 38 is black without
    // bloom, so light found there later has spread from the square.
    const glm::ivec4 plain = Frame().At(38, 32); // 2 pixels right of the square
    // The effects as a whole and bloom itself have separate switches, and both are turned on.
    camera->postEffects.enabled = true;
    camera->postEffects.bloom.enabled = true;
    camera->postEffects.bloom.intensity = 2.0f;
    const glm::ivec4 glowing = Frame().At(38, 32);
    EXPECT_LT(plain.r, 5);
    EXPECT_GT(glowing.r, 20);
}

TEST_F(SceneRenderTest, GlassRingsDrawAtBothQualities)
{
    AddCamera("Camera", 0, {0.05f, 0.05f, 0.1f, 1})->projection = ProjectionKind::Perspective;
    auto high = std::make_shared<Material>("Custom/MyGlass");
    auto low = std::make_shared<Material>("Custom/MyGlassLow");
    std::vector<MeshRenderer*> arcs;
    for (int i = 0; i < 12; ++i)
    {
        SceneObject* object = Scene::Current().CreateObject("Arc");
        auto* renderer = object->AddComponent<MeshRenderer>();
        // Each arc covers 28 degrees of its 30 degree share, from 1 to 29, 31 to 59 and so on,
        // which leaves gaps of 2 degrees.
        renderer->SetMesh(std::make_shared<Mesh>(Primitives::Arc(2.0f, 2.4f, 0.3f, i * 30.0f + 1.0f, 28.0f)));
        renderer->SetSharedMaterial(high);
        arcs.push_back(renderer);
    }
    const Pixels highFrame = Frame(128);
    // The statistics describe the latest frame, so they are taken before the next one is drawn.
    const FrameStats highStats = RenderSystem::LastStats();
    for (MeshRenderer* arc : arcs)
    {
        arc->SetSharedMaterial(low);
    }
    const Pixels lowFrame = Frame(128);
    const FrameStats lowStats = RenderSystem::LastStats();
    for (const Pixels* frame : {&highFrame, &lowFrame})
    {
        // The ring is drawn (brighter than the background) and the middle stays empty.
        const int ring = frame->Count(0, 0, 128, 128, [](glm::ivec4 p) { return p.r + p.g + p.b > 120; });
        EXPECT_GT(ring, 200);
        EXPECT_TRUE(Near(frame->At(64, 64), {13, 13, 26, 255}, 2));
    }
    // The high quality copies the scene behind the glass; the low one does not.
    EXPECT_EQ(highStats.blits, lowStats.blits + 1);
    EXPECT_EQ(highStats.drawCalls, lowStats.drawCalls + 1);
}

TEST_F(SceneRenderTest, ParticlesAndTrailsDraw)
{
    AddCamera("Camera", 0, {0, 0, 0, 1});
    SceneObject* object = Scene::Current().CreateObject("Sparks");
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->Settings().shape = EmitterShape::Point;
    particles->Settings().startSpeed = {0, 0};
    particles->Settings().startSize = {0.5f, 0.5f};
    particles->Settings().startColour = {1, 0.5f, 0, 1};
    particles->Settings().emissionRate = 0;
    particles->Settings().bursts = {{0.0f, 1}};
    // Lets the system start and release its burst of one. With no speed and a point shape the
    // particle stays at the origin, in the middle of the view.
    EngineFixture::Step(2);
    ASSERT_EQ(particles->ParticleCount(), 1);
    const glm::ivec4 centre = Frame().At(32, 32);
    EXPECT_GT(centre.r, 150); // an additive soft dot, brightest in its middle
    EXPECT_GT(centre.r, centre.g);
    particles->Stop(true, true);
    // Stopping with clearing removes the live particle too, so the next frame shows the bare
    // background.
    EXPECT_TRUE(Near(Frame().At(32, 32), {0, 0, 0, 255}, 1));
}

TEST_F(SceneRenderTest, ScreenshotWritesTheLastFrame)
{
    AddCamera("Camera", 0, {0, 1, 0, 1});
    // The returned pixels are not needed. The call is made so that there is a last frame to save.
    Frame(32);
    TempFolder folder;
    ASSERT_TRUE(RenderSystem::SaveScreenshotPng(folder / "shot.png"));
    const auto image = ImageFile::Read(folder / "shot.png");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 32);
    // The bytes run red, green, blue, alpha, so index 1 is the green of the first pixel, full in a
    // frame cleared to green.
    EXPECT_EQ(image->rgba[1], 255);
}
