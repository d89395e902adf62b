/*
 * Fires balls from a launcher in a built field and follows them through flight, contact and
 * return, checking the stock, the ready and used lists, and the events raised on the way. A test
 * builds the field with a stock, usually switches play on, fires, and then steps simulated time,
 * since a ball comes home some time after its contact. The stock is spent at the shot, while the
 * end-of-stock event waits until no ball is in flight. A second group fires one ball with a chosen
 * skin and reads which effect pieces it shows.
 */
#include "game/gameplay/FieldControlFixture.h"

#include "data/BulletSkinConfig.h"
#include "data/ConfigControl.h"
#include "presentation/BulletEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class C3PlayerControlTest : public FieldControlFixture
{
protected:
    // The base set-up runs first, and the counters are zeroed before the handlers that raise them
    // are connected. The events belong to the class and not to one launcher, so the handlers can
    // be connected before a test builds its field.
    void SetUp() override
    {
        FieldControlFixture::SetUp();
        updates = 0;
        gameOvers = 0;
        links.push_back(C3PlayerControl::eventUpdateBullet.Connect([this] { ++updates; }));
        links.push_back(C3PlayerControl::eventGameOver.Connect([this] { ++gameOvers; }));
    }

    int updates = 0;
    int gameOvers = 0;
    std::vector<engine::Connection> links;
};

