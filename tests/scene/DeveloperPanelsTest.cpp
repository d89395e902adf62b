/*
 * Checks the developer tools of the shipped scene, first that they are off and refuse to act, then
 * that they work once switched on. Both tests begin at the home screen. The second sets the debug
 * flag and activates the button group by hand, opens the panel by its button and reads the
 * camera's local position after touching the sliders. A log capture shows the refusal in one test
 * and the absence of warnings and errors in the other.
 */
#include "scene/ScreensSceneFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/MainMono.h"
#include "presentation/C3CameraControl.h"
#include "presentation/C3CameraDataTest.h"

#include <string>

namespace
{
const std::string kButtons = "PanelParent/DeveloperButtons";
const std::string kCameraButton = kButtons + "/BtnCameraTest";
const std::string kCameraPanel = "PanelParent/C3CameraDataTest";

class DeveloperPanelsTest : public ScreensSceneFixture
{
protected:
    void SetUp() override
    {
        ScreensSceneFixture::SetUp();
        ReachHome();
    }

    // Dereferences without a check, so an object named Main that carries a MainMono is a
    // precondition of each call.
    static MainMono& Main() { return *Find("Main")->GetComponent<MainMono>(); }
    // The second argument lets the search return inactive objects, which the panel and the button
    // group are in the shipped scene.
    static engine::SceneObject* Hidden(const std::string& path) { return engine::Scene::Current().FindObject(path, true); }

    // What a developer turns on in the scene file.
    static void SwitchOn()
    {
        // Both switches are needed: the flag lets the click handler act, and the active group
        // makes its button reachable by touch.
        Main().debugOperations = true;
        Hidden(kButtons)->SetActive(true);
        Step(2);
    }

    // The marker keeps a missing label apart from an empty one, so the check that the angle label
    // is still empty cannot pass on an empty handle.
    static std::string TextOf(const engine::Handle<engine::Text>& text) { return text ? text->GetText() : "<none>"; }
};

TEST_F(DeveloperPanelsTest, TheShippedSceneHasTheCameraPanelHiddenAndTheDebugSwitchOff)
{
    engine::SceneObject* panel = Hidden(kCameraPanel);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(Hidden(kCameraButton), nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(Hidden(kButtons)->ActiveSelf());
    // The start-up object, a root of its own, points into the interface root.
    EXPECT_EQ(Main().obj_testmodel.Get(), panel);

    engine::LogCapture log;
    Main().OnClickedTest();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(log.Contains("OnClickedTest refused")) << log.Text();
}

TEST_F(DeveloperPanelsTest, TheCameraButtonTogglesThePanelOverHomeAndItsSlidersMoveTheCamera)
{
    SwitchOn();
    // Checked before the tap, so a button laid out beyond the 576 by 1024 screen fails with its
    // coordinates and not merely as a panel that did not open.
    const glm::vec2 at = TouchPoint(*Find(kCameraButton));
    EXPECT_TRUE(at.x > 0.0f && at.x < 576.0f && at.y > 0.0f && at.y < 1024.0f) << "off the screen at " << at.x << ", " << at.y;
    engine::LogCapture log;
    Tap(kCameraButton);
    ASSERT_TRUE(Shown(kCameraPanel));
    EXPECT_TRUE(PanelOpen(PanelName::HomePanel));
    auto* test = Find(kCameraPanel)->GetComponent<C3CameraDataTest>();
    ASSERT_NE(test, nullptr);
    engine::Transform& camera = C3CameraControl::instance().GetObject()->GetTransform();

    // A touch at the middle of a slider sets it to one half.
    Tap(kCameraPanel + "/Height/Slider");
    EXPECT_NEAR(camera.LocalPosition().y, 25.0f, 1.5f);
    Tap(kCameraPanel + "/Depth/Slider");
    EXPECT_NEAR(camera.LocalPosition().z, 0.0f, 0.6f);
    // Neither slider may shift the camera sideways, hence a far tighter bound than on the two axes
    // they drive.
    EXPECT_NEAR(camera.LocalPosition().x, 0.0f, 1e-4f);
    EXPECT_NE(TextOf(test->text_posY), "");
    EXPECT_NE(TextOf(test->text_posZ), "");
    EXPECT_EQ(TextOf(test->text_angle), "") << "the angle slider was not touched";

    Tap(kCameraButton);
    EXPECT_FALSE(Shown(kCameraPanel));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0) << log.Text();
}

} // namespace
