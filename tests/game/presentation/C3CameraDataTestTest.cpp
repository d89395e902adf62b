/*
 * Checks that the sliders of the shipped C3CameraDataTest panel move the camera and that its texts
 * show the vector just set. The camera is posed before the panel is created, because the panel
 * takes its starting slider value from it.
 */
#include "support/EngineFixture.h"

#include "engine/core/Log.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/SingletonRegistry.h"
#include "presentation/C3CameraControl.h"
#include "presentation/C3CameraDataTest.h"

#include <gtest/gtest.h>

namespace
{
class C3CameraDataTestTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        SingletonRegistry::ResetAll();
        oldAssets_ = engine::AppFolders::Assets();
        engine::AppFolders::SetAssets(RINGSHOT_SOURCE_DIR "/assets");
    }
    void TearDown() override
    {
        SingletonRegistry::ResetAll();
        engine::AppFolders::SetAssets(oldAssets_);
        EngineFixture::TearDown();
    }
    std::string oldAssets_;
};

// The shipped panel: its sliders drive the camera and show the vector they set.
TEST_F(C3CameraDataTestTest, SlidersMoveTheCameraAndShowTheResult)
{
    engine::Transform& camera = C3CameraControl::instance().GetObject()->GetTransform();
    camera.SetLocalEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));
    camera.SetLocalPosition(glm::vec3(3.0f, 7.0f, 1.0f));

    // Capturing starts before the panel is created, so warnings raised while it loads count as
    // well.
    engine::LogCapture log;
    engine::SceneObject* panel = engine::Templates::Instantiate("C3CameraDataTest");
    ASSERT_NE(panel, nullptr);
    auto* test = panel->GetComponent<C3CameraDataTest>();
    ASSERT_NE(test, nullptr);
    // The slider covers a full turn: 90 / 360 = 0.25.
    EXPECT_NEAR(test->slider_angle.Get()->Value(), 0.25f, 1e-4f);

    test->slider_posZ.Get()->SetValue(0.75f);
    // Moving the Z slider keeps the height of 7 but puts x back from 3 to 0.
    EXPECT_EQ(camera.LocalPosition(), glm::vec3(0.0f, 7.0f, 5.0f));
    EXPECT_EQ(test->text_posZ.Get()->GetText(), "(0, 7, 5)");
    test->slider_posY.Get()->SetValue(0.5f);
    EXPECT_EQ(camera.LocalPosition().y, 25.0f);
    test->slider_angle.Get()->SetValue(0.5f);
    // Half of the slider is half a turn, 0.5 * 360 = 180.
    EXPECT_EQ(test->text_angle.Get()->GetText(), "(180, 0, 0)");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0) << log.Text();
}

} // namespace
