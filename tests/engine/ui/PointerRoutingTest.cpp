/*
 * Checks which element receives a press, click or drag when several overlap or are nested. Tests
 * place elements by canvas coordinates, drive them with the fixture's taps, drags and touches, and
 * read the outcome from click counters or from the string an EventLog builds up. Routing has two
 * stages that the tests tell apart: a raycast finds the topmost hit, and the event then climbs
 * from there to an object that handles it. Tests that loop over cases rebuild the whole UI for
 * each case, so nothing overlaps from the one before.
 */
#include "UIFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class PointerRoutingTest : public UIFixture
{
};

// Records the pointer events its object takes.
class EventLog : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler
{
public:
    void OnPointerDown(PointerEventData&) override { events += "down "; }
    void OnPointerUp(PointerEventData&) override { events += "up "; }
    void OnPointerClick(PointerEventData&) override { events += "click "; }
    void OnBeginDrag(PointerEventData&) override { events += "begin "; }
    // Counted apart from the string, because the number of drag events depends on how many moves a
    // test makes and would blur the order of the others.
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { events += "end "; }
    // Each event adds its name and a space, so an expected string fixes the order and the number
    // of events and ends with a space too.
    std::string events;
    int drags = 0;
};
} // namespace

TEST_F(PointerRoutingTest, ATapClicksOnlyTheTopMostTarget)
{
    struct Case
    {
        const char* name;
        // Runs once both buttons exist, so a case changes just the one thing it is about.
        std::function<void(SceneObject& below, SceneObject& above)> arrange;
        bool aboveClicked;
        bool belowClicked;
    };
    const Case cases[] = {
        {"the later sibling draws on top", [](SceneObject&, SceneObject&) {}, true, false},
        {"a graphic that is no raycast target lets the tap through",
         [](SceneObject&, SceneObject& above) { above.GetComponent<Image>()->raycastTarget = false; }, false, true},
        {"a group that blocks no raycasts lets the tap through",
         [](SceneObject&, SceneObject& above) { above.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false,
         true},
        {"an inactive element takes nothing", [](SceneObject&, SceneObject& above) { above.SetActive(false); },
         false, true},
        {"an earlier sibling with its own sorting order draws on top",
         [](SceneObject& below, SceneObject&) {
             // A canvas nested below the root gives its element a sorting order of its own, which
             // counts before the sibling order when overrideSorting is set.
             auto* sorting = below.AddComponent<Canvas>();
             sorting->overrideSorting = true;
             sorting->sortingOrder = 5;
         },
         false, true},
        {"a lower sorting order than the root's draws below",
         [](SceneObject&, SceneObject& above) {
             auto* sorting = above.AddComponent<Canvas>();
             sorting->overrideSorting = true;
             sorting->sortingOrder = -1;
         },
         false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp once per test and not once per case, so the loop tears the scene
        // down and sets it up again itself.
        ResetEngine();
        SetUp();
        int belowClicks = 0;
        int aboveClicks = 0;
        SceneObject* below = Element("Below", 100, 100, 200, 200);
        SceneObject* above = Element("Above", 150, 150, 200, 200);
        AddButton(below, belowClicks);
        AddButton(above, aboveClicks);
        c.arrange(*below, *above);
        // The squares cover 100 to 300 and 150 to 350 on both axes, so this point lies in both and
        // only the routing decides.
        Tap({200, 200});
        EXPECT_EQ(aboveClicks, c.aboveClicked ? 1 : 0);
        EXPECT_EQ(belowClicks, c.belowClicked ? 1 : 0);
    }
}

TEST_F(PointerRoutingTest, EventsGoUpTheHierarchyToTheFirstHandler)
{
    SceneObject* card = Element("Card", 100, 100, 300, 300);
    AddImage(card);
    auto* log = card->AddComponent<EventLog>();
    SceneObject* icon = Element("Icon", 150, 150, 50, 50, card);
    // The icon can be hit but handles no pointer events, so the raycast stops at it and the events
    // climb to the card.
    AddImage(icon);
    Tap({160, 160});
    EXPECT_EQ(log->events, "down up click ");
}

TEST_F(PointerRoutingTest, AClickNeedsTheReleaseOverThePressedTarget)
{
    // The target handles drags itself, so a drag on it does not cancel its click.
    struct Case
    {
        const char* name;
        glm::vec2 release;
        std::string events;
    };
    // The target spans 100 to 300, so a release at x 200 is still over it and one at (450, 450) is
    // not. When a drag and a click both happen, the click is sent before the end of the drag.
    const Case cases[] = {
        {"released where pressed", {150, 150}, "down up click "},
        {"moved less than the drag threshold", {156, 150}, "down up click "},
        {"dragged past the threshold", {200, 150}, "down begin up click end "},
        {"released outside the target", {450, 450}, "down begin up end "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetEngine();
        SetUp();
        SceneObject* target = Element("Target", 100, 100, 200, 200);
        AddImage(target);
        auto* log = target->AddComponent<EventLog>();
        Drag({150, 150}, c.release, 4);
        EXPECT_EQ(log->events, c.events);
    }
}

TEST_F(PointerRoutingTest, ADragStartedOnAButtonGoesToTheDragHandlerAboveAndCancelsTheClick)
{
    SceneObject* list = Element("List", 0, 0, 576, 600);
    AddImage(list);
    auto* log = list->AddComponent<EventLog>();
    int clicks = 0;
    SceneObject* item = Element("Item", 50, 50, 200, 100, list);
    Button* button = AddButton(item, clicks);

    // The button takes the press but handles no drags, so the two kinds of event part ways: the
    // press stays with the item and the drag goes to the list.
    Down({100, 100});
    EXPECT_TRUE(button->IsPressed());
    MoveTo({100, 140});
    // The pointer is still on the item, which reaches down to y 150, so it is the start of the
    // drag that releases the press and not leaving the button.
    EXPECT_FALSE(button->IsPressed()) << "the press is released when the drag starts";
    MoveTo({100, 180});
    Up({100, 180});
    EXPECT_EQ(clicks, 0);
    // No down or up appears, because the button took those before they could reach the list.
    EXPECT_EQ(log->events, "begin end ");
    // Both moves count: the one that starts the drag also delivers a drag event.
    EXPECT_EQ(log->drags, 2);
}

TEST_F(PointerRoutingTest, AMaskClipsWhereItsChildrenTakePointers)
{
    SceneObject* viewport = Element("Viewport", 100, 100, 200, 200);
    viewport->AddComponent<RectMask>();
    int clicks = 0;
    // As wide as the canvas, so it sticks out of the mask on both sides; the mask shows x 100 to
    // 300 only.
    AddButton(Element("Wide", 0, 150, 576, 50, viewport), clicks);

    Tap({50, 170});
    EXPECT_EQ(clicks, 0) << "outside the mask";
    // Null means that nothing else is hit at that point either, not just that the button was
    // skipped.
    EXPECT_EQ(UISystem::Raycast({50, 170}), nullptr);
    Tap({150, 170});
    EXPECT_EQ(clicks, 1) << "inside the mask";
}

TEST_F(PointerRoutingTest, ADisabledButtonTakesThePressButDoesNotClick)
{
    int belowClicks = 0;
    int clicks = 0;
    AddButton(Element("Below", 100, 100, 200, 200), belowClicks);
    // Covers the same square as the button below and is created later, so it lies on top.
    Button* button = AddButton(Element("Button", 100, 100, 200, 200), clicks);
    button->SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(belowClicks, 0) << "it still blocks what lies below";

    button->SetInteractable(true);
    // The same tap now clicks, so being disabled only suppresses the click and leaves no lasting
    // state on the button.
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, TwoFingersPressTwoButtonsIndependently)
{
    int left = 0;
    int right = 0;
    AddButton(Element("Left", 0, 800, 200, 200), left);
    AddButton(Element("Right", 376, 800, 200, 200), right);
    // Both fingers go down before the step, so two presses have to be handled in one frame, told
    // apart by the last argument.
    Touch(InputEvent::Type::Down, {100, 900}, 1);
    Touch(InputEvent::Type::Down, {476, 900}, 2);
    Step();
    EXPECT_TRUE(UISystem::IsPointerOverUI(1));
    // Lifting the second finger first shows that a release ends its own press only; the left
    // button waits for its own finger.
    Touch(InputEvent::Type::Up, {476, 900}, 2);
    Step();
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    Touch(InputEvent::Type::Up, {100, 900}, 1);
    Step();
    EXPECT_EQ(left, 1);
}
