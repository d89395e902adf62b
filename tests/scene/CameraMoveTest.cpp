#include "scene/ScreensSceneFixture.h"

#include "gameplay/NewCircleControl.h"
#include "presentation/C3CameraControl.h"

#include <glm/geometric.hpp>

#include <optional>

namespace
{
const std::string kRig = "GameRoot/Rig/CameraRig/";

// The camera's moves as the player sees them in the shipped scene: Play flies into the level, the
// in-game screen opens when that flight ends, and the big level starts only once the camera has
// turned to the play angle.
class CameraMoveTest : public ScreensSceneFixture
{
protected:
    static glm::vec3 Marker(const std::string& name)
    {
        engine::SceneObject* marker = Find(kRig + name);
        EXPECT_NE(marker, nullptr) << name;
        return marker != nullptr ? marker->GetTransform().Position() : glm::vec3(0.0f);
    }
    static glm::vec3 Camera() { return C3CameraControl::instance().GetTransform().Position(); }
};

TEST_F(CameraMoveTest, TheRigRidesOnTheFieldAndHomeSendsTheCameraToItsHomePoint)
{
    ReachHome();
    EXPECT_NE(Find(kRig + "Main Camera"), nullptr) << "the camera rig is not on the field rig";
    Step(60);
    EXPECT_LT(glm::distance(Camera(), Marker("HomePoint")), 1e-3f);
    EXPECT_TRUE(Shown(kRig + "HomeModel"));
}

TEST_F(CameraMoveTest, TheInGameScreenOpensAtTheEndOfTheEntryMoveAndTheLevelStartsAtThePlayAngle)
{
    ReachHome();
    Tap("PanelParent/HomePanel/BtnPlay");

    std::optional<glm::vec3> atOpen;
    bool homeOpenAtOpen = true;
    std::size_t startsAtOpen = 0;
    std::optional<glm::vec3> atStart;
    std::optional<glm::vec3> anglesAtStart;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!atOpen && PanelOpen(PanelName::NewGamePanel))
            {
                atOpen = Camera();
                homeOpenAtOpen = PanelOpen(PanelName::HomePanel);
                startsAtOpen = host->CountOf("startLevel");
            }
            if (!atStart && host->CountOf("startLevel") > 0)
            {
                atStart = Camera();
                anglesAtStart = C3CameraControl::instance().GetTransform().EulerAngles();
            }
            return atOpen && atStart;
        },
        10.0));

    EXPECT_LT(glm::distance(*atOpen, Marker("GameEnter")), 1e-3f) << "opened before the entry move ended";
    EXPECT_FALSE(homeOpenAtOpen);
    EXPECT_EQ(startsAtOpen, 0u) << "the level started before the turn to the play angle";
    EXPECT_EQ(NewGamePanel::CurBigLevel, 1);
    EXPECT_LT(glm::distance(*atStart, Marker("GameAngle")), 1e-3f);
    const glm::vec3 angle = Find(kRig + "GameAngle")->GetTransform().EulerAngles();
    EXPECT_LT(glm::distance(*anglesAtStart, angle), 1e-2f);
    EXPECT_FALSE(Shown(kRig + "HomeModel"));
}

TEST_F(CameraMoveTest, HomeDuringTheEntryMoveCancelsItsSteps)
{
    ReachHome();
    Tap("PanelParent/HomePanel/BtnPlay");
    Step(10);
    C3CameraControl::instance().MoveToHome();
    Step(120);
    EXPECT_FALSE(PanelOpen(PanelName::NewGamePanel));
    EXPECT_EQ(host->CountOf("startLevel"), 0u);
    EXPECT_LT(glm::distance(Camera(), Marker("HomePoint")), 1e-3f);
}
} // namespace
