/*
 * Builds rings from short slot texts and checks their arcs, their turning and what the props do to
 * them. The number of slots sets the angle of each arc, and the ring turns by its speed times the
 * expedite factor and a boost that changes over time. Merging, radius swaps and fading act on the
 * arcs a ring already holds. Arcs have to be released with ResetData before a ring can be built
 * anew, since building over existing arcs keeps them.
 */
#include "tests/game/gameplay/FieldPiecesFixture.h"

#include "engine/physics/MeshCollider.h"

#include <cmath>

namespace
{
class CircleItemTest : public FieldPiecesFixture
{
protected:
    ArcItem* Arc(CircleItem* ring, int slot = 0) { return ring->allarc[static_cast<std::size_t>(slot)].Get(); }

    // The ring's turn about the world z axis, in degrees.
    static float WorldTurn(const CircleItem* ring)
    {
        // Follows the ring's up direction in the world, so turns about other axes are taken into
        // account. A quarter turn to the left moves up to (-1, 0), and atan2(1, 0) gives 90. The
        // result lies between -180 and 180, so the tests keep their turns below half a circle.
        const glm::vec3 up = ring->GetTransform().TransformDirection(glm::vec3(0.0f, 1.0f, 0.0f));
        return glm::degrees(std::atan2(-up.x, up.y));
    }
};

TEST_F(CircleItemTest, ARingHasOneArcPerSlotTurnedToItsSlot)
{
    // Five slots give 360 / 5 = 72 degrees each. The -1 is an empty slot: it has an arc object and
    // takes up its angle, but is left out of the four existing arcs.
    CircleItem* ring = MakeRing(3, "1,0,2,-1,4");
    ASSERT_EQ(ring->allarc.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        ArcItem* arc = Arc(ring, i);
        EXPECT_NEAR(arc->GetTransform().LocalEulerAngles().z, 72.0f * static_cast<float>(i), 1e-3f);
        EXPECT_FLOAT_EQ(arc->curdata.angleDegree, 72.0f);
        EXPECT_EQ(arc->circleidx, 3);
        EXPECT_EQ(arc->circleitem.Get(), ring);
    }
    EXPECT_TRUE(Arc(ring, 4)->IsGold());
    EXPECT_FALSE(Arc(ring, 0)->IsGold()); // big level 1 draws no gold arcs
    EXPECT_EQ(ring->GetCurArcExisting().size(), 4u);
    EXPECT_EQ(ring->GetAll_0().size(), 1u);
    EXPECT_EQ(ring->GetAll_Bullet().size(), 1u);
    EXPECT_EQ(ring->GetAll_Gold().size(), 1u);
}

TEST_F(CircleItemTest, TheBoostRampsHoldsAndComesBack)
{
    // Ramps take 0.6 s and holds 1.8 s.
    struct Case
    {
        float at;
        float boost;
    };
    // One cycle with a boost of 2 rises until 0.6 s, holds 2 until 2.4 s, falls until 3.0 s and
    // holds 1 until 4.8 s. So 0.3 s and 2.7 s are halfway along the ramps, and 5.1 s is halfway up
    // the next rise.
    const Case cases[] = {{0.3f, 1.5f}, {1.5f, 2.0f}, {2.7f, 1.5f}, {3.6f, 1.0f}, {5.1f, 1.5f}};
    CircleItem* ring = MakeRing(2, "1,1", ShapeTypeEnum::Circle, 30.0f, 2.0f);
    float now = 0.0f;
    for (const Case& c : cases)
    {
        // The times in the table count from the start, so just the difference to the previous row
        // is stepped.
        StepSeconds(c.at - now);
        now = c.at;
        // On a ramp the boost changes by 1 in 0.6 s, so this tolerance allows for about 0.036 s of
        // step error.
        EXPECT_NEAR(ring->curSpeedAdd, c.boost, 0.06f) << "at " << c.at;
    }
}

TEST_F(CircleItemTest, NoBoostOfOneAndTheBoostKeepsTimeWhilePaused)
{
    CircleItem* steady = MakeRing(2, "1,1", ShapeTypeEnum::Circle, 30.0f, 1.0f);
    CircleItem* boosted = MakeRing(3, "1,1", ShapeTypeEnum::Circle, 30.0f, 2.0f);
    control->eventGamePause(true);
    const float before = WorldTurn(boosted);
    // Lands inside the first hold, which lasts from 0.6 s to 2.4 s. The boost has reached 2
    // although the ring has not turned, so its clock runs on through the pause.
    StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(steady->curSpeedAdd, 1.0f);
    EXPECT_NEAR(boosted->curSpeedAdd, 2.0f, 1e-4f);
    EXPECT_NEAR(WorldTurn(boosted), before, 1e-4f);
}

TEST_F(CircleItemTest, ARingTurnsBySpeedExpediteAndBoost)
{
    CircleItem* ring = MakeRing(2, "1,1", ShapeTypeEnum::Circle, 45.0f);
    StepSeconds(1.0f);
    EXPECT_NEAR(WorldTurn(ring), 45.0f, 1.0f);
    control->SetExpediteState(true); // x3
    StepSeconds(0.5f);
    // The second part adds 45 * 3 * 0.5 = 67.5 degrees to the first 45.
    EXPECT_NEAR(WorldTurn(ring), 45.0f + 67.5f, 1.5f);
}

TEST_F(CircleItemTest, ReversingFlipsTheTurnWhicheverWayTheRingFaces)
{
    // A ring turned by 180 about y is seen from behind, where the same local turn looks reversed.
    // Comparing the two measured turns makes the check independent of that.
    for (int rotationY : {0, 180})
    {
        SCOPED_TRACE(rotationY);
        CircleItem* ring = MakeRing(2, "1,1", ShapeTypeEnum::Circle, 60.0f, 1.0f, rotationY);
        float start = WorldTurn(ring);
        StepSeconds(0.25f);
        const float first = WorldTurn(ring) - start;
        ring->ChangeTurnTo();
        // Measured again after the change, so the second turn holds nothing of the first. At 60
        // degrees per second both should be about 15 degrees.
        start = WorldTurn(ring);
        StepSeconds(0.25f);
        const float second = WorldTurn(ring) - start;
        EXPECT_GT(std::fabs(first), 10.0f);
        EXPECT_NEAR(second, -first, 1.0f);
        ring->ChangeTurnTo();
        EXPECT_TRUE(ring->isleft);
        EXPECT_FLOAT_EQ(ring->Speed(), 60.0f);
        ring->ResetData();
    }
}

TEST_F(CircleItemTest, AnEmptyRingHasOneHiddenArcAndKeepsItsSpeed)
{
    // Built by hand because the speed has to be given before the level. With no real arcs the ring
    // keeps that 12 and takes neither the 50 nor the boost of 2 from its data.
    engine::SceneObject* object = engine::Scene::Current().CreateObject("circle_4");
    auto* ring = object->AddComponent<CircleItem>();
    ring->SetRoundPlayerSpeed(12.0f);
    ring->CreateNewLevel(4, OneCircleData(50.0f, 2.0f, "-1", 0, 0, 1, 3));
    ASSERT_EQ(ring->allarc.size(), 1u);
    EXPECT_TRUE(Arc(ring)->IsNull());
    EXPECT_FLOAT_EQ(ring->Speed(), 12.0f);
    ring->ChangeTurnTo();
    EXPECT_FLOAT_EQ(ring->Speed(), 12.0f);
    ring->UpdateRadius(4, 5, 0.0f);
    EXPECT_EQ(ring->RadiusState(), ExtendRadiusState::Nomal);
    // A ring with the boost of 2 would be in its hold by now, so a value of 1 shows that the boost
    // never started.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(ring->curSpeedAdd, 1.0f);
}

TEST_F(CircleItemTest, RebuildingARingThatHoldsArcsOnlyRelaysThem)
{
    CircleItem* ring = MakeRing(2, "1,0,2");
    ArcItem* first = Arc(ring);
    // The ring still holds three arcs, so they are kept with their old hit numbers. The ring's own
    // index and data do change to the new ones.
    ring->CreateNewLevel(3, OneCircleData(10.0f, 1.0f, "0,0,0", 0, 0, 1, 2));
    EXPECT_EQ(Arc(ring), first);
    EXPECT_EQ(first->ArcData.hitNum, 1);
    EXPECT_EQ(ring->CircleIdx(), 3);
    EXPECT_EQ(ring->ArcData().HitState.size(), 3u);
}

TEST_F(CircleItemTest, MergingTakesGoldThenColourFromTheStandingArcs)
{
    // The merged arc is gold if a gold arc is standing, and takes its hit number from a standing
    // colour arc, or 1 if there is none. In "1,2,4" both apply, giving gold with hit number 2. In
    // "2,1,1" the 2 is broken first and no longer counts.
    struct Case
    {
        const char* text;
        int breakFirst; // arcs broken before the merge
        int hitNum;
        bool gold;
    };
    const Case cases[] = {
        {"1,2,4", 0, 2, true},
        {"1,1,1", 0, 1, false},
        {"1,2,0", 0, 2, false},
        {"2,1,1", 1, 1, false}, // the colour arc is already broken
        {"1,1", 2, 1, false},   // nothing standing
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        PlayOn();
        CircleItem* ring = MakeRing(3, c.text);
        for (int i = 0; i < c.breakFirst; ++i)
        {
            // The arc is broken through a real contact with a new ball, so it is in the same state
            // as after a shot.
            Arc(ring, i)->CollisionEnter(MakeBall()->GetObject());
        }
        control->ReplaceCircle(ring);
        ASSERT_TRUE(control->IsReplace());
        // Carries out the merge that ReplaceCircle announced, and ends the replace state.
        ring->PropReplaceAllArc();
        EXPECT_FALSE(control->IsReplace());
        ArcItem* merged = Arc(ring);
        EXPECT_EQ(merged->ArcData.hitNum, c.hitNum);
        EXPECT_EQ(merged->IsGold(), c.gold);
        // The first arc is stretched over the whole circle, and it is active again even if it was
        // broken before. The others are switched off but stay in the list.
        EXPECT_FLOAT_EQ(merged->curdata.angleDegree, 360.0f);
        EXPECT_TRUE(merged->GetObject()->ActiveSelf());
        EXPECT_TRUE(merged->IsNeedHit());
        for (std::size_t i = 1; i < ring->allarc.size(); ++i)
        {
            EXPECT_FALSE(ring->allarc[i]->GetObject()->ActiveSelf());
        }
        ring->ResetData();
    }
}

TEST_F(CircleItemTest, AMergedPolygonIsAWholePolygon)
{
    CircleItem* ring = MakeRing(4, "1,1,1,1,1,1", ShapeTypeEnum::Polygon);
    EXPECT_EQ(Arc(ring)->circlemaker3d->PieceCount(), 1);
    control->ReplaceCircle(ring);
    ring->PropReplaceAllArc();
    // Before the merge an arc was one side of the hexagon. The merged arc has to draw all six,
    // with the turn of half a 60 degree slot kept at -30.
    EXPECT_EQ(Arc(ring)->circlemaker3d->PieceCount(), 6);
    EXPECT_NEAR(Arc(ring)->circlemaker3d->meshTurn, -30.0f, 1e-4f);
}

TEST_F(CircleItemTest, PolygonSidesAreTurnedBackByHalfAWholeSlot)
{
    // 360 div 7 is 51, so the turn is -25.5 and not -360/14.
    CircleItem* ring = MakeRing(3, "1,1,1,1,1,1,1", ShapeTypeEnum::Polygon);
    EXPECT_FLOAT_EQ(Arc(ring)->circlemaker3d->meshTurn, -25.5f);
    EXPECT_FLOAT_EQ(Arc(MakeRing(2, "1,1,1"))->circlemaker3d->meshTurn, 0.0f);
}

TEST_F(CircleItemTest, RingsOfAnExpandingPairTradeRadiiAndComeBack)
{
    // Swaps take 0.5 s and hold for the zoom hold time.
    CircleItem* inner = MakeRing(1, "1,1");
    CircleItem* outer = MakeRing(2, "1,1");
    // Both rings receive the same pair, and each moves to the radius of the other one.
    inner->UpdateRadius(1, 2, 0.2f);
    outer->UpdateRadius(1, 2, 0.2f);
    EXPECT_EQ(inner->RadiusState(), ExtendRadiusState::Extend);
    // The 0.2 s passed above, the 0.5 s of the swap and a margin of 0.05 s.
    StepSeconds(0.2f + 0.55f);
    EXPECT_NEAR(Arc(inner)->circlemaker3d->sectordata.outRadius, ArcItem::DealRadius(2, 180.0f).outRadius, 1e-3f);
    EXPECT_NEAR(Arc(outer)->circlemaker3d->sectordata.outRadius, ArcItem::DealRadius(1, 180.0f).outRadius, 1e-3f);

    inner->ResetRadiusState();
    outer->ResetRadiusState();
    // The state is normal at once, but the radii need the following half second to travel back.
    EXPECT_EQ(inner->RadiusState(), ExtendRadiusState::Nomal);
    StepSeconds(0.5f);
    EXPECT_NEAR(Arc(inner)->circlemaker3d->sectordata.outRadius, ArcItem::DealRadius(1, 180.0f).outRadius, 1e-4f);
    EXPECT_NEAR(Arc(outer)->circlemaker3d->sectordata.outRadius, ArcItem::DealRadius(2, 180.0f).outRadius, 1e-4f);
}

TEST_F(CircleItemTest, ClearingGivesEverythingBack)
{
    C3SegmentPool& pool = C3SegmentPool::instance();
    CircleItem* ring = MakeRing(5, "1,2,0,4,1:1,1:2");
    // The text has six slots, and each holds one merge object and one glass material, the
    // unbreakable one included.
    EXPECT_EQ(pool.list_busyCombine.size(), 6u);
    EXPECT_EQ(control->BusyGlassCount(), 6);
    ring->ResetData();
    Step(1);
    EXPECT_TRUE(ring->allarc.empty());
    EXPECT_TRUE(pool.list_busyCombine.empty());
    EXPECT_TRUE(pool.list_busyboundary.empty());
    EXPECT_TRUE(pool.busyMeshSegment.empty());
    EXPECT_EQ(ring->GetTransform().LocalScale(), glm::vec3(0.0f));
    // Resetting the ring returns the pooled objects. The glass materials belong to the controller,
    // so they are counted after its own clearing.
    control->ClearMaterial();
    EXPECT_EQ(control->BusyGlassCount(), 0);
}

TEST_F(CircleItemTest, OpeningFadesEveryArcIn)
{
    CircleItem* ring = MakeRing(2, "1,1");
    // Read before the ring is prepared for opening, because that sets the value to 0 and the fade
    // has to end at this one.
    const float full = Arc(ring)->curMaterial->GetFloat("_Transparency");
    ring->BeforePlayOpen();
    EXPECT_FLOAT_EQ(Arc(ring)->curMaterial->GetFloat("_Transparency"), 0.0f);
    ring->OpenAllArcItem();
    // A few steps catch the fade between its two ends, so an arc that jumped straight to full
    // would fail.
    Step(4);
    const float partway = Arc(ring)->curMaterial->GetFloat("_Transparency");
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, full);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(Arc(ring)->curMaterial->GetFloat("_Transparency"), full);
}
} // namespace

namespace
{
TEST_F(CircleItemTest, ARingBuiltWhileClosedGetsWholeFiniteArcs)
{
    // The controller builds a stage's rings after ResetData left them at scale 0.
    CircleItem* ring = MakeRing(3, "1,1,1");
    // Leaves the ring empty at scale 0, so the next build creates new arcs at a scale where a
    // division would give infinite or undefined positions.
    ring->ResetData();
    ring->CreateNewLevel(3, OneCircleData(20.0f, 1.0f, "1,0,2", 0, 0, 1, 2));
    ring->DoOpen();
    for (const auto& arc : ring->allarc)
    {
        ASSERT_EQ(arc->circlemaker3d->CapCount(), 2);
        const auto* collider = arc->pcollider();
        ASSERT_NE(collider, nullptr);
        // The collider mesh is checked point by point, since one bad position would spoil its
        // contacts. The length limit also catches points that are finite but far outside the ring.
        for (const glm::vec3& p : collider->Mesh()->positions)
        {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            ASSERT_LT(glm::length(p), 2.0f);
        }
    }
}
} // namespace
