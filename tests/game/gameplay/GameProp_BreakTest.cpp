/*
 * Drives the break prop from charging to use: break events raise its bar by the ring's score row,
 * a full bar becomes a charge, and a click spends the charge on continuous fire or a one-arc ball.
 * BuildProp puts GameProp_Break and GameFire on one panel, and shots are read back from the
 * launcher's used balls and stock. Continuous fire runs on frame time, so its tests step the scene
 * past the 3 second limit. IsContinuous and the stage indices are static; the fixture resets them
 * around each test.
 */
#include "game/gameplay/FieldControlFixture.h"

#include "gameplay/ArcItem.h"
#include "gameplay/CenterItem.h"
#include "engine/core/Log.h"
#include "gameplay/GameFire.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class GameProp_BreakTest : public FieldControlFixture
{
protected:
    // The field comes first because the launcher and controller must exist before shots and play.
    // Play is switched on last, since firing is refused while it is off.
    void BuildProp(int stock, bool tutorialDone = true)
    {
        BuildField(stock);
        ScoreConfig scores;
        // The row id is the ring index carried by the break event, and skillbar is the share of
        // the bar that break adds. Index 7 is left out on purpose for the no-row case.
        for (auto [id, skillbar] : std::vector<std::pair<int, float>>{{0, 0.5f}, {1, 0.3f}, {2, 0.25f}})
        {
            ScoreValue row;
            row.id = id;
            row.skillbar = skillbar;
            scores.dataMaps.push_back(row);
        }
        ConfigControl::instance().Use(std::move(scores));
        engine::SceneObject* panel = engine::Scene::Current().CreateObject("Panel");
        prop = panel->AddComponent<GameProp_Break>();
        fire = panel->AddComponent<GameFire>();
        if (tutorialDone)
        {
            // Step 3 is the point from which plain shots are allowed on stage index 1.
            PlayerData::instance().SetGuideState(3);
        }
        PlayOn();
    }

    GameProp_Break* prop = nullptr;
    GameFire* fire = nullptr;
};

TEST_F(GameProp_BreakTest, BreaksChargeTheBarUpToOneCharge)
{
    struct Case
    {
        std::vector<int> rings; // ring index of each break (0: the centre)
        // Charges held after the breaks; the bar gives at most 1.
        int charge;
        float fill;
    };
    // Three ring 1 breaks add 3 * 0.3 = 0.9 and stay short of a charge, while two centre breaks
    // add 2 * 0.5 = 1.0 and reach it exactly.
    const std::vector<Case> cases = {
        {{1}, 0, 0.3f},
        {{1, 1, 1}, 0, 0.9f},
        {{0, 0}, 1, 1.0f},
        {{1, 1, 1, 2}, 1, 1.0f},   // past one: a charge and a full bar, the rest dropped
        {{0, 0, 0, 0, 0}, 1, 1.0f}, // a held charge takes nothing more
        {{7}, 0, 0.0f},             // no score row: no fill
    };
    BuildProp(5);
    for (const Case& c : cases)
    {
        // Drops the charge and fill of the case before; a charge left over would block further
        // filling.
        prop->ClearData();
        for (int ring : c.rings)
        {
            (ring == 0 ? CenterItem::eventAddSkill : ArcItem::eventAddSkill).Raise(ring);
        }
        EXPECT_EQ(prop->propCount(), c.charge);
        EXPECT_FLOAT_EQ(prop->Fill(), c.fill);
    }
}

TEST_F(GameProp_BreakTest, ContinuousFireLastsThreeSecondsAndHeldFireShootsEveryHalfSecondForFree)
{
    BuildProp(4);
    // Sets the charge directly, so the test does not depend on how the bar fills.
    prop->propCount(1);
    int switches = 0;
    engine::Connection link = GameProp_Break::UpdateContinuousState.Connect([&] { ++switches; });
    prop->OnClickedContinuous();
    EXPECT_TRUE(GameProp_Break::IsContinuous);
    EXPECT_EQ(prop->propCount(), 0);
    EXPECT_EQ(switches, 1);

    fire->OnPointDown();
    EXPECT_EQ(launcher->UsedBalls().size(), 1u) << "the first shot is made on the press";
    // Shots fall at 0, 0.5 and 1.0 s. The extra 0.05 s keeps the third clear of the frame
    // boundary, and the count needs all three balls to be still in flight.
    StepSeconds(1.05f);
    EXPECT_EQ(launcher->UsedBalls().size(), 3u) << "then one every 0.5 s";
    EXPECT_EQ(launcher->CurBallNum(), 4) << "continuous shots take no ball";

    // 1.05 + 2.0 = 3.05 s since the click, just past the limit.
    StepSeconds(2.0f);
    EXPECT_FALSE(GameProp_Break::IsContinuous) << "3 s of frame time";
    EXPECT_EQ(switches, 2);
    EXPECT_FLOAT_EQ(prop->Fill(), 0.0f);
    // Longer than one 0.5 s interval, so the held fire reaches the step at which it notices that
    // continuous fire is over.
    StepSeconds(0.6f);
    EXPECT_FALSE(fire->IsHolding()) << "held fire ends at its next step although the finger stays down";
    fire->OnPointUp();
}

