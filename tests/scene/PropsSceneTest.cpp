/*
 * Plays the replace button, the break prop, the cubes and the tips in the shipped scene, and
 * checks their price, reward and effect on the rings. A test puts gold, free props or finished
 * levels into the player data, enters play through StartPlay, then acts by a tap, a direct handler
 * call or a raised event. StartPlay also fills the control pointer that the ring and carrier
 * helpers read, so it has to run before them. Payment and the in-flight state are checked at once,
 * the finished ring only after enough steps for the flight to land. The player data, ring control
 * and ball control are shared singletons, so many expectations are differences from a value read
 * just before the action.
 */
#include "scene/ScreensSceneFixture.h"

#include "data/AchieveManager.h"
#include "data/AchievementType.h"
#include "data/ConfigControl.h"
#include "data/ConstData.h"
#include "data/ConstellationConfig.h"
#include "engine/core/Random.h"
#include "gameplay/ArcItem.h"
#include "gameplay/C3Ball.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/CircleItem.h"
#include "gameplay/GamePropCube.h"
#include "gameplay/GamePropCubeItem.h"
#include "gameplay/GameProp_Replace.h"
#include "gameplay/NewCircleControl.h"
#include "presentation/GameTips.h"
#include "presentation/GameTipsItem.h"
#include "screens/GuideManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
const std::string kGame = "PanelParent/NewGamePanel";
const std::string kPlay = "PanelParent/HomePanel/BtnPlay";
const std::string kReplaceButton = kGame + "/HUD/Bottom/Replace/Group/Icon";

// The field during play of big level 1, reached by touches, with the shipped props, cubes and tips.
class PropsSceneTest : public ScreensSceneFixture
{
protected:
    void StartPlay()
    {
        ReachHome();
        Tap(kPlay);
        ASSERT_TRUE(RunUntil([] { return NewCircleControl::IsGamePlay(); }, 10.0)) << "play never started";
        control = &NewCircleControl::instance();
        // Drops the host calls recorded on the way into play, so CustomEvents counts only what the
        // test causes afterwards.
        host->ClearCalls();
    }

    // Counts the recorded custom events whose first argument is the id. The empty check comes
    // first because front() on an empty argument list is undefined.
    std::size_t CustomEvents(const std::string& id) const
    {
        const auto calls = host->CallsOf("CustomEvent");
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
            return !call.args.empty() && call.args.front() == HostArg(id);
        }));
    }

    // Rings of the stage that have become one whole arc.
    int WholeRings() const
    {
        int whole = 0;
        // Slots are numbered from 1 and kSlotCount is the exclusive end. A slot may have no ring,
        // hence the null check below.
        for (int slot = 1; slot < NewCircleControl::kSlotCount; ++slot)
        {
            CircleItem* ring = control->GetCircleItem(slot);
            if (ring != nullptr && ring->IsReplace())
            {
                const auto shown = ring->GetObject()->GetComponentsInChildren<ArcItem>(false);
                // A ring counts as whole only when a single arc of exactly 360 degrees is left. A
                // ring that is marked but whose flight has not landed is therefore not counted,
                // and the size test keeps front() off an empty list.
                whole += shown.size() == 1 && shown.front()->curdata.angleDegree == 360.0f ? 1 : 0;
            }
        }
        return whole;
    }

    // Counts the mark alone, which is set as soon as a ring is chosen. It can run ahead of
    // WholeRings: after two cubes it is 2 at once, while WholeRings is checked for 2 only after
    // the flights.
    int MarkedRings() const
    {
        int marked = 0;
        for (int slot = 1; slot < NewCircleControl::kSlotCount; ++slot)
        {
            CircleItem* ring = control->GetCircleItem(slot);
            marked += ring != nullptr && ring->IsReplace() ? 1 : 0;
        }
        return marked;
    }

    // Fires one ball and answers it while it flies.
    C3Ball* FlyingBall()
    {
        C3PlayerControl::instance().FireBall();
        // One step lets the shot take effect before the used balls are searched. The first active
        // one is returned, or null if there is none, so callers assert the result before using it.
        Step(1);
        for (const engine::ObjectRef& ref : C3PlayerControl::instance().UsedBalls())
        {
            if (engine::SceneObject* obj = ref.Get(); obj != nullptr && obj->ActiveInHierarchy())
            {
                return obj->GetComponent<C3Ball>();
            }
        }
        return nullptr;
    }

    // Null when the field has no carrier, a state the pacing test creates on purpose by clearing
    // propcube.
    GamePropCube* Carrier() const
    {
        engine::SceneObject* carrier = control->propcube.Get();
        return carrier != nullptr ? carrier->GetComponent<GamePropCube>() : nullptr;
    }

    // Hidden objects too.
    static engine::SceneObject* Find(const std::string& path) { return engine::Scene::Current().FindObject(path, true); }

    // Null until StartPlay has reached play; WholeRings, MarkedRings and Carrier use it unchecked.
    NewCircleControl* control = nullptr;
};

