/*
 * Drives the guide queue and its overlay through a small step table and checks which step is on
 * screen. SetUp installs the table and creates the queue component; the tests then request, finish
 * or close steps and read the result back from the overlay panel, the save and the calls recorded
 * by the host. Spotlight steps look for a marker object in the HUD, so tests that need one place
 * it before the request. The last two tests check the touches around the spotlight's hole and
 * calling the queue by name.
 */
#include "game/screens/WidgetFixture.h"

#include "data/GuideConfig.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "framework/LanguageManager.h"
#include "framework/LocalisedText.h"
#include "gameplay/FieldLookup.h"
#include "screens/CircleMaskImage.h"
#include "screens/CircleShaderController.h"
#include "screens/GuideManager.h"
#include "screens/GuidePanel.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// The shipped step chain in small: 3 first, then 1, then 2; 14, 15 after 2; 17 and 16 free.
class GuideManagerTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        GuideConfig table;
        for (auto [id, preid] : std::vector<std::pair<int, int>>{
                 {1, 3}, {2, 1}, {3, 0}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {14, 2}, {15, 2}, {16, 0}, {17, 0}})
        {
            table.dataMaps.push_back({id, preid, "", std::to_string(300 + id)});
        }
        ConfigControl::instance().Use(std::move(table));
        NewGamePanel::CurBigLevel = 1;
        engine::Scene::Current().CreateObject("Main")->AddComponent<GuideManager>();
    }

    static GuideManager& Guides() { return GuideManager::instance(); }
    static GuidePanel* Panel() { return Panels().GetPanel<GuidePanel>(PanelName::GuidePanel); }
    // The step on screen; 0 when the overlay is closed.
    static int Shown()
    {
        GuidePanel* panel = Panel();
        return panel != nullptr ? panel->GetCurGuideIdx() : 0;
    }
    void Finish()
    {
        ASSERT_NE(Panel(), nullptr) << "a step to finish";
        Panel()->btn_close->Press();
    }
    // Keeps the first argument of each CustomEvent call, in call order, when it is a string that
    // starts with lead_; rfind from position 0 can match only at the very start.
    std::vector<std::string> LeadEvents() const
    {
        std::vector<std::string> ids;
        for (const auto& call : host->CallsOf("CustomEvent"))
        {
            const auto* id = std::get_if<std::string>(&call.args.front());
            if (id != nullptr && id->rfind("lead_", 0) == 0)
            {
                ids.push_back(*id);
            }
        }
        return ids;
    }

    // An interface object of the HUD: a button under the interface root at a local position.
    engine::SceneObject* HudButton(const std::string& name, glm::vec2 position)
    {
        engine::SceneObject* object = engine::Scene::Current().CreateObject(name, &Panels().PanelParent()->GetObject());
        object->SetLayer(5);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({100.0f, 100.0f});
        rect->SetAnchoredPosition(position);
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Button>();
        // Placed first among its siblings so that the overlay lies above it; the spotlight test
        // relies on the dimming getting the touch unless the hole lets it through.
        object->SetAsFirstSibling();
        return object;
    }

    // The markers the shipped in-game screen carries for its spotlight steps; step 5's sits in a group it copies.
    void PlaceMarkers()
    {
        for (int step : {4, 6, 14, 16})
        {
            // The height depends on step % 4: steps 4 and 16 give 0 and land at y -300, steps 6
            // and 14 give 2 and land at y -80.
            HudButton("guidePos_" + std::to_string(step), {-200.0f, -300.0f + 110.0f * static_cast<float>(step % 4)});
        }
        engine::SceneObject* stage = HudButton("StageProgress", {0.0f, 400.0f});
        engine::Scene::Current().CreateObject("guidePos_5", stage)->AddComponent<engine::RectTransform>();
    }

    // Headless screens are the reference size: canvas local (x, y) from the centre, y up.
    static glm::vec2 Screen(glm::vec2 local) { return {288.0f + local.x, 512.0f - local.y}; }
};

// One move of a queue script and the step on screen after it (0: overlay closed).
struct Move
{
    // Request calls ShowGuide with id, CloseFromGame calls CloseGuide with id, AlreadyDone writes
    // the done flag straight into the save, and FinishShown presses the overlay's button and
    // ignores id.
    enum Kind
    {
        Request,
        FinishShown,
        CloseFromGame,
        AlreadyDone,
    } kind;
    int id;
    int shownAfter;
};

