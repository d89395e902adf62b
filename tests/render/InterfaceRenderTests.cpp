/*
 * Small interface trees are rendered offscreen and judged by the pixels read back. The fixture
 * starts each test with an empty scene holding one canvas root, under which the tests hang rects,
 * text or a template. Most tests then go through Draw, which clears the target, renders the
 * interface alone and returns the pixels, and look up points in canvas units. The last test
 * renders whole frames through RenderSystem instead, because it counts the draw calls of a camera
 * below the interface. Scene, screen size and assets folder are global state, so what a test
 * changes is put back for the next one.
 */
#include "GpuFixture.h"

#include "engine/app/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "framework/GameTypes.h"

#include <filesystem>

using namespace engine;

namespace
{
// The interface drawn into a 144 x 256 target: a quarter of the 576 x 1024 reference, so one
// target pixel is four canvas units.
class InterfaceRenderTest : public GpuFixture
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP in the base leaves just the base's SetUp and control comes back here, so the
        // skip has to be asked for before anything is built.
        GpuFixture::SetUp();
        if (IsSkipped())
        {
            return;
        }
        RegisterEngineTypes();
        RegisterGameTypes();
        Scene::Current().Clear();
        // The override gives the canvas the target's size, which is what makes the factor of four
        // in At hold.
        Canvas::SetScreenSizeOverride(glm::vec2(144.0f, 256.0f));
        root = Scene::Current().CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
    }
    // GoogleTest calls this after a skipped SetUp as well, so it must not count on root having
    // been made.
    void TearDown() override
    {
        Scene::Current().Clear();
        Canvas::SetScreenSizeOverride(std::nullopt);
    }

    // A solid rect by its canvas rect (top left, size), anchored to its parent's top-left corner.
    Image* Solid(const std::string& name, Rect rect, Colour colour, SceneObject* parent = nullptr)
    {
        SceneObject* object = Scene::Current().CreateObject(name, parent != nullptr ? parent : root);
        auto* transform = object->AddComponent<RectTransform>();
        // With both anchors and the pivot on the top-left corner, the size delta is the plain size
        // and the anchored position is the offset between the two corners.
        transform->SetAnchors({0, 1}, {0, 1});
        transform->SetPivot({0, 1});
        transform->SetSizeDelta(rect.Size());
        // The rect is given in canvas coordinates even for a child, so the parent's corner is
        // taken off; the parent must already be in its final place.
        const glm::vec2 origin =
            parent != nullptr ? parent->GetComponent<RectTransform>()->CanvasRect().Min() : glm::vec2(0.0f);
        // Canvas rects count y downwards and anchored positions upwards, hence the swapped
        // subtraction. A child at (0, 180) under a parent at (100, 100) gets (-100, -80).
        transform->SetAnchoredPosition({rect.x - origin.x, origin.y - rect.y});
        auto* image = object->AddComponent<Image>();
        image->color = colour;
        return image;
    }
    Pixels Draw()
    {
        Graphics::SetRenderTarget(&target);
        // Cleared to opaque black, so an untouched pixel reads (0, 0, 0, 255) and a
        // half-transparent colour blends against a known ground.
        Graphics::Clear(true, true, {0, 0, 0, 1});
        UISystem::Render(batch, &target);
        return Read(target);
    }
    // The target pixel at a canvas point.
    static glm::ivec4 At(const Pixels& pixels, float x, float y)
    {
        // The cast drops the fraction: canvas (250, 250) is 62.5 target pixels in and reads pixel
        // (62, 62). Points close to an edge may therefore land on the neighbouring side.
        return pixels.At(static_cast<int>(x / 4.0f), static_cast<int>(y / 4.0f));
    }

    SceneObject* root = nullptr;
    RenderTexture target{144, 256, true};
    Canvas2D batch;
};
} // namespace

