/*
 * Loads the shipped scene through the shared fixture, steps frames and checks the background by
 * reading the state of its components. The sky and lane tests take the camera control's own
 * references to the skybox and the lanes, while the trail and grid tests look their objects up by
 * name. The colour checks call UpdateColor by hand for the four schemes and compare the material
 * with the entry of the colour control's table at the same index, so scheme numbers and table
 * order must agree.
 */
#include "scene/ScreensSceneFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "presentation/C3CameraControl.h"
#include "presentation/C3ColorControl.h"
#include "presentation/C3GameGrid.h"
#include "presentation/GameTrailBG.h"
#include "presentation/GameTrailItem.h"
#include "presentation/UVAnimation.h"

#include <glm/geometric.hpp>
#include <glm/gtc/epsilon.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The shipped scene around the field: the turning sky, the scrolling lanes, the light trails and the star grid.
class BackdropSceneTest : public ScreensSceneFixture
{
protected:
    // Compares channel by channel, so a single channel that is off by 1e-4 or more fails the
    // match.
    static bool Near(const glm::vec4& a, const glm::vec4& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

    // Null comes back when no object has the name, so a test asserts on the result before it
    // relies on it.
    template <typename T>
    static T* Backdrop(const std::string& name)
    {
        engine::SceneObject* object = engine::Scene::Current().FindObject(name, true);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    // Uses the Trails component without a check, so the calling test must first assert that it
    // exists. Handles that no longer resolve are skipped, and an item counts as shown by its own
    // active flag, not by its parents'.
    static std::vector<GameTrailItem*> ShownTrails()
    {
        std::vector<GameTrailItem*> shown;
        for (const auto& handle : Backdrop<GameTrailBG>("Trails")->alltrail)
        {
            if (GameTrailItem* item = handle.Get(); item != nullptr && item->GetObject()->ActiveSelf())
            {
                shown.push_back(item);
            }
        }
        return shown;
    }
};

TEST_F(BackdropSceneTest, SkyTurnsADegreeASecondInTheTintOfEachScheme)
{
    ReachHome();
    engine::Camera* camera = C3CameraControl::instance().camera3d();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->clearMode, engine::ClearMode::Skybox) << "the sky is what the camera clears to";
    ASSERT_TRUE(camera->skybox);
    const float before = camera->skybox->GetFloat("_Rotation");
    // At 60 steps a second this is two seconds, hence the 2 degrees expected below.
    Step(120);
    EXPECT_NEAR(camera->skybox->GetFloat("_Rotation") - before, 2.0f, 0.05f);

    const C3ColorControl& colours = C3ColorControl::instance();
    ASSERT_EQ(colours.color_sky_normal.size(), 4u);
    for (int scheme = 0; scheme < 4; ++scheme)
    {
        // Old and new scheme are the same and the blend stands at 1, so the tint must be that
        // scheme's own colour with nothing of a neighbour mixed in.
        C3CameraControl::instance().UpdateColor(scheme, scheme, 1.0f);
        EXPECT_TRUE(Near(camera->skybox->GetColor("_Tint"), colours.color_sky_normal[static_cast<std::size_t>(scheme)]))
            << "scheme " << scheme;
    }
}

TEST_F(BackdropSceneTest, LanesScrollInTheGridTintOfEachScheme)
{
    ReachHome();
    const auto& lanes = C3CameraControl::instance().uvAnimation;
    ASSERT_EQ(lanes.size(), 4u);
    std::vector<glm::vec2> offsets;
    for (const auto& handle : lanes)
    {
        UVAnimation* lane = handle.Get();
        ASSERT_NE(lane, nullptr);
        ASSERT_NE(lane->Mat(), nullptr) << lane->GetObject()->Path() << " has no material of its own";
        // Kept in the order of the lanes, so each lane is later compared with its own earlier
        // offset and a still one cannot hide behind the others.
        offsets.push_back(lane->m_offset);
    }
    Step(30);
    for (std::size_t i = 0; i < lanes.size(); ++i)
    {
        EXPECT_NE(lanes[i].Get()->m_offset, offsets[i]) << lanes[i].Get()->GetObject()->Path() << " stands still";
    }

    const C3ColorControl& colours = C3ColorControl::instance();
    for (int scheme = 0; scheme < 4; ++scheme)
    {
        C3CameraControl::instance().UpdateColor(scheme, scheme, 1.0f);
        // The sky's tint is read straight after UpdateColor, but the lanes are given one frame to
        // take up the new colour.
        Step();
        for (const auto& handle : lanes)
        {
            EXPECT_TRUE(Near(handle.Get()->Mat()->GetColor("_TintColor"),
                             colours.color_uvAnimation[static_cast<std::size_t>(scheme)]))
                << handle.Get()->GetObject()->Path() << ", scheme " << scheme;
        }
    }
}

TEST_F(BackdropSceneTest, OneTrailCrossesAtATimeAndClosesItself)
{
    ReachHome();
    ASSERT_NE(Backdrop<GameTrailBG>("Trails"), nullptr);
    ASSERT_TRUE(RunUntil([] { return ShownTrails().size() == 1; }, 5.5)) << "a trail opens every 5 s";
    GameTrailItem* trail = ShownTrails().front();
    const glm::vec3 start = trail->GetTransform().LocalPosition();
    std::size_t most = 0;
    ASSERT_TRUE(RunUntil([&] {
        // Sampled on each evaluation of the condition, before the closing check, so a second trail
        // seen at any point of the crossing raises the maximum above 1.
        most = std::max(most, ShownTrails().size());
        return !trail->GetObject()->ActiveSelf();
    }, 2.5)) << "its clip closes it at the far side";
    EXPECT_EQ(most, 1u);
    // The item is inactive by now but still has the position its clip left it at, so this measures
    // the crossing from start to end.
    EXPECT_GT(glm::distance(trail->GetTransform().LocalPosition(), start), 5.0f) << "it crossed the backdrop";
    EXPECT_TRUE(RunUntil([] { return ShownTrails().size() == 1; }, 5.0)) << "the next one follows";
}

TEST_F(BackdropSceneTest, StarGridIsBuiltAtStartAndStaysHidden)
{
    // No ReachHome here: the grid is made at start and needs no open screen, only the two frames
    // that follow.
    BuildScene();
    Step(2);
    const C3GameGrid* grid = Backdrop<C3GameGrid>("StarGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->list_horizontal.size(), 41u);
    EXPECT_EQ(grid->list_vertical.size(), 41u);
    EXPECT_EQ(grid->list_star.size(), 41u);
    // Asks for the state in the hierarchy, so a hidden parent is enough for the lines to count as
    // hidden.
    EXPECT_FALSE(grid->parent_horizontal.Get()->ActiveInHierarchy());
    EXPECT_FALSE(grid->parent_vertical.Get()->ActiveInHierarchy());
    for (const engine::ObjectRef& star : grid->list_star)
    {
        EXPECT_FALSE(star.Get()->ActiveInHierarchy()) << "only the grid's editor commands show stars";
    }
}
} // namespace
