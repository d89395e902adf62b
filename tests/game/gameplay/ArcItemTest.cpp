/*
 * Fires single balls at the arcs of a ring by calling the collision handler directly, then checks
 * what was paid and reported. SetUp connects handlers to the static ArcItem events, which sum up
 * into one tally, while gold, ball stock and break streak are read from the player data and the
 * launcher. Rings are built from a comma-separated text with one entry per arc, so a test chooses
 * its arcs by writing that text. Other tests let time pass to cover bursting, colour cycling and
 * fading, or look at geometry and materials without a shot.
 */
#include "tests/game/gameplay/FieldPiecesFixture.h"

#include "data/PlayerData.h"
#include "engine/physics/MeshCollider.h"

#include <string>
#include <vector>

namespace
{
// What one shot paid and reported.
struct Tally
{
    int breakGlass = 0; // summed counts
    int breakEvents = 0;
    int skill = 0;
    int goldTips = 0;
    int bulletTips = 0;
    int energyTips = 0;
};

class ArcItemTest : public FieldPiecesFixture
{
protected:
    void SetUp() override
    {
        FieldPiecesFixture::SetUp();
        PlayOn();
        // The handlers reach tally and lastTip through this, so they may run only while the
        // fixture is alive.
        connections.push_back(ArcItem::eventBreakGlass.Connect([this](int, int count) {
            tally.breakGlass += count;
            ++tally.breakEvents;
        }));
        connections.push_back(ArcItem::eventAddSkill.Connect([this](int) { ++tally.skill; }));
        connections.push_back(ArcItem::eventHitGold.Connect([this](engine::SceneObject*, const std::string& text) {
            ++tally.goldTips;
            lastTip = text;
        }));
        connections.push_back(ArcItem::eventHitBullet.Connect([this](engine::SceneObject*, const std::string& text) {
            ++tally.bulletTips;
            lastTip = text;
        }));
        connections.push_back(ArcItem::eventHitEnergy.Connect([this](engine::SceneObject*) { ++tally.energyTips; }));
    }

    // The slot is the arc's position in the ring text, counted from 0, and must lie within allarc.
    ArcItem* Arc(CircleItem* ring, int slot = 0) { return ring->allarc[static_cast<std::size_t>(slot)].Get(); }

    void Shoot(ArcItem* arc, PropBreakType kind = PropBreakType::None)
    {
        // A fresh ball is made for each shot, because a ball that has already been resolved has no
        // further effect.
        arc->CollisionEnter(MakeBall(kind)->GetObject());
    }

