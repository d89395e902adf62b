/*
 * Renders a ring of glass arcs through the full scene path and checks that the glass kinds can be
 * told from the background under each of four colour schemes. The scene, camera and materials are
 * built once; each pass of the scheme loop then recolours the camera and the materials, renders a
 * frame, saves it and samples the background and one arc of each kind. The fixture resets the
 * engine, singletons, key-value store and assets folder around the test, because these are shared
 * by the whole process.
 */
#include "GpuFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/SingletonRegistry.h"
#include "presentation/C3CameraControl.h"
#include "presentation/C3ColorControl.h"
#include "support/EngineFixture.h"

#include <memory>
#include <string>

using namespace engine;

namespace
{
class ColourSchemeRenderTest : public GpuFixture
{
protected:
    void SetUp() override
    {
        GpuFixture::SetUp();
        EngineFixture::ResetEngine();
        SingletonRegistry::ResetAll();
        KeyValueStore::Open(":memory:");
        // Read before the folder is replaced, so that TearDown can put the old one back for later
        // tests.
        oldAssets = AppFolders::Assets();
        AppFolders::SetAssets(RINGSHOT_SOURCE_DIR "/assets");
    }
    void TearDown() override
    {
        // Singletons are reset while the store is still open and the test's assets folder is still
        // set; after the next two calls they would have neither.
        SingletonRegistry::ResetAll();
        KeyValueStore::Close();
        AppFolders::SetAssets(oldAssets);
        EngineFixture::ResetEngine();
    }
    std::string oldAssets;
};

// Arcs of every glass kind on a ring, under each scheme's background: unbreakable (0), plain (1),
// the scheme's colour (2 + s) and gold (6). The frames are written beside the build for a look.
TEST_F(ColourSchemeRenderTest, GlassKindsReadAgainstEverySchemeBackground)
{
    SceneObject* cameraObject = Scene::Current().CreateObject("Camera3d");
    cameraObject->GetTransform().SetPosition({0, 0, 7});
    cameraObject->AddComponent<Camera>();
    auto* cameraControl = cameraObject->AddComponent<C3CameraControl>();
    C3ColorControl& colours = C3ColorControl::instance();
    colours.UpdateQuality(QualityEnum::HIGHT, Shader::Find("Custom/MyGlass"));

    const int kinds[] = {0, 1, 2, 6};
    std::shared_ptr<Material> materials[4];
    for (int k = 0; k < 4; ++k)
    {
        // The three arcs of a kind share one material, so one colour change per scheme reaches
        // them all.
        materials[k] = std::make_shared<Material>("Custom/MyGlass");
        for (int j = 0; j < 3; ++j)
        {
            SceneObject* arc = Scene::Current().CreateObject("Arc");
            auto* renderer = arc->AddComponent<MeshRenderer>();
            // Each kind fills a quarter of the ring with three 26-degree arcs, 30 degrees apart.
            // For k = 1 they start at 92, 122 and 152; the middle one spans 122..148 and is
            // centred on 135, the upper left diagonal.
            const float start = static_cast<float>(k * 90 + j * 30) + 2.0f;
            renderer->SetMesh(std::make_shared<Mesh>(Primitives::Arc(1.6f, 2.2f, 0.35f, start, 26.0f)));
            renderer->SetSharedMaterial(materials[k]);
        }
    }
    // Directions of the middle arc of each kind, in pixels from the centre (y down).
    const glm::vec2 probes[] = {{46, -46}, {-46, -46}, {-46, 46}, {46, 46}};
    for (int s = 0; s < 4; ++s)
    {
        SCOPED_TRACE(::testing::Message() << "scheme " << s);
        cameraControl->UpdateColor(s, s, 1.0f);
        for (int k = 0; k < 4; ++k)
        {
            // Entry 2 stands for the current scheme's colour and becomes 2 to 5 as s goes from 0
            // to 3, which never meets gold at 6. Failure messages still print it as kind 2.
            colours.SetMaterialColor(materials[k].get(), kinds[k] == 2 ? 2 + s : kinds[k]);
        }
        RenderSystem::RenderFrame({256, 256}, false);
        const Pixels frame = Read(*RenderSystem::LastFrame());
        RenderSystem::SaveScreenshotPng(std::string(RINGSHOT_BINARY_DIR) + "/colour-scheme-" + std::to_string(s) + ".png");

        // The middle of the frame looks through the hole of the ring, so no glass covers it.
        const glm::ivec4 background = frame.At(128, 128);
        const Colour expected = colours.color_Camera3D[s];
        EXPECT_NEAR(background.r, expected.r * 255.0f, 3.0f);
        EXPECT_NEAR(background.b, expected.b * 255.0f, 3.0f);
        // Sums of the three channels, 0 to 765, indexed by position in kinds: brightness[3]
        // belongs to gold, kind 6.
        int brightness[4];
        for (int k = 0; k < 4; ++k)
        {
            const glm::ivec4 p = frame.At(128 + static_cast<int>(probes[k].x), 128 + static_cast<int>(probes[k].y));
            brightness[k] = p.r + p.g + p.b;
            // Every kind stands out from the background.
            EXPECT_GT(brightness[k], background.r + background.g + background.b + 40) << "kind " << kinds[k];
            if (kinds[k] == 6)
            {
                EXPECT_GT(p.r, p.b + 40) << "gold is warm";
            }
        }
        // Unbreakable glass is the darkest kind.
        EXPECT_LT(brightness[0], brightness[1]);
        EXPECT_LT(brightness[0], brightness[3]);
    }
}
} // namespace