TEST_F(InterfaceRenderTest, AMaskedChildIsClippedToTheMask)
{
    Image* mask = Solid("Mask", {100, 100, 200, 200}, {0, 0, 1, 1});
    mask->GetObject()->AddComponent<RectMask>();
    // The child is wider than the mask on both sides but lies within its height: x 0 to 576
    // against 100 to 300, y 180 to 220. The clipping to be seen is thus purely horizontal.
    Solid("Child", {0, 180, 576, 40}, {1, 0, 0, 1}, mask->GetObject());

    const Pixels pixels = Draw();
    EXPECT_TRUE(Near(At(pixels, 200, 200), {255, 0, 0, 255})) << "inside the mask";
    EXPECT_TRUE(Near(At(pixels, 40, 200), {0, 0, 0, 255})) << "left of the mask";
    EXPECT_TRUE(Near(At(pixels, 500, 200), {0, 0, 0, 255})) << "right of the mask";
    EXPECT_TRUE(Near(At(pixels, 200, 120), {0, 0, 255, 255})) << "the mask's own image is not clipped";
    // The mask's blue has no red in it, so this counts the child's pixels alone, over the whole
    // target; a spill anywhere would raise the number.
    const int red = pixels.Count(0, 0, 144, 256, [](glm::ivec4 p) { return p.r > 128; });
    EXPECT_EQ(red, 50 * 10) << "exactly the overlap: 200 x 40 canvas units";
}

TEST_F(InterfaceRenderTest, SiblingsDrawInOrderAndOwnSortingGoesAbove)
{
    // The two squares overlap from 200 to 300 on both axes, and (250, 250) is the middle of that
    // overlap.
    Image* first = Solid("First", {100, 100, 200, 200}, {1, 0, 0, 1});
    Solid("Second", {200, 200, 200, 200}, {0, 1, 0, 1});
    EXPECT_TRUE(Near(At(Draw(), 250, 250), {0, 255, 0, 255})) << "the later sibling on top";

    // The nested canvas goes onto the earlier sibling, which would otherwise stay below; the
    // creation order is unchanged, so the swap can come from the sorting alone.
    auto* sorting = first->GetObject()->AddComponent<Canvas>();
    sorting->overrideSorting = true;
    sorting->sortingOrder = 3;
    EXPECT_TRUE(Near(At(Draw(), 250, 250), {255, 0, 0, 255})) << "its own sorting order draws it above";
}

TEST_F(InterfaceRenderTest, AGroupFadesItsSubtreeAndAHiddenOneDrawsNothing)
{
    Image* parent = Solid("Parent", {0, 0, 576, 1024}, {1, 1, 1, 1});
    Solid("Child", {100, 100, 100, 100}, {1, 1, 1, 1}, parent->GetObject());
    // The group's alpha applies to each image separately, not to the flattened subtree. The parent
    // gives 0.5 x 255 = 128 over black, and the child on top gives 0.5 x 255 + 0.5 x 128 = 191;
    // flattening first would leave 128 in both places.
    parent->GetObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Pixels pixels = Draw();
    EXPECT_TRUE(Near(At(pixels, 20, 20), {128, 128, 128, 255}, 4)) << "half a white over black";
    EXPECT_TRUE(Near(At(pixels, 150, 150), {191, 191, 191, 255}, 4)) << "the child is faded as well";

    parent->GetObject()->SetActive(false);
    pixels = Draw();
    EXPECT_EQ(pixels.Count(0, 0, 144, 256, [](glm::ivec4 p) { return p.r > 0; }), 0);
}

TEST_F(InterfaceRenderTest, ATextElementDrawsGlyphsInsideItsRect)
{
    // The glyphs come from a font file that may be absent on a machine, which is a reason to skip
    // and not a failure.
    if (!std::filesystem::exists(Font::DefaultPath()))
    {
        GTEST_SKIP() << "font file missing: " << Font::DefaultPath();
    }
    SceneObject* label = Scene::Current().CreateObject("Label", root);
    auto* rect = label->AddComponent<RectTransform>();
    rect->SetSizeDelta({400, 120});
    auto* text = label->AddComponent<Text>();
    text->text = "开始 Play";
    text->fontSize = 80;
    text->alignment = TextAnchor::MiddleCenter;
    const Pixels pixels = Draw();
    const auto lit = [](glm::ivec4 p) { return p.r + p.g + p.b > 200; };
    // The rect is centred: canvas (88, 452) to (488, 572), target (22, 113) to (122, 143).
    const int inside = pixels.Count(22, 113, 122, 143, lit);
    EXPECT_GT(inside, 150);
    // The count over the whole target equals the count inside the rect, so no lit pixel lies
    // outside it.
    EXPECT_EQ(pixels.Count(0, 0, 144, 256, lit), inside);
}