struct QueueCase
{
    const char* name;
    std::vector<Move> moves;
};

// In the third script step 2 is held because 1 is not done; finishing 3 does not release it, as
// its row names 1, and it comes up once 1 is finished. In the last script closing 14 leaves 15 and
// 16 queued, so the request for 17 shows 15 first and 17 comes last.
TEST_F(GuideManagerTest, QueueShowsStepsInOrderSkipsDoneOnesAndHoldsBackUnmetOnes)
{
    PlaceMarkers();
    using M = Move;
    const std::vector<QueueCase> cases = {
        {"requests during a step wait their turn",
         {{M::Request, 3, 3}, {M::Request, 1, 3}, {M::Request, 2, 3}, {M::FinishShown, 0, 1}, {M::FinishShown, 0, 2},
          {M::FinishShown, 0, 0}}},
        {"a done step is dropped at once",
         {{M::AlreadyDone, 3, 0}, {M::Request, 3, 0}, {M::Request, 1, 1}, {M::FinishShown, 0, 0}, {M::Request, 1, 0}}},
        {"an unmet prerequisite waits for the next finish, not before",
         {{M::Request, 2, 0}, {M::Request, 3, 3}, {M::FinishShown, 0, 0}, {M::Request, 1, 1}, {M::FinishShown, 0, 2},
          {M::FinishShown, 0, 0}}},
        {"a step without a row is skipped",
         {{M::Request, 99, 0}, {M::Request, 3, 3}, {M::FinishShown, 0, 0}}},
        {"a close from the game for another step changes nothing",
         {{M::Request, 17, 17}, {M::CloseFromGame, 14, 17}, {M::CloseFromGame, 17, 0}}},
        {"after a close from the game the next request runs the queue left behind",
         {{M::AlreadyDone, 2, 0}, {M::Request, 14, 14}, {M::Request, 15, 14}, {M::Request, 16, 14},
          {M::CloseFromGame, 14, 0}, {M::Request, 17, 15}, {M::FinishShown, 0, 16}, {M::FinishShown, 0, 17},
          {M::FinishShown, 0, 0}}},
    };
    for (const QueueCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.moves.size(); ++i)
        {
            const Move& move = c.moves[i];
            SCOPED_TRACE(testing::Message() << "move " << i);
            switch (move.kind)
            {
            case Move::Request: Guides().ShowGuide(move.id); break;
            case Move::FinishShown: Finish(); break;
            case Move::CloseFromGame: Guides().CloseGuide(move.id); break;
            case Move::AlreadyDone: Save().SetGuideState(move.id); break;
            }
            EXPECT_EQ(Shown(), move.shownAfter);
            if (engine::Camera* camera = Guides().guideCamera())
            {
                EXPECT_EQ(camera->Enabled(), move.shownAfter != 0);
            }
        }
        // Fresh save and queue for the next script.
        if (Panel() != nullptr)
        {
            // Each script ends with the overlay closed, so this runs only when an expectation
            // above failed, and keeps that failure out of the next script.
            Panels().ClosePanel(Panel());
        }
        // The queue component outlives the script, so waiting steps are dropped from both lists by
        // hand. DeleteAll then clears the done flags, which would otherwise make a later request
        // for the same step vanish.
        Guides().GuideList.clear();
        Guides().DelayList.clear();
        engine::KeyValueStore::DeleteAll();
    }
}

TEST_F(GuideManagerTest, FinishingStoresTheFlagReportsItAndRequestsTheNextStageStep)
{
    PlaceMarkers();
    NewGamePanel::CurLevelIdx = 1;
    Save().SetGuideState(3);
    Save().SetGuideState(4);
    Guides().ShowGuide(5);
    ASSERT_EQ(Shown(), 5);
    EXPECT_FALSE(Save().GetGuideState(5));

    Finish();
    EXPECT_TRUE(Save().GetGuideState(5));
    EXPECT_EQ(LeadEvents(), std::vector<std::string>{"lead_5"});
    // Step 6 belongs to stage 2, so finishing 5 on stage 1 requests nothing.
    EXPECT_EQ(Shown(), 0);

    NewGamePanel::CurLevelIdx = 2;
    Guides().ShowGuide(16);
    // Read while step 16 is already on screen, so a gift made on showing the step would fail the
    // check: it belongs to the finish.
    const int freeBefore = Save().GetFreeProp();
    Finish();
    EXPECT_EQ(Save().GetFreeProp(), freeBefore + 1) << "step 16 gives one free Swap";

    engine::KeyValueStore::DeleteAll();
    // Step 4 is flagged again but 3 is not: the row of step 5 names 4, and the direct prerequisite
    // is all that has to be done.
    Save().SetGuideState(4);
    Guides().ShowGuide(5);
    Finish();
    EXPECT_EQ(Shown(), 6) << "finishing 5 on stage 2 requests 6";
}

