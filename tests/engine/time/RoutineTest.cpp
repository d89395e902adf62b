/*
 * Checks coroutine routines that a component starts and the scene's runner resumes as frames are
 * stepped. Runner's routines write frame-stamped marks to its log, and a Tracker local adds
 * "freed" when the coroutine frame goes away, so one list shows both progress and cleanup. The
 * tests cover the kinds of wait, the ways a routine is stopped, and a refused start.
 */
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/RoutineRunner.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Clock;
using engine::NextFrame;
using engine::Routine;
using engine::Scene;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::WaitUntil;

namespace
{
// A local that notes when the routine frame is freed.
struct Tracker
{
    // Points into the Runner's own log, so a routine's frame has to be freed before its Runner is.
    std::vector<std::string>* log;
    ~Tracker() { log->push_back("freed"); }
};

class Runner : public engine::Component
{
public:
    std::vector<std::string> log;
    bool gate = false;

    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Clock::FrameCount())); }

    Routine Frames()
    {
        Tracker tracker{&log};
        Mark("a");
        co_await NextFrame{};
        Mark("b");
        co_await NextFrame{};
        Mark("c");
    }
    Routine Seconds()
    {
        Mark("start");
        co_await WaitSeconds{0.5f};
        Mark("half");
        co_await WaitRealSeconds{0.25f};
        Mark("real");
    }
    Routine Gate()
    {
        // The condition reads the member through this each time it is tested, so a test can open
        // the gate from outside.
        co_await WaitUntil{[this] { return gate; }};
        Mark("open");
    }
    Routine Child()
    {
        Mark("child");
        co_await WaitSeconds{0.1f};
        Mark("child done");
    }
    Routine Parent()
    {
        Mark("parent");
        // Waits for the whole child routine; the parent goes on in the same frame in which the
        // child ends.
        co_await Child();
        Mark("parent done");
    }
    Routine Forever()
    {
        // The loop has no exit, so "freed" can come just from the frame being destroyed while
        // suspended.
        Tracker tracker{&log};
        for (;;)
        {
            co_await NextFrame{};
        }
    }
    Routine StopsItself()
    {
        Tracker tracker{&log};
        co_await NextFrame{};
        // This routine is among those being stopped while it is still running, so its frame cannot
        // be freed yet. It runs on to the next co_await and is freed there.
        StopAllRoutines();
        Mark("after stop");
        co_await NextFrame{};
        Mark("never");
    }
};

class RoutineTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        runner = Scene::Current().CreateObject("runner")->AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(RoutineTest, StepsWaitForFramesTimeAndConditions)
{
    runner->StartRoutine(runner->Frames(), "frames");
    EXPECT_EQ(runner->log, (Log{"a@0"})); // the first step runs at once
    Step(3);
    // The body ends in frame 2 and its frame is freed right after "c"; the third step adds
    // nothing.
    EXPECT_EQ(runner->log, (Log{"a@0", "b@1", "c@2", "freed"}));
    EXPECT_FALSE(runner->IsRoutineRunning("frames"));

    runner->log.clear();
    Clock::Reset();
    runner->StartRoutine(runner->Seconds());
    Step(60);
    // 0.5 s is 30 frames, and the 0.25 s of real time adds 15, giving 45. Real time moves with the
    // steps here too.
    EXPECT_EQ(runner->log, (Log{"start@0", "half@30", "real@45"}));

    runner->log.clear();
    Clock::Reset();
    runner->gate = true;
    runner->StartRoutine(runner->Gate()); // a condition that holds goes on at once
    EXPECT_EQ(runner->log, (Log{"open@0"}));
    runner->gate = false;
    runner->log.clear();
    runner->StartRoutine(runner->Gate());
    Step(5);
    runner->gate = true;
    Step(1);
    // The clock was not reset since the first Gate run, so five closed steps and one open step
    // make frame 6.
    EXPECT_EQ(runner->log, (Log{"open@6"}));

    runner->log.clear();
    Clock::Reset();
    runner->StartRoutine(runner->Parent());
    Step(10);
    // The child starts within the parent's first step, and 0.1 s later is frame 6 for both.
    EXPECT_EQ(runner->log, (Log{"parent@0", "child@0", "child done@6", "parent done@6"}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirComponent)
{
    struct Case
    {
        const char* name;
        void (*stop)(Runner&);
    };
    const Case cases[] = {
        {"stop by name", [](Runner& r) { r.StopRoutine("loop"); }},
        {"stop all", [](Runner& r) { r.StopAllRoutines(); }},
        {"component disabled", [](Runner& r) { r.SetEnabled(false); }},
        {"object deactivated", [](Runner& r) { r.GetObject()->SetActive(false); }},
        {"parent deactivated",
         [](Runner& r) {
             engine::SceneObject* parent = Scene::Current().CreateObject("parent");
             // The runner is moved under a new parent, so the stop has to reach it through the
             // hierarchy.
             r.GetObject()->SetParent(parent);
             parent->SetActive(false);
         }},
        {"object destroyed", [](Runner& r) { Scene::Current().Destroy(r.GetObject()); }},
        {"component destroyed", [](Runner& r) { Scene::Current().Destroy(&r); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case disables or destroys something, so it starts from a new engine state and uses
        // its own runner, not the fixture's.
        ResetEngine();
        Runner* r = Scene::Current().CreateObject("runner")->AddComponent<Runner>();
        // A start that is accepted gives a non-zero id.
        ASSERT_NE(r->StartRoutine(r->Forever(), "loop"), 0u);
        Step(2);
        EXPECT_TRUE(r->IsRoutineRunning("loop"));
        EXPECT_TRUE(r->log.empty());
        std::vector<std::string>* log = &r->log; // read before the component is freed
        c.stop(*r);
        // Checked before any further step: each way of stopping must free the frame within the
        // call itself, not in the next frame.
        EXPECT_EQ(*log, (Log{"freed"}));
        EXPECT_EQ(Scene::Current().GetRoutines().Count(), 0u);
        // Runs one more frame after the stop, so the scene also updates with the routine and, in
        // some cases, its component gone.
        Step(1);
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveComponentIsRefused)
{
    runner->GetObject()->SetActive(false);
    engine::LogCapture capture;
    // The coroutine object is made before StartRoutine can refuse it, so the refusal must also
    // dispose of it. Id 0 means not started.
    EXPECT_EQ(runner->StartRoutine(runner->Frames()), 0u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
    // The refused routine never ran, and its frame is freed without its locals ever existing.
    EXPECT_TRUE(runner->log.empty());
}

TEST_F(RoutineTest, ARoutineMayStopItself)
{
    runner->StartRoutine(runner->StopsItself(), "self");
    Step(3);
    // Resumed in frame 1, it finishes that step after the stop and is freed at the next wait, so
    // "never" stays out.
    EXPECT_EQ(runner->log, (Log{"after stop@1", "freed"}));
    EXPECT_EQ(Scene::Current().GetRoutines().Count(), 0u);
}

} // namespace
