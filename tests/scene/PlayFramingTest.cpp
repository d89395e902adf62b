#include "scene/ScreensSceneFixture.h"

#include "engine/render/Camera.h"
#include "gameplay/CircleItem.h"
#include "gameplay/NewCircleControl.h"
#include "gameplay/RingSlotLimits.h"
#include "presentation/C3CameraControl.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

namespace
{
struct FramingCase
{
    const char* name;
    int level; // big level, its id modulo 4 the colour scheme
    int stage; // a stage of it with five rings
};

// A five-ring stage of each colour scheme opened as the player's first level (through the writable table
// folder), seen from the play angle.
class PlayFramingTest : public ScreensSceneFixture, public ::testing::WithParamInterface<FramingCase>
{
protected:
    // Screen x of the left- and rightmost points of a circle of radius r in the ring's plane.
    static std::pair<float, float> SpanOf(const engine::Camera& camera, const engine::Transform& ring, float r)
    {
        float left = std::numeric_limits<float>::max();
        float right = std::numeric_limits<float>::lowest();
        for (int a = 0; a < 360; a += 2)
        {
            const float t = glm::radians(static_cast<float>(a));
            const glm::vec3 world = ring.TransformPoint({r * std::sin(t), r * std::cos(t), 0.0f});
            const float x = camera.WorldToScreenPoint(world).x;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        return {left, right};
    }
};

TEST_P(PlayFramingTest, OuterRingSpansMostOfTheWidthWithHaloAndBorderJustOutside)
{
    const FramingCase& c = GetParam();
    OverrideRows("ConstellationConfig", [&](nlohmann::json& row) {
        if (row["id"] == 1)
        {
            row["levelID"] = std::to_string(c.level);
        }
    });
    OverrideRows("NewLevelConfig", [&](nlohmann::json& row) {
        if (row["id"] == c.level)
        {
            row["small_level_1"] = c.stage;
            row["small_level_2"] = 0;
            row["small_level_3"] = 0;
            row["small_level_4"] = 0;
        }
    });
    ReachHome();
    Tap("PanelParent/HomePanel/BtnPlay");
    ASSERT_TRUE(RunUntil([] { return NewCircleControl::IsGamePlay(); }, 10.0)) << "play never started";
    Step(60); // the border's opening clip
    ASSERT_EQ(NewGamePanel::CurBigLevel, c.level);
    CircleItem* outer = NewCircleControl::instance().GetCircleItem(5);
    ASSERT_NE(outer, nullptr);
    ASSERT_TRUE(outer->GetObject()->ActiveInHierarchy()) << "a five-ring stage";

    engine::Camera* camera = C3CameraControl::instance().camera3d();
    ASSERT_NE(camera, nullptr);
    const float width = camera->PixelSize().x;
    const auto [left, right] = SpanOf(*camera, outer->GetTransform(), RingSlotLimits::OuterRadius(5));
    const float share = (right - left) / width;
    EXPECT_GE(share, 0.80f);
    EXPECT_LE(share, 0.90f);
    EXPECT_GE(left, 0.0f);
    EXPECT_LE(right, width);

    // The halo's bright band (at 0.8 of the glow texture's radius) and the border bars sit just outside the
    // ring and inside the screen.
    const int scheme = c.level % 4;
    engine::SceneObject* swirl = engine::Scene::Current().FindObject("Vortex", true)->FindChild("X" + std::to_string(scheme));
    ASSERT_NE(swirl, nullptr);
    EXPECT_TRUE(swirl->ActiveInHierarchy()) << "the scheme's halo shows during play";
    const float band = 0.5f * 0.8f * swirl->GetTransform().LossyScale().x;
    EXPECT_GT(band, RingSlotLimits::OuterRadius(5));
    EXPECT_LT(band, RingSlotLimits::OuterRadius(5) * 1.15f);
    const auto [haloLeft, haloRight] = SpanOf(*camera, swirl->GetTransform(), 0.5f * 0.8f);
    EXPECT_GE(haloLeft, 0.0f);
    EXPECT_LE(haloRight, width);
    for (const char* bar : {"Left", "Right"})
    {
        engine::SceneObject* border = engine::Scene::Current().FindObject("Border", true)->FindChild("Frame")->FindChild(bar);
        ASSERT_NE(border, nullptr) << bar;
        const float x = camera->WorldToScreenPoint(border->GetTransform().Position()).x;
        if (std::string(bar) == "Left")
        {
            EXPECT_LT(x, left);
            EXPECT_GT(x, 0.0f);
        }
        else
        {
            EXPECT_GT(x, right);
            EXPECT_LT(x, width);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, PlayFramingTest,
                         ::testing::Values(FramingCase{"Scheme0", 48, 483}, FramingCase{"Scheme1", 53, 533},
                                           FramingCase{"Scheme2", 54, 543}, FramingCase{"Scheme3", 47, 472}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