    Tally tally;
    std::string lastTip;
    // Declared after the members its handlers write to, so it is destroyed before them.
    std::vector<engine::Connection> connections;
};

TEST_F(ArcItemTest, EachShotPaysWhatItsArcGives)
{
    // The expected rewards are read from the game's constants, so retuning them does not break the
    // table.
    const int colourBalls = ConstData::BULLET_ARC_COLOR();
    const int goldArc = ConstData::GOLD_ARC();
    struct Case
    {
        const char* arc;
        PropBreakType shot;
        // Filled in the order of Tally's fields: {1, 1, 1, 0, 0, 1} means one glass in one event,
        // one skill point and one energy tip.
        Tally expected;
        // Gold and balls are changes caused by the shot, not totals.
        int gold;
        int balls;
        int streak; // from 2
        // Read straight after the shot with no frame in between. It is false for an arc that stays
        // whole and also for one broken by an Arc or Cricle shot, which is still showing at that
        // moment.
        bool hiddenAtOnce;
    };
    using P = PropBreakType;
    // An ordinary hit that breaks an arc raises the streak from 2 to 3, one that fails resets it
    // to 0, and Arc and Cricle shots leave it at 2 and pay no reward. Cricle counts 3 in a single
    // event: the ring has four slots, the unbreakable arc is included and the gap is not.
    const Case cases[] = {
        {"1", P::None, {1, 1, 1, 0, 0, 1}, 0, 0, 3, true},
        {"1", P::Continuous, {1, 1, 1, 0, 0, 1}, 0, 0, 3, true},
        {"1", P::Arc, {1, 1, 0, 0, 0, 0}, 0, 0, 2, false},
        {"1", P::Cricle, {3, 1, 0, 0, 0, 0}, 0, 0, 2, false},
        {"2", P::None, {1, 1, 0, 0, 1, 0}, 0, colourBalls, 3, true},
        {"2", P::Arc, {1, 1, 0, 0, 0, 0}, 0, 0, 2, false},
        {"4", P::None, {1, 1, 0, 1, 0, 0}, goldArc, 0, 3, true},
        {"4", P::Arc, {1, 1, 0, 0, 0, 0}, 0, 0, 2, false},
        {"4", P::Cricle, {3, 1, 0, 0, 0, 0}, 0, 0, 2, false},
        {"0", P::None, {0, 0, 0, 0, 0, 0}, 0, 0, 0, false},
        {"0", P::Arc, {1, 1, 0, 0, 0, 0}, 0, 0, 2, false},
        {"0", P::Cricle, {3, 1, 0, 0, 0, 0}, 0, 0, 2, false},
        {"3:999", P::None, {0, 0, 0, 0, 0, 0}, 0, 0, 0, false},
        {"3:999", P::Arc, {1, 1, 0, 0, 0, 0}, 0, 0, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.arc) + " shot " + std::to_string(static_cast<int>(c.shot)));
        // The arc under test, a plain arc, an unbreakable one and a gap.
        CircleItem* ring = MakeRing(3, std::string(c.arc) + ",1,0,-1");
        ArcItem* arc = Arc(ring);
        // The tally, the streak and the two starting amounts are taken anew for each row, since
        // gold and balls carry over from one row to the next.
        tally = Tally();
        launcher->breakCount(2);
        const int gold = PlayerData::instance().GetPlayerGold();
        const int balls = launcher->CurBallNum();

        Shoot(arc, c.shot);

        EXPECT_EQ(tally.breakGlass, c.expected.breakGlass);
        EXPECT_EQ(tally.breakEvents, c.expected.breakEvents);
        EXPECT_EQ(tally.skill, c.expected.skill);
        EXPECT_EQ(tally.goldTips, c.expected.goldTips);
        EXPECT_EQ(tally.bulletTips, c.expected.bulletTips);
        EXPECT_EQ(tally.energyTips, c.expected.energyTips);
        EXPECT_EQ(PlayerData::instance().GetPlayerGold() - gold, c.gold);
        EXPECT_EQ(launcher->CurBallNum() - balls, c.balls);
        EXPECT_EQ(launcher->breakCount(), c.streak);
        EXPECT_EQ(!arc->GetObject()->ActiveSelf(), c.hiddenAtOnce);
        // The ring is reset and a frame run before the next row builds its own.
        ring->ResetData();
        Step(1);
    }
}

TEST_F(ArcItemTest, TipsCarryWhatWasPaid)
{
    CircleItem* ring = MakeRing(2, "4,2");
    // Both kinds of tip write to lastTip, so it has to be checked before the next shot.
    Shoot(Arc(ring, 0));
    EXPECT_EQ(lastTip, "+" + std::to_string(ConstData::GOLD_ARC()));
    Shoot(Arc(ring, 1));
    EXPECT_EQ(lastTip, "+" + std::to_string(ConstData::BULLET_ARC_COLOR()));
}

TEST_F(ArcItemTest, AColourArcOfAReplacedRingPaysTheReplacedReward)
{
    CircleItem* ring = MakeRing(2, "2,2");
    ring->SetReplace();
    const int balls = launcher->CurBallNum();
    // The replaced state is set before the hit, because it decides which reward this arc pays.
    Shoot(Arc(ring));
    EXPECT_EQ(launcher->CurBallNum() - balls, ConstData::BULLET_ARC_REPLACE());
}

TEST_F(ArcItemTest, ABallIsResolvedOnceAndNotWhilePaused)
{
    CircleItem* ring = MakeRing(2, "1,1");
    C3Ball* ball = MakeBall();
    control->eventGamePause(true);
    // A touch during the pause must not use the ball up; the same ball has to work once play
    // resumes.
    Arc(ring, 0)->CollisionEnter(ball->GetObject());
    EXPECT_EQ(tally.breakEvents, 0);
    EXPECT_FALSE(ball->IsCollision());

    control->eventGamePause(false);
    Arc(ring, 0)->CollisionEnter(ball->GetObject());
    EXPECT_EQ(tally.breakEvents, 1);
    EXPECT_TRUE(ball->IsCollision());
    // The same ball touching the next arc in the same step changes nothing.
    Arc(ring, 1)->CollisionEnter(ball->GetObject());
    EXPECT_EQ(tally.breakEvents, 1);
    EXPECT_TRUE(Arc(ring, 1)->GetObject()->ActiveSelf());

    // Objects that are not balls are ignored.
    engine::SceneObject* other = engine::Scene::Current().CreateObject("cube");
    Arc(ring, 1)->CollisionEnter(other);
    EXPECT_EQ(tally.breakEvents, 1);
}

