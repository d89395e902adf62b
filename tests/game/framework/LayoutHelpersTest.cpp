/*
 * Checks the small layout components by building them under the panel fixture's root, driving them
 * with drag calls, screen size overrides or taps, and reading back positions, scales and click
 * counts. Element makes the objects under test, and where a component acts over time the test
 * steps the clock before it looks. The rounds of a table-driven test share one scene and do not
 * destroy the elements of earlier rounds, so each round reads only through the pointers it got
 * itself.
 */
#include "PanelFixture.h"

#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ChangeScaleByScreen.h"
#include "framework/DragOnePage.h"
#include "framework/EventPenetrate.h"
#include "framework/UIPortRange.h"
#include "framework/UISelfAdaption.h"

#include <gtest/gtest.h>

namespace
{
class LayoutHelpersTest : public PanelFixture
{
protected:
    // Without a parent the element hangs under the fixture's root. The RectTransform is added
    // here, so callers fetch it with GetComponent instead of adding one.
    engine::SceneObject* Element(const std::string& name, glm::vec2 size, engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject* object = engine::Scene::Current().CreateObject(name, parent != nullptr ? parent : root);
        object->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
        return object;
    }
};
} // namespace

TEST_F(LayoutHelpersTest, APageDragGoesOnToTheNextPageInItsDirection)
{
    struct Case
    {
        const char* name;
        float start;
        float end;
        int page;
        // Strip position the snap aims at. The targets lie 480 apart: a leftward drag ending at
        // -600, between -480 and -960, goes on to -960, while a rightward drag ending at the same
        // -600 goes to -480.
        float target;
    };
    const Case cases[] = {
        {"leftward to -600", 0.0f, -600.0f, 2, -960.0f},
        {"rightward to -600", -960.0f, -600.0f, 1, -480.0f},
        {"a short leftward nudge", 0.0f, -20.0f, 1, -480.0f},
        // The snap is not limited to the pages there are; only the page reported is.
        {"rightward past the first page", -100.0f, 50.0f, 0, 480.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* strip = Element("Strip", {2400, 600})->GetComponent<engine::RectTransform>();
        auto* pager = Element("Pager", {576, 600})->AddComponent<DragOnePage>();
        pager->content = engine::Handle<engine::RectTransform>(strip);
        int dragEnds = 0;
        int moveEnds = 0;
        // Both callbacks refer to locals of this round while the pager stays in the scene, so the
        // snap is run to its end before the round closes.
        pager->onDrageEndCallbackDelegata = [&dragEnds] { ++dragEnds; };
        pager->onMoveEndCallbackDelegata = [&moveEnds] { ++moveEnds; };

        strip->SetAnchoredPosition({c.start, 12.0f});
        engine::PointerEventData data;
        pager->OnBeginDrag(data);
        // Moving the strip between the two calls plays the drag. The event data stays at its
        // defaults, so the direction can only come from where the strip was at the start and at
        // the end.
        strip->SetAnchoredPosition({c.end, 12.0f});
        pager->OnEndDrag(data);
        EXPECT_EQ(pager->GetCurPage(), c.page);
        EXPECT_EQ(pager->topos, glm::vec3(c.target, 12.0f, 0.0f)) << "the vertical position is kept";
        EXPECT_EQ(dragEnds, 1);

        StepSeconds(0.2f);
        EXPECT_FALSE(pager->stopmove) << "a snap lasts 1 / smooting = 0.25 s";
        EXPECT_EQ(moveEnds, 0);
        // 0.2 s and 0.06 s make 0.26 s, just past the 0.25 s of the snap.
        StepSeconds(0.06f);
        EXPECT_TRUE(pager->stopmove);
        EXPECT_EQ(strip->AnchoredPosition(), glm::vec2(c.target, 12.0f));
        EXPECT_EQ(moveEnds, 1);
    }
}

TEST_F(LayoutHelpersTest, TheCurrentPageStaysInsideThePageCount)
{
    auto* pager = Element("Pager", {576, 600})->AddComponent<DragOnePage>();
    pager->IniValue(5);
    // Five pages have the indices 0 to 4, so 7 is cut to 4 and -2 is raised to 0.
    const std::pair<int, int> cases[] = {{7, 4}, {3, 3}, {-2, 0}};
    for (const auto& [set, expected] : cases)
    {
        pager->SetPage(set);
        EXPECT_EQ(pager->GetCurPage(), expected) << "page " << set;
        // No minus sign is needed here, so onepage carries the direction as well as the width:
        // later pages lie at negative strip positions, as in the drag test.
        EXPECT_EQ(pager->topos.x, static_cast<float>(expected) * pager->onepage)
            << "the strip aims at a page there is, never beside the pages";
    }
    pager->IniValue(0);
    pager->SetPage(7);
    EXPECT_EQ(pager->GetCurPage(), 7) << "no page count: no upper limit";
}

TEST_F(LayoutHelpersTest, ScreenShapesScaleTheirElements)
{
    struct Case
    {
        glm::vec2 screen;
        // The larger of root height / 1024 and 1024 / root height fits these cases: 1248 / 1024 is
        // 1.21875, and a screen of 768 x 1025 gives a root 768.75 high, hence 1024 / 768.75.
        float selfAdaption; // expected UISelfAdaption scale
        // Only the exact 3:4 screen shrinks to 0.8; one more pixel of height already leaves the
        // scale at 1.
        float changeScale;  // expected ChangeScaleByScreen scale
        bool portRange;     // UIPortRange moved its rect
    };
    // The canvas matches the width: a screen of 576 x 1248 gives a root of 576 x 1248.
    const Case cases[] = {
        {{576, 1248}, 1.21875f, 1.0f, false},
        {{576, 1024}, 1.0f, 1.0f, false},
        {{768, 1024}, 1024.0f / 768.0f, 0.8f, false}, // a 576 x 768 root: exactly 3:4
        {{768, 1025}, 1024.0f / 768.75f, 1.0f, false},
        {{1200, 500}, 1024.0f / 240.0f, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        // Set before the elements are made and stepped, so that their components meet this screen
        // from their first frame on.
        engine::Canvas::SetScreenSizeOverride(c.screen);
        engine::SceneObject* adapted = Element("Adapted", {100, 100});
        adapted->AddComponent<UISelfAdaption>();
        engine::SceneObject* tablet = Element("Tablet", {100, 100});
        tablet->AddComponent<ChangeScaleByScreen>();
        engine::SceneObject* ranged = Element("Ranged", {100, 100});
        ranged->AddComponent<UIPortRange>();
        Step();
        EXPECT_NEAR(adapted->GetTransform().LocalScale().x, c.selfAdaption, 1e-4f);
        EXPECT_NEAR(tablet->GetTransform().LocalScale().x, c.changeScale, 1e-6f);
        auto* rect = ranged->GetComponent<engine::RectTransform>();
        EXPECT_EQ(rect->AnchoredPosition(), c.portRange ? glm::vec2(10, 22) : glm::vec2(0, 0));
        EXPECT_EQ(rect->SizeDelta(), c.portRange ? glm::vec2(-156, -44) : glm::vec2(100, 100));
    }
    EXPECT_EQ(UISelfAdaption::ScaleFor({0, 1024}), 0.0f) << "a root of no size";
    EXPECT_EQ(UISelfAdaption::ScaleFor({50, 1024}), 0.0f) << "a deviation beyond 10";
}

TEST_F(LayoutHelpersTest, APenetrableImageLetsPointersThroughItsHole)
{
    int below = 0;
    engine::SceneObject* button = Element("Button", {576, 1024});
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>()->onClick.AddListener([&below] { ++below; });
    // Made after the button and just as large, so it lies on top and a tap reaches the button only
    // when the dim lets it through.
    engine::SceneObject* dim = Element("Dim", {576, 1024});
    dim->AddComponent<engine::Image>();
    auto* penetrate = dim->AddComponent<EventPenetrate>();
    engine::SceneObject* hole = Element("Hole", {100, 100}, dim);
    auto* holeImage = hole->AddComponent<engine::Image>();
    // The hole's own image must not take pointers, or it would catch the tap meant for the button.
    holeImage->raycastTarget = false;

    auto tap = [](glm::vec2 at) { TapAt(at, 1, 1); };
    tap({288, 512});
    EXPECT_EQ(below, 0) << "without a target it blocks everywhere";
    penetrate->target = engine::Handle<engine::Image>(holeImage);
    tap({288, 512});
    EXPECT_EQ(below, 1) << "through the hole";
    tap({100, 100});
    EXPECT_EQ(below, 1) << "blocked outside it";
}
