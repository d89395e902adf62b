#include "ShippedInterfaceFixture.h"

#include "engine/app/EngineTypes.h"
#include "engine/render/Canvas2D.h"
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
} // namespace