TEST_F(ArcItemTest, AnArcIsNotPaidAgainWhileItBursts)
{
    for (const char* text : {"1,1", "4,1", "2,1"})
    {
        SCOPED_TRACE(text);
        CircleItem* ring = MakeRing(2, text);
        ArcItem* arc = Arc(ring);
        tally = Tally();
        // Gold and balls are noted before the first shot, which is allowed because an Arc shot
        // pays nothing; any later difference would come from the second ball.
        const int gold = PlayerData::instance().GetPlayerGold();
        const int balls = launcher->CurBallNum();
        Shoot(arc, PropBreakType::Arc);
        ASSERT_EQ(tally.breakEvents, 1);
        Step(3);
        ASSERT_TRUE(arc->GetObject()->ActiveSelf()); // still bursting
        // Cleared so that a rise caused by the late ball would show.
        launcher->breakCount(0);
        C3Ball* late = MakeBall();
        arc->CollisionEnter(late->GetObject());
        EXPECT_EQ(tally.breakEvents, 1);
        EXPECT_EQ(tally.goldTips + tally.bulletTips + tally.energyTips, 0);
        EXPECT_EQ(PlayerData::instance().GetPlayerGold(), gold);
        EXPECT_EQ(launcher->CurBallNum(), balls);
        EXPECT_EQ(launcher->breakCount(), 0);
        // The late ball is not used up by the bursting arc either, so it stays free to hit
        // something else.
        EXPECT_FALSE(late->IsCollision());
        StepSeconds(0.25f);
        EXPECT_FALSE(arc->GetObject()->ActiveSelf());
        ring->ResetData();
    }
}

TEST_F(ArcItemTest, WholeRingShotsCountOnlyTheArcsStillShowing)
{
    CircleItem* ring = MakeRing(4, "1,1,1,1,1");
    Shoot(Arc(ring, 0));
    Shoot(Arc(ring, 1));
    tally = Tally();
    Shoot(Arc(ring, 2), PropBreakType::Cricle);
    // Five arcs less the two already shot leaves three.
    EXPECT_EQ(tally.breakGlass, 3);
    EXPECT_TRUE(ring->IsReplace());
    StepSeconds(0.3f);
    EXPECT_EQ(ring->GetAllArcCount(), 0);
}

TEST_F(ArcItemTest, AColourCyclingArcChangesItsRulesWithItsPhase)
{
    // Plain start: plain, then colour, then unbreakable; each blend 0.4 s, each hold 1.6 s, after 1.5 s.
    struct Case
    {
        float at;
        bool canhit;
        bool colour;
    };
    // The rules switch at the middle of a blend. The first blend runs from 1.5 s to 1.9 s with its
    // middle at 1.7 s, and the next ones follow 2 s apart, at 3.7 s and 5.7 s, so each time after
    // the first lies 0.1 s past a switch.
    const Case cases[] = {
        {1.0f, true, false},  // still waiting: plain
        {1.8f, true, true},   // past the middle of plain -> colour
        {3.8f, false, false}, // past the middle of colour -> unbreakable
        {5.8f, true, false},  // past the middle of unbreakable -> plain
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.at);
        // A new ring per row starts the cycle from zero, so the times are not cumulative.
        CircleItem* ring = MakeRing(2, "1:2,1");
        ArcItem* arc = Arc(ring);
        StepSeconds(c.at);
        EXPECT_EQ(arc->CanHit(), c.canhit);
        EXPECT_EQ(arc->IsColor(), c.colour);
        tally = Tally();
        const int balls = launcher->CurBallNum();
        Shoot(arc);
        EXPECT_EQ(tally.breakEvents, c.canhit ? 1 : 0);
        // The skill point goes to a breakable plain arc alone; in its colour phase the arc pays
        // balls instead.
        EXPECT_EQ(tally.skill, c.canhit && !c.colour ? 1 : 0);
        EXPECT_EQ(launcher->CurBallNum() - balls, c.colour ? ConstData::BULLET_ARC_COLOR() : 0);
        ring->ResetData();
        Step(1);
    }
}

