/*
 * Builds small scenes by hand to check how a route through the level stages is drawn, how the
 * stage label lights its marks, and how a flyer reaches its target. Routes are drawn at random
 * from four pools of points, so the test checks which pool a point came from and not which point
 * it is. The flyer tests step the engine and count callbacks, since arrival happens in a later
 * frame and not inside the call.
 */
#include "gameplay/C3LevelPath.h"
#include "gameplay/C3LevelPathItem.h"
#include "gameplay/C3LevelState.h"
#include "gameplay/MoveToTranform.h"
#include "support/EngineFixture.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class C3LevelPathTest : public EngineFixture
{
protected:
    // Pools of 3, 2, 2 and 2 route points, each with a shown path effect.
    C3LevelPath* BuildRoute()
    {
        engine::Scene& scene = engine::Scene::Current();
        engine::SceneObject* root = scene.CreateObject("Route");
        auto* path = root->AddComponent<C3LevelPath>();
        // Creates one pool: the points hang under the route's root, and each has its own effect
        // object as a child, active until a route is drawn.
        auto pool = [&](int count, const std::string& name) {
            std::vector<engine::Handle<C3LevelPathItem>> items;
            for (int i = 0; i < count; ++i)
            {
                engine::SceneObject* point = scene.CreateObject(name + std::to_string(i), root);
                auto* item = point->AddComponent<C3LevelPathItem>();
                item->eff_path = scene.CreateObject("Path", point)->Ref();
                items.emplace_back(item);
            }
            return items;
        };
        path->point1 = pool(3, "a");
        path->point2 = pool(2, "b");
        path->point3 = pool(2, "c");
        path->point4 = pool(2, "d");
        return path;
    }

    // Finds a point by identity and gives its position in the pool, or -1 if it belongs to another
    // one.
    static int IndexIn(const std::vector<engine::Handle<C3LevelPathItem>>& pool, const C3LevelPathItem* item)
    {
        for (std::size_t i = 0; i < pool.size(); ++i)
        {
            if (pool[i].Get() == item)
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

TEST_F(C3LevelPathTest, RouteTakesOnePointPerStageAndPairsStagesTwoAndThree)
{
    C3LevelPath* path = BuildRoute();
    // A route of no stages is empty rather than an error.
    EXPECT_TRUE(path->GetLevelPath(0).empty());
    // With two points in each paired pool, independent picks would agree half the time by luck;
    // twenty agreeing draws make that very unlikely.
    for (int draw = 0; draw < 20; ++draw)
    {
        const std::vector<C3LevelPathItem*> one = path->GetLevelPath(1);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_GE(IndexIn(path->point1, one[0]), 0);

        const std::vector<C3LevelPathItem*> four = path->GetLevelPath(4);
        ASSERT_EQ(four.size(), 4u);
        EXPECT_GE(IndexIn(path->point1, four[0]), 0);
        EXPECT_EQ(IndexIn(path->point2, four[1]), IndexIn(path->point3, four[2])) << "stages 2 and 3 are paired";
        EXPECT_GE(IndexIn(path->point4, four[3]), 0);
    }
    // There are pools for four stages only. A longer route keeps the requested length and is
    // filled up with null, so whoever walks it has to check the entries.
    const std::vector<C3LevelPathItem*> six = path->GetLevelPath(6);
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(six[4], nullptr);
    EXPECT_EQ(six[5], nullptr);
}

TEST_F(C3LevelPathTest, DrawingARouteHidesEveryPathEffect)
{
    C3LevelPath* path = BuildRoute();
    // The route itself is not needed. Although two stages use just two pools, the effects of all
    // nine points must go dark, including those of the points drawn.
    path->GetLevelPath(2);
    for (const auto* pool : {&path->point1, &path->point2, &path->point3, &path->point4})
    {
        for (const auto& item : *pool)
        {
            EXPECT_FALSE(item->eff_path->ActiveSelf());
        }
    }
}

TEST_F(C3LevelPathTest, LabelMarksFollowTheStageCountAndProgress)
{
    engine::Scene& scene = engine::Scene::Current();
    auto* label = scene.CreateObject("Label")->AddComponent<C3LevelState>();
    for (int i = 0; i < 4; ++i)
    {
        label->alllevel.push_back(scene.CreateObject("stage" + std::to_string(i))->Ref());
        label->levelfinished.push_back(scene.CreateObject("done" + std::to_string(i))->Ref());
    }
    // Turns the marks into a list of on and off states, so that one comparison covers those that
    // must be hidden too.
    auto shown = [](const std::vector<engine::ObjectRef>& marks) {
        std::vector<bool> result;
        for (const auto& m : marks)
        {
            result.push_back(m->ActiveSelf());
        }
        return result;
    };
    label->UpdateAllLevelNum(2);
    EXPECT_EQ(shown(label->alllevel), (std::vector<bool>{true, true, false, false}));
    // Progress is an index that includes its own stage: 0 lights the first mark and 2 lights
    // three. The stage count above works differently, as 2 shows exactly two.
    label->UpdateLevelProgress("1-1", 0);
    EXPECT_EQ(shown(label->levelfinished), (std::vector<bool>{true, false, false, false}));
    label->UpdateLevelProgress("1-1", 2);
    EXPECT_EQ(shown(label->levelfinished), (std::vector<bool>{true, true, true, false}));
}

TEST_F(C3LevelPathTest, FlyerWithoutATimeArrivesOnTheNextFrameCallsBackOnceAndRemovesItself)
{
    engine::Scene& scene = engine::Scene::Current();
    engine::SceneObject* target = scene.CreateObject("Target");
    target->GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
    engine::SceneObject* flyer = scene.CreateObject("Flyer");
    // The flyer destroys itself on arrival, so the test keeps a reference that can report this;
    // the plain pointer would dangle.
    engine::ObjectRef flyerRef = flyer->Ref();
    int calls = 0;
    flyer->AddComponent<MoveToTranform>()->SetValue(target, [&] {
        ++calls;
        // Checked inside the callback, because the position must already be the target's when it
        // runs.
        EXPECT_NEAR(flyerRef->GetTransform().Position().x, 3.0f, 1e-4f);
    });
    // Calling back at once would surprise a caller that is still setting things up, so even a
    // flyer without a time waits for a frame.
    EXPECT_EQ(calls, 0) << "never inside the call";
    Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(flyerRef.IsNull());
}

TEST_F(C3LevelPathTest, FlyerTakesItsTimeToTheTarget)
{
    engine::Scene& scene = engine::Scene::Current();
    engine::SceneObject* target = scene.CreateObject("Target");
    target->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    engine::SceneObject* flyer = scene.CreateObject("Flyer");
    int calls = 0;
    flyer->AddComponent<MoveToTranform>()->SetValue(target, 0.5f, [&] { ++calls; });
    // 0.4 s is short of the 0.5 s flight and 0.6 s is past it, which brackets the arrival without
    // depending on the exact frame.
    StepSeconds(0.4f);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
}
} // namespace
