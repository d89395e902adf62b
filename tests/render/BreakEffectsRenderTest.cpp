/*
 * Draws two break effects from the shipped templates into one offscreen picture and counts
 * coloured pixels where each should be. A perspective camera draws the arc's shards first, then an
 * orthographic camera draws the interface with the gold pieces over them. Both effects are started
 * before any frame is stepped, and the picture is taken while they are still in flight. The scene,
 * the asset folder and the screen size are shared state that the fixture sets and puts back.
 */
#include "GpuFixture.h"

#include "engine/app/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "framework/GameTypes.h"
#include "framework/SingletonRegistry.h"
#include "presentation/GameArcBreakEff.h"
#include "presentation/GameGoldBreakEff.h"

#include <memory>
#include <string>

using namespace engine;

namespace
{
// A colour arc breaking in front of the field camera and gold pieces bursting over the interface,
// from the shipped templates. The frame is also written to <build>/break_effects.png for a look.
class BreakEffectsRenderTest : public GpuFixture
{
protected:
    void SetUp() override
    {
        GpuFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked again here
        // before anything else is prepared.
        if (IsSkipped())
        {
            return;
        }
        RegisterEngineTypes();
        RegisterGameTypes();
        Scene::Current().Clear();
        oldAssets_ = AppFolders::Assets();
        AppFolders::SetAssets(RINGSHOT_SOURCE_DIR "/assets");
        // The same size as the render target in the test, so interface layout and pixel positions
        // agree.
        Canvas::SetScreenSizeOverride(glm::vec2(576.0f, 1024.0f));
    }
    void TearDown() override
    {
        Scene::Current().Clear();
        SingletonRegistry::ResetAll();
        Canvas::SetScreenSizeOverride(std::nullopt);
        AppFolders::SetAssets(oldAssets_);
    }

    std::string oldAssets_;
};

TEST_F(BreakEffectsRenderTest, ShardsAndGoldPiecesShowWhereTheyBurst)
{
    Scene& scene = Scene::Current();
    SceneObject* eye = scene.CreateObject("Camera3d");
    eye->GetTransform().SetPosition({0.0f, 0.0f, 8.0f});
    Camera* camera3d = eye->AddComponent<Camera>();
    camera3d->backgroundColour = {0.05f, 0.04f, 0.12f, 1.0f};
    camera3d->isMain = true;
    // Without a window the screen is the frame's own size.
    RenderTexture target{576, 1024, true};
    camera3d->targetTexture = &target;

    // The arc's remains: the ring piece is gone, the burst comes from its mesh.
    auto arcMesh = std::make_shared<Mesh>(Primitives::Arc(1.6f, 1.9f, 0.3f, 20.0f, 80.0f, 16));
    SceneObject* holder = scene.CreateObject("Templates");
    holder->SetActive(false);
    SceneObject* source = Templates::Instantiate("eff_break", holder);
    ASSERT_NE(source, nullptr);
    source->SetActive(false);
    SceneObject* burstObject = Templates::Clone(*source, nullptr);
    // The mesh and material are handed over while the object is still off; switching it on comes
    // after, so the effect does not run without them.
    burstObject->GetComponent<GameArcBreakEff>()->SetValue(arcMesh, Material::Load("GlassColour2"), 60, {},
                                                           glm::vec3(1.0f));
    burstObject->SetActive(true);

    // Interface root with its orthographic camera, and gold pieces from the lower left.
    SceneObject* root = scene.CreateObject("PanelParent");
    root->SetLayer(5);
    // Far to the side of the field, so the perspective camera at the origin does not see the
    // interface. The interface camera is a child of this root and moves with it.
    root->GetTransform().SetPosition({10000.0f, 0.0f, 0.0f});
    root->AddComponent<RectTransform>();
    Canvas* canvas = root->AddComponent<Canvas>();
    SceneObject* camObject = scene.CreateObject("Camera2d", root);
    // 1000 units in front of the canvas, between the near limit of 1 and the far limit of 2000.
    camObject->GetTransform().SetLocalPosition({0.0f, 0.0f, 1000.0f});
    Camera* camera2d = camObject->AddComponent<Camera>();
    camera2d->projection = ProjectionKind::Orthographic;
    camera2d->nearClip = 1.0f;
    camera2d->farClip = 2000.0f;
    // Keeps the colours already in the target, so this camera must be rendered after the
    // perspective one or the shards would be lost.
    camera2d->clearMode = ClearMode::DepthOnly;
    // The bit for layer 5, the layer set on the root above; the two have to match.
    camera2d->cullingMask = 1u << 5;
    camera2d->depth = 200.0f;
    canvas->worldCamera = Handle<Camera>(camera2d);
    UISystem::LayoutAll();
    canvas->FitCamera();
    SceneObject* goldObject = Templates::Instantiate("effect_goldbreak", root);
    ASSERT_NE(goldObject, nullptr);
    // Without a parent, this marks a place in the field, left of and below the centre of the
    // perspective view, while the effect itself lives under the interface root.
    SceneObject* from = scene.CreateObject("From");
    from->GetTransform().SetPosition({-1.2f, -2.0f, 0.0f});
    GameGoldBreakEff* gold = goldObject->GetComponent<GameGoldBreakEff>();
    gold->SetValue(from, 20, false);

    // Nine frames are 0.15 s, enough for the pieces to spread.
    for (int frame = 0; frame < 9; ++frame)
    {
        scene.Update(1.0f / 60.0f);
    }
    // Laid out and fitted again because the frames above may have moved or added interface
    // objects.
    UISystem::LayoutAll();
    canvas->FitCamera();
    RenderSystem::RenderCamera(*camera3d, &target);
    RenderSystem::RenderCamera(*camera2d, &target);
    target.SavePng(RINGSHOT_BINARY_DIR "/break_effects.png");
    const Pixels pixels = Read(target);

    const auto lit = [](glm::ivec4 p) { return p.r + p.g + p.b > 150; };
    const auto golden = [](glm::ivec4 p) { return p.r > 150 && p.g > 90 && p.b < p.g; };
    // The arc spans 20 to 100 degrees at radius 1.75 of an 8 units distant camera: the upper right.
    EXPECT_GT(pixels.Count(288, 200, 576, 520, lit), 200) << "shards and glow around the arc";
    EXPECT_GT(pixels.Count(0, 512, 576, 1024, golden), 100) << "gold pieces around their start, lower left";
}
} // namespace