// Starting wallet and expected result of one press on the replace button. The price is read from
// the config at run time, so a case that pays in gold cannot hold its final amount as a number and
// uses -1 instead.
struct ReplacePayCase
{
    const char* name;
    int freeProps;
    int gold;
    bool replaced;
    int freeAfter;
    int goldAfter; // -1: gold less the price
};

class ReplaceButtonTest : public PropsSceneTest, public ::testing::WithParamInterface<ReplacePayCase>
{
};

TEST_P(ReplaceButtonTest, PaysByFreePropThenGoldAndOtherwiseOpensTheStore)
{
    const ReplacePayCase& c = GetParam();
    // Both setters take a change, not a total, so the difference from the present value is passed.
    // With 3 free props owned and 1 wanted, the argument is -2.
    PlayerData::instance().SetFreeProp(c.freeProps - PlayerData::instance().GetFreeProp());
    PlayerData::instance().SetPlayerGold(c.gold - PlayerData::instance().GetPlayerGold(), false);
    StartPlay();
    ASSERT_FALSE(control->GetCircleExisting().empty());
    const int price = ConstData::PRICE_REPLACE();
    // Read from the wallet before the tap, since the tap may spend gold; the mark is expected only
    // when gold is strictly below the price.
    const bool short_ = PlayerData::instance().GetPlayerGold() < price;
    EXPECT_EQ(Shown(kGame + "/HUD/Bottom/Replace/Group/Price/Short"), short_) << "the mark for too little gold";

    Tap(kReplaceButton);
    // Both events are expected in the case short of gold too: the press is reported even when it
    // only leads to the store.
    EXPECT_EQ(CustomEvents("Game_Prop_Replace"), 1u);
    EXPECT_EQ(CustomEvents("use_item"), 1u);
    EXPECT_EQ(PlayerData::instance().GetFreeProp(), c.freeAfter);
    // Resolves the -1 marker: the Gold case starts with 5000 and expects 5000 less the price, the
    // others compare with their fixed amount.
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), c.goldAfter < 0 ? c.gold - price : c.goldAfter);
    EXPECT_EQ(control->IsReplace(), c.replaced) << "a paid replacement is in flight";
    // Firing is blocked while a paid replacement is in flight. In the store case c.replaced is
    // false, so this line makes no demand there.
    EXPECT_FALSE(control->CanFire() && c.replaced);
    // Free props do not change the gold mark; the group shows while a target is left.
    EXPECT_EQ(Find(kGame + "/HUD/Bottom/Replace/Group/Price/Short")->ActiveSelf(), PlayerData::instance().GetPlayerGold() < price);
    // Compares with the targets that are really left, so the check follows the stage instead of
    // assuming a number of rings.
    EXPECT_EQ(Find(kGame + "/HUD/Bottom/Replace/Group")->ActiveSelf(), !control->GetCircleExisting().empty());

    Step(90);
    EXPECT_FALSE(control->IsReplace()) << "the flight arrived and the ring completed";
    EXPECT_EQ(WholeRings(), c.replaced ? 1 : 0);
    EXPECT_EQ(MarkedRings(), c.replaced ? 1 : 0);
    EXPECT_EQ(control->CanFire(), true);
}