TEST_F(GameProp_BreakTest, PlainAndPropShotsPlayTheShippedShotSound)
{
    BuildProp(3);
    // Capturing starts after the field is built, so messages from the setup cannot affect the
    // result.
    engine::LogCapture log;
    fire->OnPointDown();
    fire->OnPointUp();
    prop->propCount(1);
    prop->OnClickedOneArc();
    // Without two real shots, the missing log line would prove nothing about the sound. The text
    // searched for means "sound effect not found".
    EXPECT_EQ(launcher->UsedBalls().size(), 2u);
    EXPECT_FALSE(log.Contains("没有找到音效")) << log.Text();
}

TEST_F(GameProp_BreakTest, OneArcUseSpendsTheChargeAndABall)
{
    BuildProp(2);
    prop->propCount(1);
    prop->OnClickedOneArc();
    EXPECT_EQ(prop->propCount(), 0);
    EXPECT_EQ(launcher->CurBallNum(), 1);
    ASSERT_EQ(launcher->UsedBalls().size(), 1u);
    // The kind is set on the ball itself, which is how the hit later knows it came from the prop.
    EXPECT_EQ(launcher->UsedBalls().front()->GetComponent<C3Ball>()->balltype, PropBreakType::Arc);
    EXPECT_FLOAT_EQ(prop->Fill(), 0.0f) << "a spent charge leaves an empty bar";
}

TEST_F(GameProp_BreakTest, SecondStageWaitsForTheTutorialForPlainShotsOnly)
{
    BuildProp(3, false);
    NewGamePanel::CurLevelIdx = 1;
    fire->OnPointDown();
    fire->OnPointUp();
    EXPECT_TRUE(launcher->UsedBalls().empty()) << "stage index 1 before tutorial step 3";
    prop->propCount(1);
    prop->OnClickedOneArc();
    EXPECT_EQ(launcher->UsedBalls().size(), 1u) << "the one-arc use still fires";
}

TEST_F(GameProp_BreakTest, NoShotWhilePausedOrWhilePlayIsOff)
{
    BuildProp(3);
    control->SetPauseSource(NewCircleControl::PauseSource::Store, true);
    fire->OnPointDown();
    // The pause is lifted before play goes off, so each press meets just one of the two obstacles.
    control->SetPauseSource(NewCircleControl::PauseSource::Store, false);
    control->SetGamePlay(false);
    fire->OnPointDown();
    EXPECT_TRUE(launcher->UsedBalls().empty());
    EXPECT_EQ(launcher->CurBallNum(), 3);
}

TEST_F(GameProp_BreakTest, LeavingDuringContinuousFireDoesNotCarryItIntoTheNextAttempt)
{
    struct Case
    {
        const char* how;
        // A plain function pointer is enough because neither lambda captures anything.
        void (*leave)(GameProp_Break&);
    };
    const std::vector<Case> cases = {
        {"the in-game screen closes", [](GameProp_Break& p) { p.gameObject()->SetActive(false); }},
        {"the next attempt clears the prop", [](GameProp_Break& p) { NewGamePanel::eventClearData.Raise(); (void)p; }},
    };
    BuildProp(3);
    for (const Case& c : cases)
    {
        // The first case leaves the panel inactive, so it is switched back on before the prop is
        // used again.
        prop->gameObject()->SetActive(true);
        prop->propCount(1);
        prop->OnClickedContinuous();
        // Continuous fire must really be running here, or the check after leaving would pass
        // without testing anything.
        ASSERT_TRUE(GameProp_Break::IsContinuous);
        c.leave(*prop);
        EXPECT_FALSE(GameProp_Break::IsContinuous) << c.how;
    }
}

TEST_F(GameProp_BreakTest, ContinuousFireEndingWithNoBallsLeftEndsTheAttempt)
{
    BuildProp(1);
    int gameOvers = 0;
    engine::Connection link = C3PlayerControl::eventGameOver.Connect([&] { ++gameOvers; });
    launcher->FireBall(); // the last ball of the stock
    // The stock is already 0. The charge is given directly because continuous fire needs no ball
    // from the stock.
    prop->propCount(1);
    prop->OnClickedContinuous();
    StepSeconds(2.0f);
    EXPECT_TRUE(launcher->UsedBalls().empty()) << "the last ball came home during continuous fire";
    EXPECT_EQ(gameOvers, 0) << "the stock is frozen while continuous fire runs";
    // 2.0 + 1.2 = 3.2 s. The game over held back while continuous fire ran must now come, and come
    // once.
    StepSeconds(1.2f);
    EXPECT_FALSE(GameProp_Break::IsContinuous);
    EXPECT_EQ(gameOvers, 1);
}
} // namespace
