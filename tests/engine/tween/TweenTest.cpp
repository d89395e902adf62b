/*
 * Checks the easing curves and the tween runner by stepping time by hand and comparing where
 * values and objects end up. A test builds tweens through Tween, which join the static list behind
 * Tweens, and they advance when Tweens::Update gets a scaled and a real time step; the last test
 * lets a scene's own update drive them instead. Callbacks capture locals of the test by reference,
 * so a tween must not be updated once those locals are gone. The list outlives a single test,
 * which is why the fixture empties it before and after each one.
 */
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using engine::Ease;
using engine::Easing;
using engine::LoopType;
using engine::PathType;
using engine::SceneObject;
using engine::Tween;
using engine::Tweens;

constexpr float kFrame = 1.0f / 60.0f;

// Compares each axis on its own, so the tolerance bounds the error per component and not the
// distance between the two points.
void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndKeepsItsName)
{
    // Walks the enum by number, so the values up to InOutBounce must be contiguous, and a curve
    // added after InOutBounce is not covered until this bound is moved.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i)
    {
        auto ease = static_cast<Ease>(i);
        std::string name(Easing::Name(ease));
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << name;
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << name;
        // Input outside 0 to 1 is clamped to the end values, so a step that overshoots the
        // duration cannot push a tween past its end.
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f) << name;
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f) << name;
        // Continuous at the ends: a curve that jumps would make every tween snap on its first frame.
        EXPECT_NEAR(Easing::Evaluate(ease, 1e-6f), 0.0f, 0.01f) << name;
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f - 1e-6f), 1.0f, 0.01f) << name;
        Ease parsed = Ease::Linear;
        // The name has to survive a round trip through Name and Parse. The assert stops the test
        // here because the parsed value means nothing after a failed parse.
        ASSERT_TRUE(Easing::Parse(name, parsed)) << name;
        EXPECT_EQ(parsed, ease);
    }
    // Parsing is case sensitive, and a refused name leaves the caller's value as it was, so a
    // default set beforehand survives.
    Ease untouched = Ease::OutBack;
    EXPECT_FALSE(Easing::Parse("outback", untouched));
    EXPECT_EQ(untouched, Ease::OutBack);
}

TEST(Easing, KnownValuesInBetween)
{
    struct EaseCase
    {
        Ease ease;
        float t;
        float expected;
    };
    // The in-out curves are checked in both halves: InOutQuad gives 2 * 0.25^2 = 0.125 at 0.25 and
    // 1 - 2 * 0.25^2 = 0.875 at 0.75. In and out versions mirror each other, so InBounce at 0.5 is
    // 1 - 0.765625 = 0.234375. The back and elastic curves leave the 0 to 1 range on purpose, so
    // results in between must not be clamped.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(glm::pi<float>() / 4.0f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, (1.0f - std::cos(glm::pi<float>() / 4.0f)) / 2.0f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.1f, 1.25f},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
    };
    for (const EaseCase& c : cases)
    {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f) << Easing::Name(c.ease) << " at " << c.t;
    }
}

class TweenTest : public ::testing::Test
{
protected:
    void SetUp() override { Tweens::Reset(); }
    // The tweens go first, so that none still points at an object when the scene is cleared.
    void TearDown() override
    {
        Tweens::Reset();
        engine::Scene::Current().Clear();
    }

    SceneObject* Make(const std::string& name, SceneObject* parent = nullptr)
    {
        return engine::Scene::Current().CreateObject(name, parent);
    }

    // Advances both clocks by the same step, as at a time scale of 1. A duration shorter than half
    // a step runs no frame at all.
    static void Run(float seconds, float step = kFrame)
    {
        // Rounded rather than truncated, since the division can land just below a whole number and
        // would then lose a frame: 0.25 s at 1/60 must give 15 frames.
        int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i)
        {
            Tweens::Update(step, step);
        }
    }
};

