/*
 * Checks the small stage that an arc can carry inside a ring. A ring text such as "3:2,1" makes
 * the first arc hold the stage of table row 2; that stage comes from C3SegmentPool, turns its own
 * rings, stays aligned with the field and goes back to the pool when the arc is cleared or merged.
 * SetUp replaces the shipped table with two small rows, so the expected arcs and speeds can be
 * read here.
 */
#include "tests/game/gameplay/FieldPiecesFixture.h"

#include "data/ConfigControl.h"
#include "data/SmallLevelConfig.h"
#include "gameplay/OneLevel.h"

#include <cmath>

namespace
{
class OneLevelTest : public FieldPiecesFixture
{
protected:
    void SetUp() override
    {
        FieldPiecesFixture::SetUp();
        SmallLevelConfig table;
        CircleData outer;
        outer.id = 1;
        outer.num = 4;
        for (int k = 1; k <= 4; ++k)
        {
            outer.Hit(k) = "1,1";
        }
        // Two rings with different arc counts, 2 and 3, and different speeds, so a mix-up of the
        // slots shows.
        CircleData nested;
        nested.id = 2;
        nested.num = 2;
        nested.c_1_hit = "1,1";
        nested.c_2_hit = "0,1,0";
        nested.c_1_speed = 60.0f;
        nested.c_2_speed = 40.0f;
        table.dataMaps = {outer, nested};
        ConfigControl::instance().Use(std::move(table));
    }

