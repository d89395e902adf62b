#include "ShippedInterfaceFixture.h"

#include "engine/app/EngineTypes.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "framework/AppConst.h"
#include "framework/GameTypes.h"
#include "framework/SingletonRegistry.h"
#include "framework/UIPanelManager.h"
#include "screens/CircleMaskImage.h"
#include "screens/GuidePanel.h"
#include "support/TempFolder.h"

#include <string>

using namespace engine;

namespace
{
// The tutorial overlay from its shipped template over a white power button, drawn at the
// reference size once its spotlight has shrunk. The frame is also written to <build>/guide.png.
class GuidePanelRenderTest : public ShippedInterfaceFixture
{
protected:
    static bool White(glm::ivec4 p) { return p.r > 230 && p.g > 230 && p.b > 230; }
    static bool Dim(glm::ivec4 p) { return p.r + p.g + p.b < 220; }
};

TEST_F(GuidePanelRenderTest, SpotlightLeavesOnlyTheMarkedButtonBright)
{
    SceneObject* power = Scene::Current().CreateObject("guidePos_14", root);
    auto* rect = power->AddComponent<RectTransform>();
    rect->SetSizeDelta({100.0f, 100.0f});
    rect->SetAnchoredPosition({-200.0f, -300.0f});
    power->AddComponent<Image>();

    UIPanelManager::instance().OpenPanel(PanelName::GuidePanel, {14});
    ASSERT_NE(UIPanelManager::instance().GetPanel<GuidePanel>(PanelName::GuidePanel), nullptr);
    for (int frame = 0; frame < 90; ++frame)
    {
        Scene::Current().Update(1.0f / 60.0f);
    }

    const Pixels pixels = Draw();
    target.SavePng(RINGSHOT_BINARY_DIR "/guide.png");

    // The button sits at (88, 812) from the top left, 100 across; the circle frames it.
    EXPECT_GT(pixels.Count(48, 772, 128, 852, White), 6000) << "the button shows undimmed in the hole";
    EXPECT_GT(pixels.Count(400, 40, 560, 120, Dim), 12000) << "the top right is dimmed";
    EXPECT_GT(pixels.Count(200, 760, 280, 860, Dim), 7000) << "dimmed just outside the circle";
}
// Only the circle's square goes through the spotlight shader, plain bands dim the rest; the frame
// must be the one the shader gives over the whole screen (a filled image still draws it whole).
TEST_F(GuidePanelRenderTest, TheSpotlightSquareDimsExactlyLikeTheWholeScreenShader)
{
    SceneObject* object = Scene::Current().CreateObject("Dim", root);
    object->AddComponent<RectTransform>()->Stretch();
    auto* dim = object->AddComponent<CircleMaskImage>();
    dim->SetColor({0.0f, 0.0f, 0.0f, 200.0f / 255.0f});
    struct Case
    {
        glm::vec2 centre; // from the root's pivot, y up
        float radius;
    };
    const Case cases[] = {{{-200.0f, -300.0f}, 70.0f}, {{0.0f, 0.0f}, 0.5f}, {{270.0f, 490.0f}, 60.0f},
                          {{-350.0f, 0.0f}, 40.0f}, {{0.0f, 0.0f}, 900.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.centre.x << ", " << c.centre.y << " r " << c.radius);
        dim->GetMaterial().SetVector("_Center", glm::vec4(c.centre, 0.0f, 0.0f));
        dim->GetMaterial().SetFloat("_Slider", c.radius);
        dim->type = ImageType::Simple;
        const Pixels square = Draw();
        dim->type = ImageType::Filled;
        dim->fillMethod = FillMethod::None;
        const Pixels whole = Draw();
        EXPECT_EQ(square.data, whole.data);
        const int x = 288 + static_cast<int>(c.centre.x);
        const int y = 512 - static_cast<int>(c.centre.y);
        if (c.radius > 10.0f && c.radius < 300.0f && x >= 0 && x < 576 && y >= 0 && y < 1024)
        {
            const glm::ivec4 inside = square.At(x, y);
            EXPECT_GT(inside.r + inside.g + inside.b, square.At(10, 10).r + square.At(10, 10).g + square.At(10, 10).b)
                << "a lit circle in a dimmed screen";
        }
    }
}
} // namespace