// The second case has both means of payment and keeps its 5000 gold, which proves the free prop
// goes first. The last has 10 gold, below the price, and must keep all of it.
INSTANTIATE_TEST_SUITE_P(Paths, ReplaceButtonTest,
                         ::testing::Values(ReplacePayCase{"FreePropWithGoldShort", 1, 0, true, 0, 0},
                                           ReplacePayCase{"FreePropBeforeGold", 1, 5000, true, 0, 5000},
                                           ReplacePayCase{"Gold", 0, 5000, true, 0, -1},
                                           ReplacePayCase{"GoldShortOpensTheStore", 0, 10, false, 0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropsSceneTest, ReplaceButtonWithNoTargetRingOrOneInFlightChargesNothing)
{
    // The amount is a change, so the exact 5000 expected below relies on a player who starts with
    // no gold.
    PlayerData::instance().SetPlayerGold(5000, false);
    StartPlay();
    for (CircleItem* ring : control->GetCircleExisting())
    {
        control->ReplaceCircle(ring);
        // Ends the in-flight state after each mark. Without it the press would be refused for a
        // running replacement instead of for the lack of a target, and the final IsReplace check
        // would fail.
        control->CloseReplace();
    }
    GameProp_Replace* prop = Find(kGame + "/HUD/Bottom/Replace")->GetComponent<GameProp_Replace>();
    ASSERT_NE(prop, nullptr);
    // The handler is called directly because the button's group is hidden once no target ring is
    // left, so a tap could not reach it.
    prop->OnClickedUseProp();
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), 5000);
    EXPECT_EQ(CustomEvents("use_item"), 0u);
    EXPECT_FALSE(control->IsReplace());
}

TEST_F(PropsSceneTest, ReplaceInFlightRefusesASecondButtonUse)
{
    PlayerData::instance().SetPlayerGold(5000, false);
    StartPlay();
    GameProp_Replace* prop = Find(kGame + "/HUD/Bottom/Replace")->GetComponent<GameProp_Replace>();
    prop->OnClickedUseProp();
    ASSERT_TRUE(control->IsReplace());
    // No step runs between the two calls, so the first flight cannot have landed and the second
    // use meets it still under way.
    prop->OnClickedUseProp();
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), 5000 - ConstData::PRICE_REPLACE()) << "paid once";
    EXPECT_EQ(CustomEvents("use_item"), 1u);
}

TEST_F(PropsSceneTest, OneCircleUseOfTheBreakPropReplacesARingForFree)
{
    StartPlay();
    auto* breakProp = Find(kGame + "/HUD/Bottom/Props")->GetComponent<GameProp_Break>();
    ASSERT_NE(breakProp, nullptr);
    // With an argument propCount sets the number of uses, without one it reads it. One use is
    // given here and must be 0 after the press.
    breakProp->propCount(1);
    const int gold = PlayerData::instance().GetPlayerGold();
    breakProp->OnClickedOneCircle();
    EXPECT_TRUE(control->IsReplace());
    EXPECT_EQ(breakProp->propCount(), 0);
    Step(90);
    EXPECT_FALSE(control->IsReplace());
    EXPECT_EQ(WholeRings(), 1);
    // The replacement is paid from the prop's own count, so gold has to stay the same through the
    // whole flight.
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), gold);
}

TEST_F(PropsSceneTest, TwoReplaceCubesInARowRaiseTheCounterToTwoAndEachRingCompletes)
{
    // Level 1 won: level 2 opens with two rings.
    const ConstellationValue* first = ConfigControl::instance().ConstellationConf().GetValueByIdx(0);
    ASSERT_NE(first, nullptr);
    // Has to come before StartPlay, because the saved progress decides which level the play button
    // opens.
    PlayerData::instance().SetFinishedLevel(first->id, 0, 10, 200, 1);
    StartPlay();
    const int targets = static_cast<int>(control->GetCircleExisting().size());
    ASSERT_GE(targets, 2);
    GamePropCubeItem::eventPropCubeReplace.Raise(nullptr);
    // Raised while the first replacement is still in flight. Unlike the button, which refuses
    // then, a second cube is accepted and takes another ring; choosing the same ring twice would
    // leave only 1 marked.
    GamePropCubeItem::eventPropCubeReplace.Raise(nullptr);
    EXPECT_EQ(MarkedRings(), 2) << "a ring already replaced is never a target again";
    EXPECT_TRUE(control->IsReplace());
    Step(90);
    EXPECT_FALSE(control->IsReplace());
    EXPECT_EQ(WholeRings(), 2);
}

