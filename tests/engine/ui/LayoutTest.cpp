/*
 * Checks how rectangles are placed from anchors, pivot, offset and size, and how the canvas maps
 * between screen, canvas and world. The fixture puts a 400 x 300 parent on the root canvas, and
 * the tests hang children under it and read back their size and position. Two coordinate systems
 * meet here: local positions have y pointing up, while canvas and screen points start at the top
 * left with y pointing down. Most results are read straight after a setter, so the rects have to
 * be current without a layout pass.
 */
#include "UIFixture.h"

#include "engine/scene/Transform.h"
#include "engine/ui/VerticalLayout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace
{
// One placement and its expected result. Anchors and pivot are fractions, of the parent and of the
// rect itself, while the position and the size delta are in canvas units.
struct LayoutCase
{
    const char* name;
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
    glm::vec2 anchoredPosition;
    glm::vec2 sizeDelta;
    glm::vec2 size;  // expected
    glm::vec2 local; // expected local position in the 400 x 300 parent (relative to its centre)
};

class LayoutTest : public UIFixture
{
protected:
    void SetUp() override
    {
        // Has to come first, as it provides the canvas object that the parent is attached to.
        UIFixture::SetUp();
        parent = Scene::Current().CreateObject("Parent", canvasObject);
        auto* rect = parent->AddComponent<RectTransform>();
        rect->SetSizeDelta({400.0f, 300.0f});
    }
    // The default anchors and pivot are kept, which centre it on the canvas; the expected canvas
    // coordinates further down rely on that.
    SceneObject* parent = nullptr;
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}
} // namespace

TEST_F(LayoutTest, AnchorsPivotAndOffsetsPlaceTheRectInItsParent)
{
    // The size is the anchor span times the parent size plus the size delta: the partial stretch
    // is 0.6 * 400 + 0 = 240 wide. The local position is that of the pivot, measured from the
    // anchor point: the bottom-left corner lies at (-200, -150), and the offset (5, 5) gives
    // (-195, -145). With stretched anchors the pivot picks the point inside the span, so a pivot
    // of (0, 0) starts from the lower left anchor.
    const LayoutCase cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {100, 50}, {10, 20}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 50}, {50, 50}, {-195, -145}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {380, 260}, {0, 0}},
        {"top bar hanging from the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 60}, {400, 60}, {0, 140}},
        {"right edge, pivot on the right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-8, 0}, {40, 40}, {40, 40}, {192, 0}},
        {"partial stretch along the bottom", {0.2f, 0}, {0.8f, 0}, {0.5f, 0}, {0, 12}, {0, 30}, {240, 30}, {0, -138}},
        {"stretched with the pivot off centre", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {400, 300}, {-200, -150}},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneObject* child = Scene::Current().CreateObject(c.name, parent);
        auto* rect = child->AddComponent<RectTransform>();
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        ExpectNear(rect->Size(), c.size, "size");
        const glm::vec3 local = child->GetTransform().LocalPosition();
        ExpectNear({local.x, local.y}, c.local, "local position");
        // The rect is expressed in its own space with the pivot as origin, so a centred 100 x 50
        // rect starts at (-50, -25).
        ExpectNear(rect->GetRect().Min(), -c.pivot * c.size, "rect min");
    }
}