TEST_F(InterfaceRenderTest, TheLogoPanelShowsItsPicture)
{
    const std::string oldAssets = AppFolders::Assets();
    // The template's pictures come from the source tree's assets, so the folder stays switched
    // until the frame has been drawn.
    AppFolders::SetAssets(RINGSHOT_SOURCE_DIR "/assets");
    SceneObject* logo = Templates::Instantiate("LogoLoadingPanel", root);
    ASSERT_NE(logo, nullptr);
    const Pixels pixels = Draw();
    AppFolders::SetAssets(oldAssets);
    // The splash background covers everything; the bar's track sits near the bottom.
    EXPECT_EQ(pixels.Count(0, 0, 144, 256, [](glm::ivec4 p) { return p.r + p.g + p.b < 12; }), 0)
        << "no bare black left";
    const glm::ivec4 top = At(pixels, 288, 10);
    EXPECT_GT(top.b, top.r) << "a night sky at the top";
}

// A camera draws nothing that a full-screen opaque picture of the interface would hide, and still
// draws whenever anything of it could show or a capture of it is asked for.
TEST_F(InterfaceRenderTest, CamerasBelowAnOpaqueFullScreenPictureAreNotDrawn)
{
    struct Case
    {
        const char* name;
        Rect rect;
        float alpha;
        bool capture;
        int draws; // the camera's quad, its capture copy, the interface's picture
    };
    // The counts add up from the parts drawn: 1 is the picture alone, 2 adds the quad below it, 3
    // adds the capture copy. The short picture ends at 1016 of 1024 units, leaving two pixel rows
    // uncovered, and that is enough for the camera to be drawn.
    const Case cases[] = {
        {"opaque over everything", {0, 0, 576, 1024}, 1.0f, false, 1},
        {"larger than the screen", {-40, -40, 656, 1104}, 1.0f, false, 1},
        {"a little see-through", {0, 0, 576, 1024}, 0.9f, false, 2},
        {"one edge short", {0, 0, 576, 1016}, 1.0f, false, 2},
        {"a capture is asked", {0, 0, 576, 1024}, 1.0f, true, 3},
    };
    SceneObject* eye = Scene::Current().CreateObject("Camera");
    eye->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    auto* camera = eye->AddComponent<Camera>();
    // Blue without any red, so that red in the see-through case can come from nothing but the
    // white quad.
    camera->backgroundColour = {0.0f, 0.0f, 1.0f, 1.0f};
    SceneObject* quad = Scene::Current().CreateObject("Quad");
    auto* renderer = quad->AddComponent<MeshRenderer>();
    renderer->SetMesh(std::make_shared<Mesh>(Primitives::Quad(1.0f)));
    renderer->SetSharedMaterial(std::make_shared<Material>("Ringshot/Unlit"));
    RenderTexture capture(144, 256, false);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Image* cover = Solid("Cover", c.rect, {0.0f, 1.0f, 0.0f, c.alpha});
        if (c.capture)
        {
            camera->CaptureNextFrame(&capture);
        }
        RenderSystem::RenderFrame({144, 256}, false);
        EXPECT_EQ(RenderSystem::LastStats().drawCalls, c.draws);
        // A request is used up by the frame that serves it; if it stayed, the next case would draw
        // the camera again.
        EXPECT_FALSE(camera->CaptureAsked());
        const Pixels frame = Read(*RenderSystem::LastFrame());
        if (c.alpha >= 1.0f)
        {
            EXPECT_TRUE(Near(At(frame, 288, 512), {0, 255, 0, 255})) << "the picture on top, whatever is below";
        }
        else
        {
            // A cover of alpha 0.9 lets a tenth of the white through, about 25 of 255 in red, well
            // above the limit of 10.
            EXPECT_GT(At(frame, 288, 512).r, 10) << "the white quad shows through";
        }
        // The cover must be gone before the next case adds its own, or two pictures would be
        // counted and the old one could hide the camera.
        Scene::Current().Destroy(cover->GetObject());
        Scene::Current().FlushDestroyed();
    }
}
