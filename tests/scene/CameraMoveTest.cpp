/*
 * Drives the camera control through the shipped scene and checks where the camera stands when
 * screens open and levels start. The expected places are read from marker objects under the camera
 * rig, so moving a marker in the scene moves the expectation with it. Taps and MoveToHome begin
 * the moves, stepped frames carry them on, and the recorded startLevel calls tell when a level
 * began. The last two tests watch the colour cycle's event and the grid's animation state instead
 * of positions.
 */
#include "scene/ScreensSceneFixture.h"

#include "gameplay/NewCircleControl.h"
#include "presentation/C3CameraControl.h"

#include <glm/geometric.hpp>

#include <optional>
#include <utility>
#include <vector>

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
        // A missing marker is reported by name and answered with the origin, so the calling test
        // goes on to its own checks instead of crashing on a null object.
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

    // Each optional is filled once, in the first pass where its condition holds, and so keeps a
    // snapshot of that moment. Reading the camera after the loop would give only its last place.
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
                // Taken in the same pass as the camera's position. If the level had started by the
                // time the screen opened, this would be 1 and the check for 0 below would fail.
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
    // Ten frames leave the entry move under way, so MoveToHome cuts into it. The 120 frames after
    // that give any step left over from the move time to open the screen or start the level.
    Step(10);
    C3CameraControl::instance().MoveToHome();
    Step(120);
    EXPECT_FALSE(PanelOpen(PanelName::NewGamePanel));
    EXPECT_EQ(host->CountOf("startLevel"), 0u);
    EXPECT_LT(glm::distance(Camera(), Marker("HomePoint")), 1e-3f);
}
} // namespace

namespace
{
TEST_F(CameraMoveTest, TheHomeColourCycleBlendsEachSchemeIntoTheNextWithAPauseBetween)
{
    ReachHome();
    C3CameraControl& camera = C3CameraControl::instance();
    camera.time_home_allchange = 1.0f;
    camera.time_wait_change = 0.5f;
    camera.MoveToHome();
    std::vector<std::pair<int, int>> blends;
    // The event repeats during a blend with a changing third argument, so a run of the same pair
    // is folded into one entry and the list holds one item per blend.
    engine::Connection seen = C3CameraControl::eventUpdateColor.Connect([&](int old, int cur, float) {
        if (blends.empty() || blends.back() != std::make_pair(old, cur))
        {
            blends.emplace_back(old, cur);
        }
    });
    // Read before any frame is stepped, so it is the scheme that the first blend starts from.
    const int start = camera.coloridx;
    // Four blends of 1 s with a pause of 0.5 s each take 6 s; the extra 0.2 s leaves room for
    // frame rounding.
    StepSeconds(4 * 1.5f + 0.2f);
    ASSERT_GE(blends.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        // The scheme wraps after 3: from a start of 2 the expected pairs are (2, 3), (3, 0), (0,
        // 1) and (1, 2).
        const int from = (start + static_cast<int>(i)) % 4;
        EXPECT_EQ(blends[i], std::make_pair(from, (from + 1) % 4)) << "blend " << i;
    }

    // Away from home the cycle stands still.
    UIPanelManager::instance().ClosePanel(PanelName::HomePanel, {});
    // Cleared after the panel is closed, so earlier blends do not count. The 3 s that follow are
    // two full periods of 1.5 s, too long for a running cycle to stay silent.
    blends.clear();
    StepSeconds(3.0f);
    EXPECT_TRUE(blends.empty());
}

TEST_F(CameraMoveTest, TheGridGoesBackToIdleOnlyFromItsOpeningClip)
{
    ReachHome();
    Tap("PanelParent/HomePanel/BtnPlay");
    ASSERT_TRUE(RunUntil([] { return NewCircleControl::IsGamePlay(); }, 10.0));
    C3CameraControl& camera = C3CameraControl::instance();
    engine::Animator* grid = C3CameraControl::CurrentGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(camera.cur_gridstate, C3CameraControl::EGridAnimation::taxian);

    // The same PlayToIdle call is made from two states: after PlayBodong it must leave the state
    // alone, after PlayGameStart it must change it.
    camera.PlayBodong(grid);
    camera.PlayToIdle(grid);
    EXPECT_EQ(camera.cur_gridstate, C3CameraControl::EGridAnimation::bodong);
    camera.PlayGameStart(grid, 3);
    camera.PlayToIdle(grid);
    EXPECT_EQ(camera.cur_gridstate, C3CameraControl::EGridAnimation::toidle);
    // A null grid must be accepted and leave the state as it was.
    camera.PlayToIdle(nullptr);
    EXPECT_EQ(camera.cur_gridstate, C3CameraControl::EGridAnimation::toidle);
}
} // namespace
