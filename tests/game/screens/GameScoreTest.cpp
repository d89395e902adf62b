/*
 * Builds the score block from its template with a win view around it and tests its two jobs:
 * turning field events into score, slider and star effects, and the count-up after a win.
 * BulletToScore starts the count-up, which takes balls from the launcher's stock in flights and
 * then brings on the stars, buttons, best-score line and interstitial. The score and stock are set
 * before it starts, because it works from both. ClearData begins a new attempt and must also stop
 * a count-up that is still running.
 */
#include "game/screens/WidgetFixture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Slider.h"
#include "gameplay/ArcItem.h"
#include "gameplay/CenterItem.h"
#include "gameplay/NewCircleControl.h"
#include "screens/GameMaxScore.h"
#include "screens/GameScore.h"
#include "screens/StarItem.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The score block from its template, with a win view of code: the star row and best-score line
// from their templates, the ball animator where the flights start, the score text where they land
// and two buttons.
class GameScoreTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        engine::SceneObject* root = &Panels().PanelParent()->GetObject();
        engine::SceneObject* win = engine::Scene::Current().CreateObject("Win", root);
        win->AddComponent<engine::RectTransform>()->Stretch();
        engine::SceneObject* block = engine::Templates::Instantiate("GameScore", root);
        ASSERT_NE(block, nullptr);
        score = block->GetComponent<GameScore>();
        ASSERT_NE(score, nullptr);

        engine::SceneObject* stars = engine::Templates::Instantiate("StarItem", win);
        engine::SceneObject* best = engine::Templates::Instantiate("GameMaxScore", win);
        ASSERT_NE(stars, nullptr);
        ASSERT_NE(best, nullptr);
        score->starItem = engine::Handle<StarItem>(stars->GetComponent<StarItem>());
        score->g_maxScore = engine::Handle<GameMaxScore>(best->GetComponent<GameMaxScore>());

        engine::SceneObject* fly = engine::Scene::Current().CreateObject("BallFly", win);
        fly->AddComponent<engine::RectTransform>()->SetAnchoredPosition({-150.0f, -300.0f});
        auto* animator = fly->AddComponent<engine::Animator>();
        animator->AddState(GameScore::kFlyState, engine::AnimationClip::Load("Anim/bullet_fly"));
        score->ani_buttleFly = engine::Handle<engine::Animator>(animator);
        engine::SceneObject* target = engine::Scene::Current().CreateObject("Total", win);
        target->AddComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 100.0f});
        score->text_targetScore = target->Ref();
        for (const char* name : {"Next", "Restart"})
        {
            engine::SceneObject* button = engine::Scene::Current().CreateObject(name, win);
            button->AddComponent<engine::RectTransform>();
            score->btns.push_back(button->Ref());
        }
        // ClearData comes last, once the references are wired and a frame has run, so that a test
        // starts from an empty score.
        Step();
        score->ClearData();
    }

    static C3PlayerControl& Launcher() { return C3PlayerControl::instance(); }

    float SliderValue() const { return score->slider_score->Value(); }
    // The star effect shown, or -1.
    int ShownEffect() const
    {
        // The scan goes on after a hit, so a second active effect fails the test instead of going
        // unnoticed.
        int shown = -1;
        for (int i = 0; i < static_cast<int>(score->eff_star.size()); ++i)
        {
            if (score->eff_star[i]->ActiveSelf())
            {
                EXPECT_EQ(shown, -1) << "one star effect at a time";
                shown = i;
            }
        }
        return shown;
    }

    GameScore* score = nullptr;
};