TEST_F(PropsSceneTest, CubePacingIsSpentOnlyWhenACubeIsShown)
{
    StartPlay();
    // Set after play has begun, so the stage stays that of level 1 and only the level number read
    // for the cubes changes.
    NewGamePanel::CurBigLevel = ConstData::PROPCUBE_LEVEL();
    GamePropCube* carrier = Carrier();
    ASSERT_NE(carrier, nullptr);
    const int before = PlayerData::instance().GetPropCube();
    control->ShowPropCube();
    // Entries of allcube may be empty, so each is tested before its active flag is read.
    const int shown = static_cast<int>(std::count_if(carrier->allcube.begin(), carrier->allcube.end(),
                                                     [](const auto& c) { return c && c->ActiveSelf(); }));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(PlayerData::instance().GetPropCube(), before + 1);

    // Without a carrier nothing is drawn and the allowance stays.
    const engine::ObjectRef saved = control->propcube;
    // The reference is removed only for this one call and put back before anything else uses it.
    // If the call had spent an allowance, the count would be before + 2.
    control->propcube = nullptr;
    control->ShowPropCube();
    control->propcube = saved;
    EXPECT_EQ(PlayerData::instance().GetPropCube(), before + 1);

    // A cube sent while another crosses hides the first; each crossing ends hidden.
    carrier->SetCubeByType(CubePropType::Gold);
    carrier->SetCubeByType(CubePropType::PropReplace);
    // The cube list is indexed by the cube type's value: 0 is the gold cube and 2 the replace
    // cube.
    EXPECT_FALSE(carrier->allcube[0]->ActiveSelf());
    EXPECT_TRUE(carrier->allcube[2]->ActiveSelf());
    Step(60 * 3 + 5);
    EXPECT_FALSE(carrier->allcube[2]->ActiveSelf());
}

// What one cube type must do when hit. The tip and the payment of balls are separate flags because
// during continuous fire the tip still appears while no balls are added.
struct CubeCase
{
    const char* name;
    CubePropType type;
    bool continuous;
    bool paysGold;
    bool paysBalls;
    bool replaces;
    bool ballTip;
};

class CubeHitTest : public PropsSceneTest, public ::testing::WithParamInterface<CubeCase>
{
};

TEST_P(CubeHitTest, EachCubePaysItsRewardOnceAndLeavesWithTheBall)
{
    const CubeCase& c = GetParam();
    StartPlay();
    GamePropCube* carrier = Carrier();
    ASSERT_NE(carrier, nullptr);
    carrier->SetCubeByType(c.type);
    auto* cube = carrier->allcube[static_cast<std::size_t>(c.type)]->GetComponent<GamePropCubeItem>();
    ASSERT_NE(cube, nullptr);
    std::vector<std::string> tips;
    // Both listeners write to the same list, so it records the order and number of all tips. They
    // hold it by reference, and it is declared before them so that it is destroyed after them.
    auto onGold = GamePropCubeItem::eventHitGold.Connect([&](engine::SceneObject*, const std::string& t) { tips.push_back(t); });
    auto onBall = GamePropCubeItem::eventHitBullet.Connect([&](engine::SceneObject*, const std::string& t) { tips.push_back(t); });

    C3Ball* ball = FlyingBall();
    ASSERT_NE(ball, nullptr);
    // Switched on only after the ball has been fired, so the shot itself is an ordinary one and
    // only the contact sees continuous fire.
    GameProp_Break::IsContinuous = c.continuous;
    const int gold = PlayerData::instance().GetPlayerGold();
    // Read after the shot, so the fired ball is not part of the difference checked below.
    const int balls = C3PlayerControl::instance().CurBallNum();
    const int hits = AchieveManager::instance().GetProgressByAchievementType(static_cast<int>(AchievementType::CubeKillNum));

    cube->CollisionEnter(ball->GetObject());
    // A second contact of the same ball counts for the achievement and pays nothing.
    cube->CollisionEnter(ball->GetObject());
    // The flag is static and would otherwise carry over into the steps below and into later tests.
    GameProp_Break::IsContinuous = false;

    const int goldGain = ConstData::GOLD_CUBEPROP();
    const int ballGain = ConstData::BULLET_CUBEPROP();
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), gold + (c.paysGold ? goldGain : 0));
    EXPECT_EQ(C3PlayerControl::instance().CurBallNum(), balls + (c.paysBalls ? ballGain : 0));
    EXPECT_EQ(control->IsReplace(), c.replaces);
    std::vector<std::string> expected;
    if (c.type == CubePropType::Gold)
    {
        expected.push_back("+" + std::to_string(goldGain));
    }
    if (c.ballTip)
    {
        expected.push_back("+" + std::to_string(ballGain));
    }
    // Compares the whole list, so a second tip from the second contact would fail. For the replace
    // cube the list must be empty.
    EXPECT_EQ(tips, expected);
    EXPECT_EQ(AchieveManager::instance().GetProgressByAchievementType(static_cast<int>(AchievementType::CubeKillNum)), hits + 2);
    EXPECT_FALSE(cube->GetObject()->ActiveSelf());
    EXPECT_TRUE(ball->IsCollision()) << "the ball's one contact is taken";
    Step(90);
    EXPECT_FALSE(control->IsReplace());
    EXPECT_EQ(WholeRings(), c.replaces ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Types, CubeHitTest,
                         ::testing::Values(CubeCase{"Gold", CubePropType::Gold, false, true, false, false, false},
                                           CubeCase{"Balls", CubePropType::Bullet, false, false, true, false, true},
                                           CubeCase{"BallsDuringContinuousFire", CubePropType::Bullet, true, false, false,
                                                    false, true},
                                           CubeCase{"Replace", CubePropType::PropReplace, false, false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropsSceneTest, CubeHitWhilePausedDoesNothing)
{
    StartPlay();
    GamePropCube* carrier = Carrier();
    carrier->SetCubeByType(CubePropType::Gold);
    auto* cube = carrier->allcube[0]->GetComponent<GamePropCubeItem>();
    C3Ball* ball = FlyingBall();
    ASSERT_NE(ball, nullptr);
    const int gold = PlayerData::instance().GetPlayerGold();
    // The pause covers only the contact. Afterwards the ball must still have its contact unused
    // and the cube must still be shown, so the hit is ignored rather than half handled.
    control->SetPauseSource(NewCircleControl::PauseSource::Setting, true);
    cube->CollisionEnter(ball->GetObject());
    control->SetPauseSource(NewCircleControl::PauseSource::Setting, false);
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), gold);
    EXPECT_TRUE(cube->GetObject()->ActiveSelf());
    EXPECT_FALSE(ball->IsCollision());
}