// CloseGuide ends the step without running the queue, so 16, requested while 17 was up, stays in
// GuideList. The later request for 3 joins behind it, and 16 is what appears although 3 has no
// prerequisite either.
TEST_F(GuideManagerTest, CloseFromTheGameOnlyStoresTheFlagAndCloses)
{
    Guides().ShowGuide(17);
    Guides().ShowGuide(16);
    ASSERT_EQ(Shown(), 17);
    ASSERT_TRUE(Panel()->IsTouchThrough());

    Guides().CloseGuide(17);
    EXPECT_TRUE(Save().GetGuideState(17));
    EXPECT_EQ(Panels().GetPanel(PanelName::GuidePanel), nullptr);
    EXPECT_TRUE(LeadEvents().empty()) << "no analytics for a close from the game";
    EXPECT_EQ(Guides().GuideList, std::vector<int>{16}) << "the queue is left as it was";

    // The next step does not inherit step 17's touch-through mode.
    Guides().ShowGuide(3);
    ASSERT_EQ(Shown(), 16);
    EXPECT_FALSE(Panel()->IsTouchThrough());
    EXPECT_FALSE(Panel()->guide_put->ActiveSelf());
}

// Opens the panel directly with a step id, past the queue and its prerequisites. The panel is not
// closed between cases, so each step also has to undo what the one before it left, such as step
// 17's touch-through when 14 follows.
TEST_F(GuideManagerTest, EachStepSetsItsBackgroundAndWhetherItsButtonFinishesIt)
{
    struct Case
    {
        int id;
        bool withMarker;
        float alpha;
        bool closable;
        bool touchThrough;
    };
    const float dim = 200.0f / 255.0f;
    HudButton("guidePos_14", {-200.0f, -300.0f});
    const std::vector<Case> cases = {
        {3, false, dim, true, false},  {2, false, 0.0f, true, false}, {15, false, 0.0f, true, false},
        {17, false, dim, true, true},  {14, true, dim, false, false},
        // Without its marker the step is skipped; a stray tap must not end it meanwhile.
        {14, false, dim, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "step " << c.id << (c.withMarker ? " with" : " without") << " marker");
        // The search has to reach inactive objects too: the first case already switches the marker
        // off and the fifth needs it again.
        engine::SceneObject* marker = engine::Scene::Current().FindObject("guidePos_14", true);
        marker->SetActive(c.withMarker);
        Panels().OpenPanel(PanelName::GuidePanel, {c.id});
        GuidePanel* panel = Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_NEAR(panel->img_bg->GetColor().a, c.alpha, 1e-4f);
        EXPECT_EQ(panel->btn_close->IsInteractable(), c.closable);
        EXPECT_EQ(panel->obj_continue->ActiveSelf(), c.closable);
        EXPECT_EQ(panel->IsTouchThrough(), c.touchThrough);
        EXPECT_EQ(panel->text_des->GetText(), LanguageManager::GetText(std::to_string(300 + c.id)));
    }
}

// No markers are placed here. Each step first comes up with its button off, then goes by within
// two steps as if finished, flag included. Steps 3 and 2 are stored beforehand because 4 and 14
// wait for them; 16 is free.
TEST_F(GuideManagerTest, StepsWhoseMarkerIsMissingAreSkippedAndFinished)
{
    Save().SetGuideState(3);
    Save().SetGuideState(2);
    for (int step : {4, 14, 16})
    {
        SCOPED_TRACE(step);
        Guides().ShowGuide(step);
        ASSERT_EQ(Shown(), step);
        EXPECT_FALSE(Panel()->btn_close->IsInteractable());
        Step(2);
        EXPECT_NE(Shown(), step) << "the step went by";
        EXPECT_TRUE(Save().GetGuideState(step));
    }
    EXPECT_EQ(Save().GetFreeProp(), 1) << "step 16's finish still gives its free Swap";
}

