/*
 * Checks how a scroll view moves its content under drags, inertia and limits, and how a grid
 * recycler keeps cells for the visible rows only. The fixture builds the viewport, mask, view and
 * content; tests then set the movement type or inertia, drag with the fixture's pointer helpers,
 * step frames and read the scrolled distance. Inertia and spring back need frames to pass after
 * the release, so those tests step time before they check.
 */
#include "UIFixture.h"

#include "engine/ui/GridRecycler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

namespace
{
// A 300 x 400 viewport at (100, 100) with a content strip 1000 units tall hanging from its top.
class ScrollViewTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        viewport = Element("Viewport", 100, 100, 300, 400);
        AddImage(viewport);
        viewport->AddComponent<RectMask>();
        view = viewport->AddComponent<ScrollView>();
        content = Scene::Current().CreateObject("Content", viewport)->AddComponent<RectTransform>();
        // Stretched along the top edge with the pivot on top as well, so the content takes the
        // viewport's width and its anchored y is 0 when its top lines up with the view's.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        view->content = Handle<RectTransform>(content);
        view->horizontal = false;
    }
    // Grows as the content moves up, so dragging the pointer upwards increases it and a negative
    // value means a gap above the content.
    float Scrolled() const { return content->AnchoredPosition().y; }

    // Set again by each SetUp; pointers taken before ResetEngine must not be used after it.
    SceneObject* viewport = nullptr;
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
};
} // namespace

TEST_F(ScrollViewTest, DraggingMovesTheContentWithThePointer)
{
    view->inertia = false;
    Drag({200, 450}, {200, 250}, 5);
    // The content moves the full 200 the pointer travelled, so the distance spent reaching the
    // drag threshold is not lost.
    EXPECT_NEAR(Scrolled(), 200.0f, 1e-3f);
    EXPECT_NEAR(content->AnchoredPosition().x, 0.0f, 1e-6f) << "horizontal scrolling is off";
    StepSeconds(1.0f);
    EXPECT_NEAR(Scrolled(), 200.0f, 1e-3f) << "no inertia";
}

