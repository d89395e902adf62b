/*
 * Takes objects from the segment pool and gives them back, checking that each one sits in either
 * the free or the busy list and never in both. The pool starts with mesh pieces ready and clones
 * more when they run out. Returned objects are parked under an inactive root and handed out again
 * later, with their own active state and parent left for the taker to set. Returns of objects that
 * are not busy must change nothing, which protects the lists from duplicates.
 */
#include "gameplay/C3SegmentPool.h"
#include "gameplay/CircleMaker3D.h"
#include "gameplay/CreateMeshSegment.h"
#include "support/EngineFixture.h"
#include "engine/storage/AppFolders.h"
#include "framework/SingletonRegistry.h"

#include <vector>

namespace
{
class C3SegmentPoolTest : public EngineFixture
{
protected:
    // The asset folder is set before the pool is added, because the pool fills itself from
    // templates and the tests expect its pieces to be ready straight away.
    void SetUp() override
    {
        EngineFixture::SetUp();
        oldAssets_ = engine::AppFolders::Assets();
        engine::AppFolders::SetAssets(RINGSHOT_SOURCE_DIR "/assets");
        engine::SceneObject* object = engine::Scene::Current().CreateObject("Pool");
        pool = object->AddComponent<C3SegmentPool>();
    }
    // The singletons are reset while the engine still exists, and the folder goes back last. It is
    // a global setting that would otherwise carry over into the next test.
    void TearDown() override
    {
        SingletonRegistry::ResetAll();
        EngineFixture::TearDown();
        engine::AppFolders::SetAssets(oldAssets_);
    }

    C3SegmentPool* pool = nullptr;
    std::string oldAssets_;
};

TEST_F(C3SegmentPoolTest, PiecesBeyondTheFirst128AreNewClones)
{
    ASSERT_EQ(pool->unuseMeshSegment.size(), 128u);
    std::vector<CreateMeshSegment*> taken;
    // One take more than the 128 ready pieces, so the last one has to be a new clone.
    for (int i = 0; i < 129; ++i)
    {
        taken.push_back(pool->GetSegment());
        ASSERT_NE(taken.back(), nullptr);
    }
    EXPECT_TRUE(pool->unuseMeshSegment.empty());
    EXPECT_EQ(pool->busyMeshSegment.size(), 129u);
    for (CreateMeshSegment* piece : taken)
    {
        pool->BackSegment(piece);
    }
    // The clone stays with the pool after its return, which therefore grows to 129 and does not
    // shrink back.
    EXPECT_EQ(pool->unuseMeshSegment.size(), 129u);
    EXPECT_TRUE(pool->busyMeshSegment.empty());
    // Free objects wait under the inactive parking root.
    EXPECT_EQ(taken.front()->GetObject()->Parent(), pool->parent_allobj.Get());
    EXPECT_FALSE(pool->parent_allobj->ActiveSelf());
}

TEST_F(C3SegmentPoolTest, TakingGivesFreeItemZeroFirst)
{
    // Pieces are taken from the front and returned to the back, so a piece just given back is the
    // last in line for reuse.
    CreateMeshSegment* first = pool->unuseMeshSegment.front().Get();
    EXPECT_EQ(pool->GetSegment(), first);
    pool->BackSegment(first);
    EXPECT_EQ(pool->unuseMeshSegment.back().Get(), first);
}

TEST_F(C3SegmentPoolTest, AReturnedObjectIsNeverListedTwice)
{
    CreateMeshSegment* piece = pool->GetSegment();
    pool->BackSegment(piece);
    // The piece has already left the busy list, so this second return finds nothing to move and
    // the count stays at 128.
    pool->BackSegment(piece);
    EXPECT_EQ(pool->unuseMeshSegment.size(), 128u);

    // Two takes must never hand out one piece twice.
    CreateMeshSegment* a = nullptr;
    CreateMeshSegment* b = nullptr;
    // Exactly as many takes as there are free pieces, so the list is drained once. The first
    // sighting of the piece goes to a and a second one would go to b, which must stay null.
    for (int i = 0; i < 128; ++i)
    {
        CreateMeshSegment* taken = pool->GetSegment();
        if (taken == piece)
        {
            (a == nullptr ? a : b) = taken;
        }
    }
    EXPECT_EQ(a, piece);
    EXPECT_EQ(b, nullptr);
}

TEST_F(C3SegmentPoolTest, GuardedReturnsIgnoreObjectsThatAreNotBusy)
{
    engine::SceneObject* stranger = engine::Scene::Current().CreateObject("stranger");
    engine::SceneObject* marker = pool->GetNullObject();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Name(), "NullObj");

    // These objects never came from the pool. Their parent stays null, which shows that they were
    // not parked, and the free list stays empty.
    pool->BackNullObj(stranger);
    pool->BackCombine(stranger);
    pool->BackGoldEffect(stranger);
    EXPECT_EQ(stranger->Parent(), nullptr);
    EXPECT_TRUE(pool->list_NullObj.empty());

    pool->BackNullObj(marker);
    // The first return made the marker free, so this one is ignored just like the stranger's.
    pool->BackNullObj(marker);
    EXPECT_EQ(pool->list_NullObj.size(), 1u);
    EXPECT_TRUE(pool->list_busyNullObj.empty());
    EXPECT_EQ(pool->GetNullObject(), marker);
}

TEST_F(C3SegmentPoolTest, TakingLeavesVisibilityToTheTaker)
{
    engine::SceneObject* marker = pool->GetNullObject();
    // Switched off before its return, so that a take which turned objects on would be noticed.
    marker->SetActive(false);
    pool->BackNullObj(marker);
    engine::SceneObject* again = pool->GetNullObject();
    EXPECT_EQ(again, marker);
    EXPECT_FALSE(again->ActiveSelf());
    // Taking does not move it either: it is still parked until the taker places it.
    EXPECT_EQ(again->Parent(), pool->parent_allobj.Get());
}

TEST_F(C3SegmentPoolTest, CapsAndMergeObjectsComeFromTheirTemplates)
{
    CircleMaker3D* cap = pool->GetBoundary();
    ASSERT_NE(cap, nullptr);
    engine::SceneObject* merge = pool->GetCombine();
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(pool->list_busyboundary.size(), 1u);
    EXPECT_EQ(pool->list_busyCombine.size(), 1u);
    pool->BackBoundary(cap);
    pool->BackCombine(merge);
    // The returned objects are reused before new ones are cloned, so the same pointers come back.
    EXPECT_EQ(pool->GetBoundary(), cap);
    EXPECT_EQ(pool->GetCombine(), merge);
}

TEST_F(C3SegmentPoolTest, AMissingTemplateGivesNothing)
{
    // The gold-break effect is not shipped with the field; its pool answers none and lists nothing.
    if (!engine::Templates::Exists("effect_goldbreak"))
    {
        EXPECT_EQ(pool->GetGoldEffectObject(), nullptr);
        EXPECT_TRUE(pool->list_busyGoldEffect.empty());
    }
}
} // namespace