TEST_F(C3PlayerControlTest, LastBallRaisesGameOverOnlyAfterItHasBeenBackForThreeTenths)
{
    BuildField(1);
    PlayOn();
    // Cleared again so that the one update expected below belongs to the shot and not to building
    // the field or starting play.
    updates = 0;
    launcher->FireBall();
    EXPECT_EQ(launcher->CurBallNum(), 0);
    EXPECT_EQ(updates, 1);
    ASSERT_EQ(launcher->UsedBalls().size(), 1u);
    EXPECT_EQ(gameOvers, 0) << "a ball is still in flight";

    // The wall is 6 units away at 5 units per second: contact after about 1.15 s.
    StepSeconds(1.1f);
    EXPECT_EQ(gameOvers, 0);
    // Now 1.3 s after the shot and about 0.15 s after the contact, so the ball still counts as in
    // use although it has hit the wall.
    StepSeconds(0.2f);
    EXPECT_EQ(gameOvers, 0) << "the ball is home only 0.3 s after its contact";
    // At 1.6 s the contact is about 0.45 s old. The ball is back, the stock is 0 and nothing is in
    // flight, so both conditions for the event hold.
    StepSeconds(0.3f);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(launcher->UsedBalls().empty());
    // Another second with the same empty stock shows that the event is raised once and not on
    // every step.
    StepSeconds(1.0f);
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(C3PlayerControlTest, FiringWithAnEmptyStockKeepsThePendingKind)
{
    BuildField(0);
    PlayOn();
    // The kind is chosen before a shot that cannot happen. A refused shot must not use it up, or
    // the player would lose the prop without firing.
    launcher->SetPropType(PropBreakType::Arc);
    launcher->FireBall();
    EXPECT_TRUE(launcher->UsedBalls().empty());
    EXPECT_EQ(launcher->GetPropType(), PropBreakType::Arc);
}

TEST_F(C3PlayerControlTest, FreeShotsTakeNoBallAndStockIsFrozenDuringContinuousFire)
{
    BuildField(3);
    PlayOn();
    // A shot of this kind is free: the ball appears in the used list but the stock stays at 3.
    launcher->SetPropType(PropBreakType::Continuous);
    launcher->FireBall();
    EXPECT_EQ(launcher->CurBallNum(), 3);
    EXPECT_EQ(launcher->UsedBalls().size(), 1u);

    // The flag is static and outlives this test, so it has to be put back. The check in between is
    // an EXPECT, which lets the test go on to the reset even when it fails.
    GameProp_Break::IsContinuous = true;
    launcher->UpdateBulletNum(5);
    EXPECT_EQ(launcher->CurBallNum(), 3) << "gains are ignored while continuous fire runs";
    GameProp_Break::IsContinuous = false;
    launcher->UpdateBulletNum(5);
    EXPECT_EQ(launcher->CurBallNum(), 8);
}

TEST_F(C3PlayerControlTest, ObstacleRunRaisesAtTheThirdMissAndEndsOnlyAfterARun)
{
    // One sequence of hits fed to the launcher and the event values it must raise, in order. The
    // third miss in a row raises true, and further misses add nothing. A hit raises false if a run
    // was raised before it, so two misses and a hit give no event at all. After a hit the count
    // starts again from zero.
    struct Case
    {
        std::vector<bool> hits; // false: an unbreakable arc
        std::vector<bool> raised;
    };
    const std::vector<Case> cases = {
        {{false, false, false}, {true}},
        {{false, false, false, false, false}, {true}},
        {{false, false, true}, {}},
        {{false, false, false, true}, {true, false}},
        {{false, false, false, true, false, false, false}, {true, false, true}},
    };
    BuildField(1);
    for (const Case& c : cases)
    {
        // Ends any run the previous case left open. It comes before the connection because closing
        // such a run raises false, which would otherwise be recorded as part of this case.
        launcher->HitState(true);
        std::vector<bool> raised;
        // Declared after the vector it writes to, so it is destroyed before that vector at the end
        // of each pass.
        engine::Connection link = C3PlayerControl::eventContinueObstacle.Connect([&](bool state) { raised.push_back(state); });
        for (bool hit : c.hits)
        {
            launcher->HitState(hit);
        }
        EXPECT_EQ(raised, c.raised);
    }
}

TEST_F(C3PlayerControlTest, TwoContactsInOneFlightRetireTheBallOnce)
{
    BuildField(2);
    PlayOn();
    launcher->FireBall();
    ASSERT_EQ(launcher->UsedBalls().size(), 1u);
    // Both pointers are taken while the ball is in the used list, as the contacts below need the
    // component.
    engine::SceneObject* ball = launcher->UsedBalls().front().Get();
    C3Ball* component = ball->GetComponent<C3Ball>();
    // The baseline is read after the shot, so the returning ball must raise it by exactly one. A
    // second entry would let two later shots share one ball.
    const std::size_t ready = launcher->ReadyBalls().size();
    // The contacts are reported directly, with no step between them, so the second arrives while
    // the first return is still pending. The 0.35 s below is just past the 0.3 s return delay.
    launcher->CloseBall(component, wall);
    launcher->CloseBall(component, wall);
    StepSeconds(0.35f);
    EXPECT_TRUE(launcher->UsedBalls().empty());
    EXPECT_EQ(launcher->ReadyBalls().size(), ready + 1) << "the ball is back in the ready list once";
}

TEST_F(C3PlayerControlTest, CentreSolidPullsTheBallInAndTakesItBackAtOnce)
{
    BuildField(1);
    PlayOn();
    Block("centeritem", 3.0f);
    launcher->FireBall();
    // At 5 units per second the ball can cover 3.5 units in this time, enough to reach the centre
    // solid but not the wall 6 units away.
    StepSeconds(0.7f);
    ASSERT_NE(launcher->CenterBall(), nullptr) << "the ball touched the centre solid";
    engine::SceneObject* pulled = launcher->CenterBall();
    // While it is pulled in, the ball is kinematic and a trigger, so the physics step neither
    // drives it nor lets it push against the solid it has touched.
    EXPECT_TRUE(pulled->GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(pulled->GetComponent<engine::SphereCollider>()->IsTrigger());
    StepSeconds(0.25f);
    EXPECT_EQ(launcher->CenterBall(), nullptr);
    EXPECT_TRUE(launcher->UsedBalls().empty());
    // The only ball is spent and none is in flight, the state that raises the event after a wall
    // contact.
    EXPECT_EQ(gameOvers, 0) << "the pull takes the ball back without the end-of-stock check";
}

TEST_F(C3PlayerControlTest, WhilePausedTheCentreTakesNoBallAndTheStockIsCheckedWhenThePauseLifts)
{
    BuildField(1);
    PlayOn();
    Block("centeritem", 3.0f);
    launcher->FireBall();
    // The pause starts after the shot, so the ball is already on its way. It keeps flying during
    // the pause, and its contact with the centre is treated like one with a wall.
    control->SetPauseSource(NewCircleControl::PauseSource::Setting, true);
    StepSeconds(0.7f);
    EXPECT_EQ(launcher->CenterBall(), nullptr) << "no pull into the centre while paused";
    StepSeconds(0.5f);
    EXPECT_TRUE(launcher->UsedBalls().empty()) << "the ball came home as from a wall";
    // The screen drops an out-of-balls event during a pause; it comes again when the pause lifts.
    const int duringPause = gameOvers;
    control->SetPauseSource(NewCircleControl::PauseSource::Setting, false);
    EXPECT_EQ(gameOvers, duringPause + 1);
}

TEST_F(C3PlayerControlTest, ResetTakesEveryBallBackWithoutTheEndOfStockCheck)
{
    BuildField(2);
    PlayOn();
    launcher->FireBall();
    launcher->FireBall();
    ASSERT_EQ(launcher->UsedBalls().size(), 2u);
    // Both balls are still flying and the stock is 0. They are taken back within this call, with
    // no time stepped, and no end-of-stock event may follow.
    launcher->ResetAllBallState(false);
    EXPECT_TRUE(launcher->UsedBalls().empty());
    EXPECT_EQ(gameOvers, 0);
    for (const engine::ObjectRef& ref : launcher->ReadyBalls())
    {
        EXPECT_FALSE(ref->ActiveSelf());
    }
}

TEST_F(C3PlayerControlTest, PoolStartsWithTenBallsAndGrowsWhenNoneIsReady)
{
    BuildField(20);
    PlayOn();
    EXPECT_EQ(launcher->ReadyBalls().size(), 10u);
    // No time passes between the shots, so no ball can come home. The first ten empty the ready
    // list and the eleventh needs a new ball, leaving 20 - 11 = 9 in stock.
    for (int i = 0; i < 11; ++i)
    {
        launcher->FireBall();
    }
    EXPECT_EQ(launcher->UsedBalls().size(), 11u);
    EXPECT_EQ(launcher->CurBallNum(), 9);
}

TEST_F(C3PlayerControlTest, BallFliesStraightAtTheCentreAtTheLauncherSpeed)
{
    BuildField(1);
    PlayOn();
    // The rate works as a percentage on top of the base speed: 5 * (1 + 20 / 100) = 6 units per
    // second, all of it along y.
    C3PlayerControl::speedRate = 20.0f;
    launcher->FireBall();
    Step(1);
    engine::SceneObject* ball = launcher->UsedBalls().front().Get();
    const glm::vec3 v = ball->GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, 5.0f * 1.2f, 1e-3f);
}
} // namespace