// The touch checks run before any time passes, while the circle still covers the screen, yet a
// point 100 above the marker is already blocked: the target's hole decides about touches, not the
// circle as drawn at that moment.
TEST_F(GuideManagerTest, SpotlightPassesTouchesOnlyInsideTheHole)
{
    Save().SetGuideState(2);
    engine::SceneObject* power = HudButton("guidePos_14", {-200.0f, -300.0f});
    Guides().ShowGuide(14);
    ASSERT_EQ(Shown(), 14);
    engine::UISystem::LayoutAll();
    CircleShaderController& spot = *Panel()->circleShader;
    ASSERT_TRUE(spot.Target);

    struct Case
    {
        glm::vec2 local;
        bool reachesPower;
    };
    for (const Case c : {Case{{-200.0f, -300.0f}, true}, Case{{-160.0f, -260.0f}, true},
                         Case{{-200.0f, -200.0f}, false}, Case{{0.0f, 0.0f}, false}, Case{{100.0f, -300.0f}, false}})
    {
        SCOPED_TRACE(testing::Message() << c.local.x << ", " << c.local.y);
        engine::SceneObject* hit = engine::UISystem::Raycast(Screen(c.local));
        EXPECT_EQ(hit == power, c.reachesPower);
        // The answer is given from the dimming's side: true means it takes the touch, false lets
        // the touch fall through to the button.
        EXPECT_EQ(spot.IsRaycastLocationValid(Screen(c.local), nullptr), !c.reachesPower);
        if (!c.reachesPower)
        {
            EXPECT_EQ(hit, Panel()->img_bg->GetObject()) << "the dimming takes it";
        }
    }

    // The circle is centred on the marker, starts over the whole screen and shrinks onto half the
    // hole's diagonal.
    const glm::vec2 size = Panel()->Rtrans_guidePos->Size();
    const float radius = 0.5f * std::hypot(size.x, size.y);
    EXPECT_NEAR(spot.Radius(), radius, 0.01f);
    EXPECT_NEAR(spot.Center().x, -200.0f, 0.01f);
    EXPECT_NEAR(spot.Center().y, -300.0f, 0.01f);
    // The corner farthest from the marker is the top right one, 288 + 200 across and 512 + 300 up,
    // so the start radius is hypot(488, 812), about 947.
    EXPECT_NEAR(spot.CurrentRadius(), std::hypot(288.0f + 200.0f, 512.0f + 300.0f), 0.5f);
    engine::Material& material = Panel()->img_bg->GetMaterial();
    EXPECT_NEAR(material.GetFloat("_Slider"), spot.CurrentRadius(), 0.01f);
    Wait(0.1f);
    EXPECT_GT(spot.CurrentRadius(), radius + 1.0f) << "still shrinking";
    Wait(1.0f);
    EXPECT_NEAR(spot.CurrentRadius(), radius, 0.5f);
    EXPECT_NEAR(material.GetFloat("_Slider"), spot.CurrentRadius(), 0.01f);

    // Without a target every touch is taken and the circle is gone.
    spot.ClearCircle();
    EXPECT_TRUE(spot.IsRaycastLocationValid(Screen({-200.0f, -300.0f}), nullptr));
    EXPECT_EQ(material.GetFloat("_Slider"), 0.0f);
}

// Goes to the queue by class name, once through the type registry on the found component and once
// through the lookup's own call. Step 17 has no prerequisite, so the request shows it at once.
TEST_F(GuideManagerTest, FieldAndScreensReachTheQueueByName)
{
    engine::Component* queue = FieldLookup::Find("GuideManager");
    ASSERT_NE(queue, nullptr);
    EXPECT_TRUE(engine::TypeRegistry::Call(*queue, "ShowGuide", engine::MethodArg(17)));
    EXPECT_EQ(Shown(), 17);
    EXPECT_TRUE(FieldLookup::IsOpen("GuidePanel"));
    EXPECT_TRUE(FieldLookup::Call("GuideManager", "CloseGuide", 17));
    EXPECT_FALSE(FieldLookup::IsOpen("GuidePanel"));
    EXPECT_TRUE(Save().GetGuideState(17));
}
} // namespace