TEST_F(PropsSceneTest, TipsPoolsGrowForHitsInOneFrameAndGetEveryTipBack)
{
    StartPlay();
    GameTips* tips = Find(kGame + "/Tips")->GetComponent<GameTips>();
    ASSERT_NE(tips, nullptr);
    ASSERT_EQ(tips->wordlist.size(), 5u);
    const std::size_t colours = tips->colorlist.size();

    NewCircleControl::eventContinueHit.Raise(HitType::None);
    EXPECT_EQ(tips->wordlist.size(), 5u) << "no tip for no rating";
    // Four takes bring the free tips from 5 to 1. The fifth adds one, making 2, and takes one,
    // leaving 1; the pool then owns 6, the number expected once all are back.
    for (int i = 0; i < 5; ++i)
    {
        NewCircleControl::eventContinueHit.Raise(HitType::Perfect);
    }
    // The fifth take finds one free tip and makes one more first: five out, one still free.
    EXPECT_EQ(tips->wordlist.size(), 1u);

    C3SegmentPool& pool = C3SegmentPool::instance();
    // Real pool objects are used as event senders, because the receiver is expected to hand the
    // marker back once it has the tip's place.
    engine::SceneObject* goldMarker = pool.GetNullObject();
    engine::SceneObject* energyMarker = pool.GetNullObject();
    ArcItem::eventHitGold.Raise(goldMarker, "+3");
    ArcItem::eventHitEnergy.Raise(energyMarker);
    for (engine::SceneObject* marker : {goldMarker, energyMarker})
    {
        EXPECT_TRUE(std::none_of(pool.list_busyNullObj.begin(), pool.list_busyNullObj.end(),
                                 [marker](const engine::ObjectRef& r) { return r.Get() == marker; }))
            << "the marker goes back to the pool";
    }
    // The two events together take one coloured tip, not two.
    EXPECT_EQ(tips->colorlist.size(), colours - 1);

    Step(60 * 2 + 10);
    EXPECT_EQ(tips->wordlist.size(), 6u) << "every word tip came back, the pool kept its growth";
    EXPECT_EQ(tips->colorlist.size(), colours);
    for (const auto& tip : tips->wordlist)
    {
        EXPECT_FALSE(tip->GetObject()->ActiveSelf());
    }
}

TEST_F(PropsSceneTest, EveryTutorialMarkerIsPlacedInTheShippedScene)
{
    StartPlay();
    for (int step : {4, 5, 6, 14, 16})
    {
        // EXPECT instead of ASSERT, so one run reports every missing marker with its step number.
        EXPECT_NE(engine::Scene::Current().FindObject("guidePos_" + std::to_string(step)), nullptr) << step;
    }
}
} // namespace