TEST_F(LayoutTest, ChildrenFollowWhenTheParentIsResized)
{
    SceneObject* bar = Scene::Current().CreateObject("Bar", parent);
    auto* rect = bar->AddComponent<RectTransform>();
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({0, 60});

    // The bar is only read after this, with no layout call in between. Its width follows the full
    // anchor span, and its pivot sits on the new top edge at 500 / 2 = 250.
    parent->GetComponent<RectTransform>()->SetSizeDelta({600.0f, 500.0f});
    EXPECT_NEAR(rect->Size().x, 600.0f, 1e-3f);
    EXPECT_NEAR(bar->GetTransform().LocalPosition().y, 250.0f, 1e-3f) << "still hanging from the top";
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition)
{
    SceneObject* child = Scene::Current().CreateObject("Child", parent);
    auto* rect = child->AddComponent<RectTransform>();
    // Both anchors in the top-left corner, at (-200, 150) from the parent's centre, so the offset
    // puts the child at (-170, 110).
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetAnchoredPosition({30, -40});

    // A tween or a panel reset writes the local position directly.
    child->GetTransform().SetLocalPosition(child->GetTransform().LocalPosition() + glm::vec3(0, 40, 0));
    // The local y went from 110 to 150, level with the anchor, so the offset is worked back to 0
    // while x stays at 30.
    ExpectNear(rect->AnchoredPosition(), {30, 0}, "anchored after a move");

    // The layout pass keeps the moved place, also after the parent changed size.
    parent->GetComponent<RectTransform>()->SetSizeDelta({400.0f, 500.0f});
    UISystem::LayoutAll();
    ExpectNear(rect->AnchoredPosition(), {30, 0}, "anchored after a resize");
    // The anchor rose with the taller parent to 500 / 2 = 250, and the child follows it with its
    // offset of 0. Going back to the old local position would give 150.
    EXPECT_NEAR(child->GetTransform().LocalPosition().y, 250.0f, 1e-3f);
}

TEST_F(LayoutTest, CanvasRectIsInCanvasPointsFromTheTopLeft)
{
    // The parent is centred on the 576 x 1024 canvas: its top-left corner is at (88, 362).
    ExpectNear(parent->GetComponent<RectTransform>()->CanvasRect().Min(), {88, 362}, "parent");
    // Element takes canvas coordinates even for a nested object, so the child is expected at (100,
    // 400) and not at that offset from its parent.
    SceneObject* child = Element("Child", 100, 400, 50, 20, parent);
    const Rect rect = child->GetComponent<RectTransform>()->CanvasRect();
    ExpectNear(rect.Min(), {100, 400}, "child min");
    ExpectNear(rect.Size(), {50, 20}, "child size");
    // The child covers y 400 to 420, counted downwards, so 410 is inside and 430 is past its
    // bottom edge.
    EXPECT_TRUE(child->GetComponent<RectTransform>()->ContainsScreenPoint({120, 410}));
    EXPECT_FALSE(child->GetComponent<RectTransform>()->ContainsScreenPoint({120, 430}));
}

TEST_F(LayoutTest, RootCanvasMatchesTheScreenToTheReference)
{
    struct ScreenCase
    {
        glm::vec2 screen;
        // Blends between fitting the width at 0 and the height at 1.
        float match;
        glm::vec2 size;
    };
    // The reference is 576 x 1024. At match 0 a 1080 x 2340 screen has the scale 1080 / 576 =
    // 1.875 and so 2340 / 1.875 = 1248 units of height. At 0.5 the two scales are blended by their
    // geometric mean: 1152 / 576 = 2 and 1024 / 1024 = 1 give 1.4142, hence 1152 / 1.4142 =
    // 814.587.
    const ScreenCase cases[] = {
        {{576, 1024}, 0.0f, {576, 1024}}, {{1080, 1920}, 0.0f, {576, 1024}}, {{1080, 2340}, 0.0f, {576, 1248}},
        {{768, 1024}, 0.0f, {576, 768}},  {{768, 1024}, 1.0f, {768, 1024}},  {{1152, 1024}, 0.5f, {814.587f, 724.077f}},
    };
    for (const ScreenCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y << " match " << c.match);
        Canvas::SetScreenSizeOverride(c.screen);
        canvas->matchWidthOrHeight = c.match;
        ExpectNear(canvas->Size(), c.size, "canvas size");
        ExpectNear(canvasObject->GetComponent<RectTransform>()->Size(), c.size, "root rect");
        // One scale serves both axes, so the width alone is enough to derive it.
        const float scale = c.screen.x / c.size.x;
        EXPECT_NEAR(canvas->ScaleFactor(), scale, 1e-3f);
        ExpectNear(canvas->ScreenToCanvas(c.screen * 0.5f), c.size * 0.5f, "centre");
        ExpectNear(canvas->CanvasToScreen(canvas->ScreenToCanvas({10, 20})), {10, 20}, "round trip");
    }
}