    // Looks at the first arc, so the Level arc must come first in the text and the ring must not
    // be empty. Null means the arc holds no stage.
    OneLevel* NestedOf(CircleItem* ring) { return ring->allarc.front()->onelevel.Get(); }
};

TEST_F(OneLevelTest, ALevelArcHoldsItsRowAtHalfSize)
{
    CircleItem* ring = MakeRing(4, "3:2,1", ShapeTypeEnum::Circle, 90.0f);
    OneLevel* nested = NestedOf(ring);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(C3SegmentPool::instance().list_busyLevel.size(), 1u);
    EXPECT_EQ(nested->GetTransform().LocalScale(), glm::vec3(0.5f));
    EXPECT_TRUE(nested->GetObject()->ActiveInHierarchy());
    // Six slots, of which index 0 is not a ring of the row; ring k sits at index k.
    ASSERT_EQ(nested->allcircle.size(), 6u);
    // num 2 builds slots 2 and 1; the others stay empty and closed.
    EXPECT_EQ(nested->allcircle[1]->allarc.size(), 2u);
    EXPECT_EQ(nested->allcircle[2]->allarc.size(), 3u);
    for (int k = 3; k <= 5; ++k)
    {
        EXPECT_TRUE(nested->allcircle[k]->allarc.empty());
        EXPECT_EQ(nested->allcircle[k]->GetTransform().LocalScale(), glm::vec3(0.0f));
    }
    // Nested rings count as standing rings of the ring that carries them.
    EXPECT_EQ(ring->GetCurOneLevelExisting().size(), 2u);
    EXPECT_EQ(nested->GetCircleExisting().size(), 2u);
}

TEST_F(OneLevelTest, TheNestedStageStaysUprightWhileItsRingsTurn)
{
    CircleItem* ring = MakeRing(4, "3:2,1", ShapeTypeEnum::Circle, 90.0f);
    OneLevel* nested = NestedOf(ring);
    ASSERT_NE(nested, nullptr);
    StepSeconds(1.0f);
    // The carrying ring has been turning at speed 90 for a second, so without correction the stage
    // would be well off upright. The absolute dot product is used because q and -q are the same
    // rotation.
    const glm::quat upright = nested->GetTransform().Rotation();
    EXPECT_NEAR(std::fabs(glm::dot(upright, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), 1.0f, 1e-4f);
    // The inner ring must still turn. At 60 degrees its up vector has an x of about 0.87 in size;
    // the sign depends on the direction and is ignored.
    const glm::vec3 up = nested->allcircle[1]->GetTransform().TransformDirection(glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_GT(std::fabs(up.x), 0.5f); // about 60 degrees
}

TEST_F(OneLevelTest, UprightKeepsTheFieldsOwnTurn)
{
    // A route point may turn the whole field; the nested stage keeps to the field's plane.
    MakeRing(1, "1");
    // The field object is created by the first MakeRing call, which is why a plain ring is built
    // before the field can be turned.
    field->GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    CircleItem* ring = MakeRing(4, "3:2,1", ShapeTypeEnum::Circle, 90.0f);
    StepSeconds(0.5f);
    const glm::quat expected = field->GetTransform().Rotation();
    EXPECT_NEAR(std::fabs(glm::dot(NestedOf(ring)->GetTransform().Rotation(), expected)), 1.0f, 1e-4f);
}

TEST_F(OneLevelTest, BreaksOfAVeeringStageReverseTheNestedRings)
{
    CircleItem* ring = MakeRing(4, "3:2,1", ShapeTypeEnum::Circle, 90.0f);
    OneLevel* nested = NestedOf(ring);
    ASSERT_NE(nested, nullptr);
    // No veering stage is loaded yet, so this break must leave the direction alone.
    ArcItem::eventBreakGlass.Raise(1, 1);
    EXPECT_TRUE(nested->allcircle[1]->isleft);

    CircleData row;
    row.id = 1;
    LevelData veering;
    veering.IsVeer = true;
    // The stage is set before the next ring is built, so the second half runs with veering on.
    control->IniLevel(&row, veering, 0);
    ring = MakeRing(4, "3:2,1", ShapeTypeEnum::Circle, 90.0f);
    nested = NestedOf(ring);
    ASSERT_NE(nested, nullptr);
    // Speed carries a sign, so a reversal must flip it along with isleft.
    const float before = nested->allcircle[1]->Speed();
    ArcItem::eventBreakGlass.Raise(4, 1);
    EXPECT_FALSE(nested->allcircle[1]->isleft);
    EXPECT_FALSE(nested->allcircle[2]->isleft);
    EXPECT_FLOAT_EQ(nested->allcircle[1]->Speed(), -before);
}

TEST_F(OneLevelTest, ClearingTheArcReturnsTheStage)
{
    CircleItem* ring = MakeRing(4, "3:2,1");
    OneLevel* nested = NestedOf(ring);
    ASSERT_NE(nested, nullptr);
    ring->ResetData();
    C3SegmentPool& pool = C3SegmentPool::instance();
    EXPECT_TRUE(pool.list_busyLevel.empty());
    ASSERT_EQ(pool.list_unuseLevel.size(), 1u);
    // The stage is parked, not destroyed, so the nested pointer can still be used after the reset.
    EXPECT_EQ(pool.list_unuseLevel.front().Get(), nested->GetObject());
    EXPECT_TRUE(nested->allcircle[1]->allarc.empty());
    EXPECT_EQ(nested->allcircle[2]->GetTransform().LocalScale(), glm::vec3(0.0f));

    // The next Level arc takes the same stage again.
    CircleItem* again = MakeRing(3, "3:2,1");
    EXPECT_EQ(NestedOf(again), nested);
}

TEST_F(OneLevelTest, AMissingRowOrALoopGivesNoStage)
{
    // 77 has no row in the table. Row 1 exists but must be refused as well, and neither text may
    // leave a stage marked busy.
    for (const char* text : {"3:77,1", "3:1,1"})
    {
        SCOPED_TRACE(text);
        CircleItem* ring = MakeRing(4, text);
        EXPECT_EQ(NestedOf(ring), nullptr);
        EXPECT_TRUE(C3SegmentPool::instance().list_busyLevel.empty());
        ring->ResetData();
    }
}

TEST_F(OneLevelTest, MergingARingReturnsTheStageItsFirstArcHeld)
{
    CircleItem* ring = MakeRing(4, "3:2,1");
    ASSERT_NE(NestedOf(ring), nullptr);
    // Registers the replacement with the controller before the ring merges its arcs.
    control->ReplaceCircle(ring);
    ring->PropReplaceAllArc();
    // The merged ring still has a first arc, but that arc must have let go of its stage.
    EXPECT_EQ(NestedOf(ring), nullptr);
    EXPECT_TRUE(C3SegmentPool::instance().list_busyLevel.empty());
}
} // namespace