TEST_F(TweenTest, ZeroLengthTweenCompletesOnTheNextTickNeverInTheCall)
{
    float value = 1.0f;
    int completed = 0;
    // The setter must not run inside To, or code that is still setting up the tween would see its
    // value change early.
    Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 5.0f, 0.0f).OnComplete([&] { ++completed; });
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completed, 0);
    // A step of zero time is enough, because the tween has no duration left to wait for.
    Tweens::Update(0.0f, 0.0f);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completed, 1);
    // Further frames must not fire the callback again, and the finished tween has to leave the
    // list.
    Run(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, TweenMadeInACallbackFirstRunsInTheNextPass)
{
    std::vector<std::string> order;
    Tween::DelayedCall(0.0f, [&] {
        order.push_back("first");
        // Added while the runner is in the middle of its pass. If it ran in that same pass, a
        // zero-delay call that schedules itself again would never let the pass end.
        Tween::DelayedCall(0.0f, [&] { order.push_back("second"); });
    });
    Tweens::Update(kFrame, kFrame);
    EXPECT_EQ(order, std::vector<std::string>({"first"}));
    Tweens::Update(kFrame, kFrame);
    EXPECT_EQ(order, std::vector<std::string>({"first", "second"}));
}

TEST_F(TweenTest, TransformTweensReachTheirEndExactlyWhateverTheEase)
{
    const Ease eases[] = {Ease::Linear, Ease::OutQuad, Ease::InOutCubic, Ease::OutBack, Ease::OutBounce,
                          Ease::OutElastic, Ease::InOutSine};
    for (Ease ease : eases)
    {
        SceneObject* parent = Make("parent");
        // The offset and scale of the parent make world and local space differ. Move takes a world
        // target, so the local position has to become ((1, 2, 3) - (10, 0, 0)) / 2 = (-4.5, 1,
        // 1.5), while the scale and rotation tweens work on local values.
        parent->GetTransform().SetLocalPosition({10, 0, 0});
        parent->GetTransform().SetLocalScale(glm::vec3(2.0f));
        SceneObject* object = Make("object", parent);
        int completions = 0;
        auto count = [&] { ++completions; };
        Tween::Move(object, {1, 2, 3}, 0.5f).SetEase(ease).OnComplete(count);
        Tween::ScaleLocal(object, {3, 3, 3}, 0.7f).SetEase(ease).OnComplete(count);
        Tween::RotateLocal(object, {0, 0, 90}, 0.3f).SetEase(ease).OnComplete(count);
        // Longer than the longest of the three tweens, 0.7 s, so all have finished and each has
        // reported once. Curves that overshoot, such as OutBack, must still settle on the exact
        // target.
        Run(1.0f);
        EXPECT_EQ(completions, 3) << Easing::Name(ease);
        ExpectVec(object->GetTransform().Position(), {1, 2, 3});
        ExpectVec(object->GetTransform().LocalScale(), {3, 3, 3});
        ExpectVec(object->GetTransform().LocalEulerAngles(), {0, 0, 90}, 1e-2f);
        engine::Scene::Current().Clear();
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds)
{
    SceneObject* object = Make("object");
    Tween::MoveLocal(object, {0, 10, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    // Moved halfway through the delay. The tween then runs from 5 to 10 and reaches 5 + 5 * 0.5 =
    // 7.5 after half its duration; a start value captured at creation would give 5 instead.
    object->GetTransform().SetLocalPosition({0, 5, 0});
    Run(0.25f + 0.5f);
    ExpectVec(object->GetTransform().LocalPosition(), {0, 7.5f, 0}, 1e-3f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndCarryTimeAcrossLargeSteps)
{
    struct LoopCase
    {
        // Number of passes in total, with -1 for a tween that repeats without end.
        int loops;
        LoopType type;
        // Seconds given to the runner in a single update; one pass lasts 1 s, so the whole part
        // counts finished passes.
        float played;
        float expected;
        bool active;
    };
    // Yoyo runs every second pass backwards: 1.25 s is a quarter into the way back, so 0.75. A
    // finished yoyo rests where its last pass ended, at 0 after two passes and at 1 after three.
    // At 101.5 s the endless one is halfway through a backward pass.
    const LoopCase cases[] = {
        {3, LoopType::Restart, 2.25f, 0.25f, true},
        {3, LoopType::Restart, 5.0f, 1.0f, false},
        {2, LoopType::Yoyo, 1.25f, 0.75f, true},
        {2, LoopType::Yoyo, 9.0f, 0.0f, false},
        {3, LoopType::Yoyo, 9.0f, 1.0f, false},
        {-1, LoopType::Yoyo, 101.5f, 0.5f, true},
        {-1, LoopType::Restart, 1000.75f, 0.75f, true},
    };
    for (const LoopCase& c : cases)
    {
        // The endless cases leave a live tween behind whose setter refers to locals of the
        // previous round, so it has to go before the next update.
        Tweens::Reset();
        float value = 0.0f;
        int completed = 0;
        Tween tween = Tween::To<float>([&] { return 0.0f; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnComplete([&] { ++completed; });
        // One big step, as after a long pause: no pass may be lost or doubled.
        Tweens::Update(c.played, c.played);
        EXPECT_NEAR(value, c.expected, 1e-3f) << c.loops << " loops after " << c.played;
        EXPECT_EQ(tween.IsActive(), c.active) << c.loops << " loops after " << c.played;
        // Completion belongs to the whole tween and not to a pass, so it fires once after the last
        // loop and not at all for an endless one.
        EXPECT_EQ(completed, c.active ? 0 : 1);
    }
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens)
{
    SceneObject* a = Make("a");
    SceneObject* b = Make("b");
    int completed = 0;
    Tween::MoveLocal(a, {1, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Tween::ScaleLocal(a, {2, 2, 2}, 1.0f).OnComplete([&] { ++completed; });
    Tween::MoveLocal(b, {0, 1, 0}, 1.0f).OnComplete([&] { ++completed; });
    Run(0.5f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // The return value counts the tweens ended, here the move and the scale of one object.
    EXPECT_EQ(Tweens::KillTarget(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    glm::vec3 stopped = a->GetTransform().LocalPosition();
    Run(1.0f);
    ExpectVec(a->GetTransform().LocalPosition(), stopped);
    ExpectVec(b->GetTransform().LocalPosition(), {0, 1, 0});
    // Only the surviving tween reports completion; a plain kill stops the value where it is and
    // stays silent.
    EXPECT_EQ(completed, 1);

    Tween finishing = Tween::MoveLocal(b, {0, 5, 0}, 1.0f).OnComplete([&] { ++completed; });
    // With true the kill first completes the tween: the object jumps to the end value and the
    // callback fires at once, without an update. The count is 1 because the earlier tween on this
    // object has already finished.
    EXPECT_EQ(Tweens::KillTarget(b, true), 1);
    ExpectVec(b->GetTransform().LocalPosition(), {0, 5, 0});
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(finishing.IsActive());
    // A handle to an ended tween stays usable, and killing it again must not complete it a second
    // time.
    finishing.Kill(true);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently)
{
    SceneObject* object = Make("object");
    SceneObject* child = Make("child", object);
    int calls = 0;
    // Targets the child, while the parent is what gets destroyed later, so the tween has to notice
    // that its object went down with the hierarchy.
    Tween::MoveLocal(child, {1, 1, 1}, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    float value = 0.0f;
    // A value tween has no object of its own. The last argument ties it to one, so it ends
    // together with that object.
    Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f, object)
        .OnComplete([&] { ++calls; });
    Run(0.1f);
    int before = calls;
    engine::Scene::Current().Destroy(object);
    Run(2.0f);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(Tweens::Count(), 0);
    // Ending through destruction leaves the value where it was and does not jump to the target.
    EXPECT_LT(value, 1.0f);
}

TEST_F(TweenTest, PathsStartWhereTheObjectIsPassEveryPointAndEndOnTheLast)
{
    const std::vector<glm::vec3> waypoints = {{1, 1, 0}, {2, 0, 0}, {3, 1, 1}};
    for (PathType type : {PathType::Linear, PathType::CatmullRom})
    {
        SceneObject* object = Make("flyer");
        object->GetTransform().SetPosition({0, 0, 0});
        std::vector<glm::vec3> visited;
        Tween::Path(object, waypoints, 1.0f, type).SetEase(Ease::Linear).OnUpdate([&] {
            visited.push_back(object->GetTransform().Position());
        });
        // Steps this fine put the samples on the linear path, about 4.6 units long, under 0.01
        // apart, so a waypoint that is really passed has a sample well inside the 0.02 allowed
        // below.
        Run(1.0f, 1.0f / 600.0f);
        ASSERT_FALSE(visited.empty());
        EXPECT_LT(glm::length(visited.front()), 0.05f);
        ExpectVec(visited.back(), waypoints.back());
        for (const glm::vec3& point : waypoints)
        {
            float nearest = 1e9f;
            for (const glm::vec3& p : visited)
            {
                nearest = std::min(nearest, glm::distance(p, point));
            }
            EXPECT_LT(nearest, 0.02f) << "path type " << static_cast<int>(type);
        }
        engine::Scene::Current().Clear();
    }
}

TEST_F(TweenTest, LinearPathMovesAtEvenSpeedAndIgnoresRepeatedPoints)
{
    SceneObject* object = Make("flyer");
    // The first waypoint repeats the start, as a two-point path from the object's own position does.
    Tween::Path(object, {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, 4.0f, PathType::Linear).SetEase(Ease::Linear);
    // The path is 1 + 3 = 4 units long and takes 4 s, so 2 s cover 2 units: one along x and one
    // up. Sharing the time equally among the points would give the repeated point a share of its
    // own and leave the object at (0.5, 0, 0).
    Run(2.0f);
    ExpectVec(object->GetTransform().Position(), {1, 1, 0}, 1e-3f);
    Run(2.0f);
    ExpectVec(object->GetTransform().Position(), {1, 3, 0});
}

TEST_F(TweenTest, JumpHopsToItsPowerAndLandsOnTheEnd)
{
    SceneObject* object = Make("icon");
    float highest = 0.0f;
    // Two hops in 1 s take 0.5 s each. The first peaks at 0.25 s, a quarter of the way along x,
    // and touches down at 0.5 s halfway there.
    Tween::Jump(object, {4, 0, 0}, 5.0f, 2, 1.0f, true).SetEase(Ease::Linear).OnUpdate([&] {
        highest = std::max(highest, object->GetTransform().LocalPosition().y);
    });
    Run(0.25f);
    ExpectVec(object->GetTransform().LocalPosition(), {1, 5, 0}, 1e-3f);
    Run(0.25f);
    ExpectVec(object->GetTransform().LocalPosition(), {2, 0, 0}, 1e-3f);
    Run(0.5f);
    ExpectVec(object->GetTransform().LocalPosition(), {4, 0, 0});
    EXPECT_NEAR(highest, 5.0f, 1e-3f);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale)
{
    float scaled = 0.0f;
    float real = 0.0f;
    Tween::To<float>([] { return 0.0f; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tween::To<float>([] { return 0.0f; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    for (int i = 0; i < 30; ++i)
    {
        // The first argument is the scaled step and the second the real one; zero for the first
        // acts like a stopped game clock. Thirty real frames add up to 0.5 s.
        Tweens::Update(0.0f, kFrame);
    }
    EXPECT_NEAR(scaled, 0.0f, 1e-6f);
    EXPECT_NEAR(real, 0.5f, 1e-3f);
}

TEST_F(TweenTest, PausedTweenHoldsAndResumes)
{
    float value = 0.0f;
    Tween tween =
        Tween::To<float>([] { return 0.0f; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    tween.Pause();
    // Time that passes during the pause is dropped and not caught up on, so resuming continues
    // from 0.25.
    Run(1.0f);
    EXPECT_NEAR(value, 0.25f, 1e-3f);
    tween.Play();
    Run(0.25f);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
}

TEST_F(TweenTest, MissingObjectGivesAnInertTween)
{
    // The setters can still be chained on the inert tween, so callers need no null check, but its
    // completion callback must not fire.
    Tween tween = Tween::Move(nullptr, {1, 1, 1}, 1.0f).SetEase(Ease::OutBack).OnComplete([] { FAIL(); });
    EXPECT_FALSE(tween.IsActive());
    Run(2.0f);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, InstalledPassFollowsTheSceneClock)
{
    engine::Scene scene;
    // Hooks the runner into the scene's update, so Tweens::Update is not called here. A value of
    // 0.5 after thirty frames also shows that the pass runs once per frame; twice would reach 1.
    Tweens::Install(scene);
    float value = 0.0f;
    Tween::To<float>([] { return 0.0f; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 30; ++i)
    {
        scene.Update(kFrame);
    }
    EXPECT_NEAR(value, 0.5f, 1e-3f);
}
} // namespace