namespace
{
// The combo pieces of the in-flight variant a ball's skin shows, as six 0/1 digits.
std::string FlightCombos(engine::SceneObject* ball)
{
    // Each link of the chain may be null. A missing part gives a readable text instead of a crash,
    // so the comparison in the test fails with a reason.
    C3Ball* component = ball != nullptr ? ball->GetComponent<C3Ball>() : nullptr;
    BulletEffect* effect = component != nullptr ? component->Effect() : nullptr;
    if (effect == nullptr)
    {
        return "no skin model";
    }
    std::string out;
    for (const BulletEffect::ComboEffect& combo : effect->comboList)
    {
        // The first object of a piece stands for the whole piece, so its list must not be empty.
        // The hierarchy state is used because a piece under a switched-off parent is not visible.
        out += combo.objects.front().Get()->ActiveInHierarchy() ? '1' : '0';
    }
    return out;
}

struct SkinLevelCase
{
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    bool skinOwned;
    bool effectOwned;
    // The kind of shot can change the level: the same owned skin without its effect shows one
    // piece on a plain shot and four on an Arc shot.
    PropBreakType shot;
    const char* combos;
};

class LauncherSkinLevelTest : public FieldControlFixture, public ::testing::WithParamInterface<SkinLevelCase>
{
};

TEST_P(LauncherSkinLevelTest, TheFiredBallShowsTheSkinsEffectLevel)
{
    const SkinLevelCase c = GetParam();
    constexpr int skin = 12;
    // Ownership is settled before the launcher receives the skin and fires, so the level is worked
    // out from the state this case describes.
    if (c.skinOwned)
    {
        PlayerData::instance().UnlockSkin_Bullet(skin);
    }
    if (c.effectOwned)
    {
        PlayerData::instance().UnlockSkin_BulletEffect(skin);
    }
    BuildField(3);
    // The result of the lookup is dereferenced at once, so the skin id must exist in the shipped
    // configuration.
    launcher->InitData(*ConfigControl::instance().BulletSkinConf().GetValueById(skin), 3);
    PlayOn();
    launcher->SetPropType(c.shot);
    launcher->FireBall();
    ASSERT_EQ(launcher->UsedBalls().size(), 1u);
    EXPECT_EQ(FlightCombos(launcher->UsedBalls().front().Get()), c.combos);
}

// A skin on try-out (not owned) shows all of its effect; an owned one without its effect only the first piece.
INSTANTIATE_TEST_SUITE_P(Cases, LauncherSkinLevelTest,
                         ::testing::Values(SkinLevelCase{"TryOut", false, false, PropBreakType::None, "111111"},
                                           SkinLevelCase{"OwnedWithoutEffect", true, false, PropBreakType::None, "100000"},
                                           SkinLevelCase{"OwnedWithEffect", true, true, PropBreakType::None, "111111"},
                                           SkinLevelCase{"PropShot", true, false, PropBreakType::Arc, "111100"}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