TEST_F(GameScoreTest, FieldEventsAddTheirScore)
{
    struct Case
    {
        const char* what;
        std::function<void()> raise;
        int added;
    };
    // Three arcs of ring 2 make 90, which is 30 an arc; twelve of ring 5 make 720, which is 60 an
    // arc. A ring missing from the score data adds nothing.
    const std::vector<Case> cases = {
        {"three arcs of ring 2", [] { ArcItem::eventBreakGlass.Raise(2, 3); }, 90},
        {"a whole ring 5 by a prop ball", [] { ArcItem::eventBreakGlass.Raise(5, 12); }, 720},
        {"the centre", [] { CenterItem::eventBreakCenter.Raise(0, 1); }, 10},
        {"a good streak", [] { NewCircleControl::eventContinueHit.Raise(HitType::Good); }, 30},
        {"a cool streak", [] { NewCircleControl::eventContinueHit.Raise(HitType::Cool); }, 50},
        {"a perfect streak", [] { NewCircleControl::eventContinueHit.Raise(HitType::Perfect); }, 80},
        {"an unrated streak", [] { NewCircleControl::eventContinueHit.Raise(HitType::None); }, 0},
        {"a ring without a score row", [] { ArcItem::eventBreakGlass.Raise(9, 2); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The score piles up across the cases, since nothing clears the block between them, so the
        // check is on the difference.
        const int before = score->curscore();
        c.raise();
        EXPECT_EQ(score->curscore(), before + c.added);
        EXPECT_EQ(TextOf(score->text_score.front()), std::to_string(score->curscore()));
    }
}

TEST_F(GameScoreTest, SliderAndStarEffectFollowTheThresholds)
{
    struct Case
    {
        int score;
        float slider;
        int effect;
    };
    // Thresholds 100, 200, 300; the first star takes 0.4 of the slider, the others 0.3 each.
    const std::vector<Case> cases = {{0, 0.0f, -1},     {50, 0.2f, -1},     {100, 0.4f, -1},   {150, 0.55f, 0},
                                     {200, 0.7f, 1},    {250, 0.85f, 1},    {300, 1.0f, 2},    {400, 1.0f, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "score " << c.score);
        score->ClearData();
        score->curscore(c.score);
        // A score of 150 is halfway from the first star to the second: 0.4 + 0.5 * 0.3 = 0.55.
        // Above 300 the slider stays at 1.
        EXPECT_NEAR(SliderValue(), c.slider, 1e-4f);
        EXPECT_EQ(ShownEffect(), c.effect);
    }
}

TEST_F(GameScoreTest, ThresholdsWithoutWidthFillTheirShareInsteadOfDividingByZero)
{
    struct Case
    {
        int score, one, two, three;
        float slider;
    };
    // For 150 against 100/100/300 the second share has no width and counts as full, giving 0.7;
    // then 50 of the 200 points towards the third add 0.075. With zero thresholds a score of 0
    // fills just the first share, while 10 is past the three of them and fills the slider. In the
    // last row 150 is still inside the second share, so the lower third threshold has no effect.
    const std::vector<Case> cases = {
        {150, 100, 100, 300, 0.775f}, {100, 100, 200, 200, 0.4f}, {250, 100, 200, 200, 1.0f},
        {0, 0, 0, 0, 0.4f},          {10, 0, 0, 0, 1.0f},        {150, 100, 200, 100, 0.55f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.score << " against " << c.one << "/" << c.two << "/" << c.three);
        const float x = GameScore::SliderValue(c.score, c.one, c.two, c.three, 0.4f, 0.3f);
        EXPECT_TRUE(std::isfinite(x));
        EXPECT_NEAR(x, c.slider, 1e-4f);
    }
}

TEST_F(GameScoreTest, BestScoreLineShowsTheStoredRecord)
{
    EXPECT_EQ(TextOf(score->text_maxscore.front()), "0");
    Save().SetFinishedLevel(1, 0, 5000, 240, 1);
    score->UpdateScore();
    EXPECT_EQ(TextOf(score->text_maxscore.front()), "240");
}

TEST_F(GameScoreTest, LevelWithoutARowLeavesTheSliderEmpty)
{
    // The level changes before ClearData, so the new attempt starts on it. Without thresholds the
    // slider and effects stay off, yet the score itself goes on counting.
    NewGamePanel::CurBigLevel = 999;
    score->ClearData();
    score->curscore(250);
    EXPECT_EQ(SliderValue(), 0.0f);
    EXPECT_EQ(ShownEffect(), -1);
    EXPECT_EQ(TextOf(score->text_score.front()), "250");
}

// The win view's count-up: the balls left fly into the score, then the stars, the buttons, the
// best-score line and, on every second level end, the interstitial.
struct CountUpCase
{
    int balls;
    // Zero expects the interstitial at the end, one expects none.
    int endCount;
    int stars;
    // The stock after each change: one per flight, then the emptying.
    std::vector<int> stock;
};

class GameScoreCountUpTest : public GameScoreTest, public testing::WithParamInterface<CountUpCase>
{
};

TEST_P(GameScoreCountUpTest, BallsLeftBecomeScore)
{
    const CountUpCase& c = GetParam();
    host->includeAD = true;
    NewGamePanel::_endCount = c.endCount;
    score->curscore(150);
    const int endScore = 150 + c.balls * kBallScore;
    // The final score is saved as the record before the count-up starts, and the best-score line
    // must show it at the end.
    Save().SetFinishedLevel(1, 0, 5000, endScore, 1);
    Launcher().CurBallNum(c.balls);
    std::vector<int> stock;
    // Connected after the stock is set, so that first change is not recorded. With no balls left
    // the list therefore holds just the 0 of the emptying.
    engine::Connection watch =
        C3PlayerControl::eventUpdateBullet.Connect([&] { stock.push_back(Launcher().GetBallNum()); });

    score->BulletToScore(0);
    EXPECT_FALSE(score->g_maxScore->GetObject()->ActiveSelf()) << "no earlier best";
    for (const engine::ObjectRef& btn : score->btns)
    {
        EXPECT_EQ(btn->GetTransform().LocalScale(), glm::vec3(0.0f));
    }
    Wait(0.8f); // one star shown before: 2/3 s
    EXPECT_EQ(score->ani_buttleFly->GetObject()->ActiveSelf(), c.balls > 0);

    int highest = score->curscore();
    // The clock limit turns a count-up that does not finish into failed checks instead of a hang.
    // The highest score is tracked on the way because an overshoot corrected by the final total
    // would not show at the end.
    while (score->IsCounting() && engine::Clock::Time() < 10.0)
    {
        Step();
        highest = std::max(highest, score->curscore());
    }
    EXPECT_EQ(stock, c.stock);
    EXPECT_EQ(score->curscore(), endScore);
    EXPECT_LE(highest, endScore);
    EXPECT_EQ(Launcher().GetBallNum(), 0);
    for (const engine::ObjectRef& btn : score->btns)
    {
        EXPECT_NEAR(btn->GetTransform().LocalScale().x, 1.2f, 1e-3f);
    }
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(score->starItem->img_star[i]->ActiveSelf(), i < c.stars) << "star " << i << " at " << endScore;
    }
    EXPECT_TRUE(score->g_maxScore->GetObject()->ActiveSelf());
    EXPECT_EQ(TextOf(score->g_maxScore->text_score), std::to_string(endScore));
    EXPECT_EQ(host->CountOf("loadAndShowInterstitialVideoAd"), c.endCount == 0 ? 1u : 0u);
}

// With five balls a flight carries one, and the emptying repeats the 0. With 25, nine flights of
// two leave 7, the tenth carries one and leaves 6, and the emptying takes the rest.
INSTANTIATE_TEST_SUITE_P(
    ByBallsLeft, GameScoreCountUpTest,
    testing::Values(CountUpCase{0, 0, 1, {0}}, CountUpCase{5, 1, 2, {4, 3, 2, 1, 0, 0}},
                    // 25 balls: ten flights, the first nine carrying two; the sixth ball is only
                    // counted by the final total.
                    CountUpCase{25, 0, 3, {23, 21, 19, 17, 15, 13, 11, 9, 7, 6, 0}}));

TEST_F(GameScoreTest, NewAttemptStopsACountUpStillRunning)
{
    // Restart pressed mid count-up: the new attempt keeps its stock and starts from 0.
    host->includeAD = true;
    score->curscore(150);
    Launcher().CurBallNum(25);
    score->BulletToScore(100);
    Wait(2.2f);
    // Guards the point of the test: had no ball left the stock yet, ClearData would not be
    // interrupting any flights.
    ASSERT_LT(Launcher().GetBallNum(), 25) << "the flights are under way";
    score->ClearData();
    Launcher().CurBallNum(12);
    // Long enough for leftovers of the old count-up to show, such as balls taken from the new 12,
    // points added to the 0 or an ad at its end.
    Wait(6.0f);
    EXPECT_EQ(Launcher().GetBallNum(), 12);
    EXPECT_EQ(score->curscore(), 0);
    EXPECT_EQ(TextOf(score->text_score.front()), "0");
    EXPECT_EQ(host->CountOf("loadAndShowInterstitialVideoAd"), 0u);
    for (const engine::ObjectRef& icon : score->bullet_items)
    {
        EXPECT_FALSE(icon->ActiveSelf());
    }
}
} // namespace