TEST_F(ScrollViewTest, ClampedContentStopsAtBothEnds)
{
    // The content is 1000 tall in a 400 view: it scrolls between 0 (top in view) and 600.
    struct Case
    {
        const char* name;
        float start;
        glm::vec2 from;
        glm::vec2 to;
        float scrolled;
        // 1 at the top and 0 at the bottom: 200 of 600 scrolled gives 1 - 200 / 600 = 4 / 6.
        float normalized;
    };
    const Case cases[] = {
        {"pulled down past the top", 0.0f, {200, 150}, {200, 450}, 0.0f, 1.0f},
        {"pushed up past the bottom", 500.0f, {200, 490}, {200, 110}, 600.0f, 0.0f},
        {"moved inside the range", 100.0f, {200, 400}, {200, 300}, 200.0f, 4.0f / 6.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetEngine();
        SetUp();
        view->movementType = ScrollView::MovementType::Clamped;
        view->inertia = false;
        // Sets the starting place directly. From 500, the upward drag of 380 would reach 880 and
        // is held at 600.
        content->SetAnchoredPosition({0, c.start});
        Drag(c.from, c.to, 8);
        EXPECT_NEAR(Scrolled(), c.scrolled, 1e-3f);
        EXPECT_NEAR(view->VerticalNormalizedPosition(), c.normalized, 1e-3f);
    }
}

TEST_F(ScrollViewTest, ElasticContentStretchesPastTheEdgeAndSpringsBack)
{
    view->movementType = ScrollView::MovementType::Elastic;
    Down({200, 150});
    for (int i = 1; i <= 10; ++i)
    {
        MoveTo({200, 150 + 20.0f * i});
    }
    const float stretched = Scrolled();
    // The pointer travels 200 in ten moves while the content follows only part of the way, so the
    // result lies strictly between -200 and 0.
    EXPECT_LT(stretched, 0.0f) << "pulled past the top";
    EXPECT_GT(stretched, -200.0f) << "but less than the pointer moved";
    Up({200, 350});
    StepSeconds(1.0f);
    // The tolerance is wide because the spring only has to be nearly at rest after a second.
    EXPECT_NEAR(Scrolled(), 0.0f, 0.5f);
}

TEST_F(ScrollViewTest, InertiaCarriesTheContentOnAndSlowsDown)
{
    view->movementType = ScrollView::MovementType::Clamped;
    Drag({200, 450}, {200, 350}, 4);
    const float released = Scrolled();
    EXPECT_GT(view->Velocity().y, 0.0f);
    // Two stretches of equal length, so the distances covered can be compared as speeds.
    Step(10);
    const float later = Scrolled();
    EXPECT_GT(later, released);
    Step(10);
    EXPECT_LT(Scrolled() - later, later - released) << "slower in the second stretch";
    StepSeconds(5.0f);
    // Compared exactly: the velocity has to reach zero and not just fade towards it, so that the
    // content comes to rest.
    EXPECT_EQ(view->Velocity().y, 0.0f);
    EXPECT_LE(Scrolled(), 600.0f);
}

TEST_F(ScrollViewTest, APressStopsTheInertia)
{
    Drag({200, 450}, {200, 350}, 4);
    ASSERT_GT(view->Velocity().y, 0.0f);
    // Pressing without moving is enough to stop the content, and it stays put for as long as the
    // finger is down.
    Down({200, 300});
    EXPECT_EQ(view->Velocity().y, 0.0f);
    const float held = Scrolled();
    Step(10);
    EXPECT_NEAR(Scrolled(), held, 1e-3f);
    Up({200, 300});
}

TEST_F(ScrollViewTest, GridRecyclerKeepsOnlyTheVisibleCellsAndReusesThem)
{
    view->movementType = ScrollView::MovementType::Clamped;
    view->inertia = false;
    // Lives inside the content, so it counts among the children compared further down.
    SceneObject* templateCell = Scene::Current().CreateObject("Cell", content->GetObject());
    templateCell->AddComponent<RectTransform>();
    AddImage(templateCell);
    auto* grid = viewport->AddComponent<GridRecycler>();
    grid->item = ObjectRef(templateCell);
    grid->cellSize = {100, 100};
    grid->spacing = {0, 0};
    grid->constraintCount = 3;
    std::map<int, SceneObject*> shown;
    int shows = 0;
    grid->onShowItem = [&](SceneObject* cell, int index) {
        shown[index] = cell;
        ++shows;
    };
    // Hidden before the count is set, so the template itself does not show up as an extra cell.
    templateCell->SetActive(false);
    grid->SetCount(30); // 10 rows of 3
    EXPECT_NEAR(content->Size().y, 1000.0f, 1e-3f);
    // Rows 0 to 4 are kept: 0 to 3 fill the 400-unit view, row 4 starts at its bottom edge.
    EXPECT_NE(grid->CellFor(0), nullptr);
    // Three cells to a row put index 11 at the end of row 3, still in view, and index 15 at the
    // start of row 5, below the rows that are kept.
    EXPECT_NE(grid->CellFor(11), nullptr);
    EXPECT_EQ(grid->CellFor(15), nullptr);
    EXPECT_EQ(grid->CellFor(29), nullptr);
    const int created = content->GetObject()->ChildCount();

    content->SetAnchoredPosition({0, 600});
    // Scrolling by 600 leaves rows 6 to 9 in view; the step gives the grid a frame to move its
    // cells there.
    Step();
    EXPECT_EQ(grid->CellFor(0), nullptr);
    ASSERT_NE(grid->CellFor(29), nullptr);
    EXPECT_EQ(content->GetObject()->ChildCount(), created) << "cells are reused, not made";
    // The last cell sits in the bottom-right corner of the view.
    const Rect cell = grid->CellFor(29)->GetComponent<RectTransform>()->CanvasRect();
    // Index 29 is row 9, column 2: the view starts at x 100, so the cell starts at 100 + 2 * 100 =
    // 300, and its lower edge meets the view's at 100 + 400 = 500.
    EXPECT_NEAR(cell.x, 300.0f, 1e-3f);
    EXPECT_NEAR(cell.YMax(), 500.0f, 1e-3f);

    grid->ScrollToIndex(9);
    EXPECT_NEAR(Scrolled(), 300.0f, 1e-3f) << "row 3 first in view";
    // Asked for without a step in between, so jumping to an index has to fill the cells right
    // away.
    EXPECT_NE(grid->CellFor(9), nullptr);
}