TEST_F(ArcItemTest, AColourCyclingArcDoesNotChangeWhilePaused)
{
    CircleItem* ring = MakeRing(2, "1:2,1");
    ArcItem* arc = Arc(ring);
    // This is 0.05 s into the first blend and before its middle. Were the 2 s of pause counted,
    // the arc would already be colour; the 0.3 s after it lead to 1.85 s, past the switch at 1.7
    // s.
    StepSeconds(1.55f);
    control->eventGamePause(true);
    StepSeconds(2.0f);
    EXPECT_FALSE(arc->IsColor());
    control->eventGamePause(false);
    StepSeconds(0.3f);
    EXPECT_TRUE(arc->IsColor());
}

TEST_F(ArcItemTest, AFadingArcOnlyChangesItsLook)
{
    CircleItem* ring = MakeRing(2, "1:1,1");
    ArcItem* arc = Arc(ring);
    const float full = arc->curMaterial->GetFloat("_Transparency");
    // At the end of the first 0.4 s the arc is fainter but not invisible, and it still has to be
    // hit.
    StepSeconds(1.5f + 0.4f);
    const float half = arc->curMaterial->GetFloat("_Transparency");
    EXPECT_LT(half, full);
    EXPECT_GT(half, 0.0f);
    EXPECT_TRUE(arc->IsNeedHit());
}

TEST_F(ArcItemTest, RingGeometryByRingNumber)
{
    struct Case
    {
        int ring;
        float inner;
        float outer;
    };
    // Ring 0 is a full disc. In the other rows the band is 0.15 wide around a middle of 0.4 times
    // the ring number plus one: ring 3 has its middle at 1.6 and so runs from 1.525 to 1.675.
    for (const Case& c : {Case{0, 0.0f, 0.6f}, Case{1, 0.725f, 0.875f}, Case{3, 1.525f, 1.675f},
                          Case{5, 2.325f, 2.475f}})
    {
        const SectorData sector = ArcItem::DealRadius(c.ring, 45.0f);
        EXPECT_NEAR(sector.innerRadius, c.inner, 1e-5f) << c.ring;
        EXPECT_NEAR(sector.outRadius, c.outer, 1e-5f) << c.ring;
        EXPECT_FLOAT_EQ(sector.angleDegree, 45.0f);
    }
}

TEST_F(ArcItemTest, AWholeRoundArcSoundsInTheMiddle)
{
    CircleItem* ring = MakeRing(2, "1");
    EXPECT_EQ(Arc(ring)->GetSoundPos(), SoundPos::Nomal);
}

TEST_F(ArcItemTest, MaterialsFollowTheArcsKind)
{
    // Set before the ring is built, as the material kinds expected below belong to this scheme.
    NewGamePanel::CurBigLevel = 6; // colour scheme 2
    CircleItem* ring = MakeRing(3, "0,1,2,4");
    EXPECT_EQ(Arc(ring, 0)->MaterialKind(), 0);
    EXPECT_EQ(Arc(ring, 1)->MaterialKind(), 1);
    EXPECT_EQ(Arc(ring, 2)->MaterialKind(), 4);
    EXPECT_EQ(Arc(ring, 3)->MaterialKind(), 6);
    EXPECT_EQ(control->BusyGlassCount(), 4);
    const auto gold = engine::Material::Load("GlassGold");
    EXPECT_EQ(Arc(ring, 3)->curMaterial->GetColor("_ColorGlass"), gold->GetColor("_ColorGlass"));
    // The arc has the gold colour but its own material object, so changing one arc's look does not
    // alter the loaded material.
    EXPECT_NE(Arc(ring, 3)->curMaterial, gold);
}

TEST_F(ArcItemTest, AnEmptySlotShowsNothing)
{
    CircleItem* ring = MakeRing(3, "-1,1");
    ArcItem* gap = Arc(ring, 0);
    EXPECT_TRUE(gap->IsNull());
    // The gap still owns a mesh filter; it is its object that is switched off. The assertion
    // guards the dereference that follows.
    ASSERT_NE(gap->circlemaker3d->circleMeshFilter(), nullptr);
    EXPECT_FALSE(gap->circlemaker3d->circleMeshFilter()->GetObject()->ActiveSelf());
    EXPECT_TRUE(Arc(ring, 1)->circlemaker3d->circleMeshFilter()->GetObject()->ActiveSelf());
}
} // namespace