TEST_F(LayoutTest, CanvasPointsMapToTheCanvasPlaneInTheWorld)
{
    canvasObject->GetTransform().SetPosition({1000.0f, 0.0f, 0.0f});
    // Half of 576 x 1024 is the middle of the canvas, which sits at the position of the canvas
    // object.
    const glm::vec3 centre = canvas->CanvasToWorld({288, 512});
    EXPECT_NEAR(centre.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    const glm::vec3 topLeft = canvas->CanvasToWorld({0, 0});
    EXPECT_NEAR(topLeft.x, 1000.0f - 288.0f, 1e-3f);
    // Canvas y runs down while world y runs up, so the top edge at 0 lies 512 above the centre.
    EXPECT_NEAR(topLeft.y, 512.0f, 1e-3f);
    ExpectNear(canvas->WorldToCanvas(topLeft), {0, 0}, "back");
}

TEST_F(LayoutTest, AVerticalLayoutStacksItsShownRowsFromTheTopAndFitsItsHeight)
{
    auto* list = parent->AddComponent<VerticalLayout>();
    list->spacing = 10.0f;
    list->paddingTop = 5.0f;
    list->paddingBottom = 7.0f;
    // Lets the list change its own height, which the stretched row depends on; that makes the
    // order of measuring and resizing matter.
    list->fitHeight = true;
    struct Row
    {
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta;
    };
    // A centred row, a stretched one (its height is kept), a row with its pivot at the bottom.
    const Row rows[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 40}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -240}},
        {{0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {100, 30}},
    };
    std::vector<RectTransform*> rects;
    for (const Row& row : rows)
    {
        SceneObject* child = Scene::Current().CreateObject("Row", parent);
        auto* rect = child->AddComponent<RectTransform>();
        rect->SetAnchors(row.anchorMin, row.anchorMax);
        rect->SetPivot(row.pivot);
        rect->SetSizeDelta(row.sizeDelta);
        rects.push_back(rect);
    }
    auto* own = parent->GetComponent<RectTransform>();
    // The top edge of each row below the list's top edge, in the list's space.
    auto topOf = [&](RectTransform* rect) {
        // Both edges are taken from the list's pivot: its own top lies at height * (1 - pivot y),
        // and the row's top at its local position plus the upper end of its rect. The height is
        // read on each call because arranging changes it.
        return own->Size().y * (1.0f - own->Pivot().y) - (rect->GetTransform().LocalPosition().y + rect->GetRect().YMax());
    };

    list->Arrange();
    // The rows are 40, 300 - 240 = 60 and 30 high. Their tops follow as 5, then 5 + 40 + 10 = 55,
    // then 55 + 60 + 10 = 125, and the list ends at 125 + 30 + 7 = 162.
    EXPECT_NEAR(topOf(rects[0]), 5.0f, 1e-3f);
    EXPECT_NEAR(topOf(rects[1]), 55.0f, 1e-3f);
    // Shrinking the list from 300 to 162 would turn the stretched row's height into 162 - 240 =
    // -78 if its size delta were left alone.
    EXPECT_NEAR(rects[1]->Size().y, 60.0f, 1e-3f) << "the stretched row lost its height";
    EXPECT_NEAR(rects[1]->Size().x, 380.0f, 1e-3f);
    EXPECT_NEAR(topOf(rects[2]), 125.0f, 1e-3f);
    EXPECT_NEAR(own->Size().y, 162.0f, 1e-3f);

    // A hidden row leaves no gap; shown again, it takes its place back.
    rects[1]->GetObject()->SetActive(false);
    list->Arrange();
    EXPECT_NEAR(topOf(rects[2]), 55.0f, 1e-3f);
    // One row and one gap less: 5 + 40 + 10 + 30 + 7 = 92.
    EXPECT_NEAR(own->Size().y, 92.0f, 1e-3f);
    rects[1]->GetObject()->SetActive(true);
    list->Arrange();
    EXPECT_NEAR(topOf(rects[2]), 125.0f, 1e-3f);

    // Nothing shown: just the padding.
    for (RectTransform* rect : rects)
    {
        rect->GetObject()->SetActive(false);
    }
    list->Arrange();
    // No spacing is added when there are no rows to separate, so 5 + 7 = 12 remain.
    EXPECT_NEAR(own->Size().y, 12.0f, 1e-3f);
}
