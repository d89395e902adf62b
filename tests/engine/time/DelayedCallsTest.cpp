/*
 * Checks calls scheduled by method name or as a lambda on a component, driven by stepping the
 * clock frame by frame. Caller notes each call with its frame number, so one list shows order and
 * timing together. Names work because SetUp registers the methods before the component is created.
 */
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/time/DelayedCalls.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Clock;
using engine::Scene;

namespace
{
class Caller : public engine::Component
{
public:
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open@" + std::to_string(Clock::FrameCount())); }
    void Close() { calls.push_back("Close@" + std::to_string(Clock::FrameCount())); }
    // Re-arms itself, as an idle check does.
    void Again()
    {
        calls.push_back("Again@" + std::to_string(Clock::FrameCount()));
        // Scheduled from inside the running call, so the pending list must allow additions while
        // it is being worked through.
        Invoke("Again", 0.5f);
    }
};

class DelayedCallsTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine::TypeRegistry::Register<Caller>("Caller")
            .Method("Open", &Caller::Open)
            .Method("Close", &Caller::Close)
            .Method("Again", &Caller::Again);
        caller = Scene::Current().CreateObject("caller")->AddComponent<Caller>();
    }
    Caller* caller = nullptr;
};

using Calls = std::vector<std::string>;

// Frames are 1/60 s: a call 1 s away runs in frame 60.
TEST_F(DelayedCallsTest, CallsByNameRunWhenDue)
{
    struct Case
    {
        const char* name;
        void (*schedule)(Caller&);
        int frames;
        Calls expected;
    };
    const Case cases[] = {
        {"one call", [](Caller& c) { c.Invoke("Open", 1.0f); }, 70, {"Open@60"}},
        {"a zero delay runs in the next frame", [](Caller& c) { c.Invoke("Open", 0.0f); }, 3, {"Open@1"}},
        {"earliest first, ties in the order scheduled",
         [](Caller& c) {
             // Close was scheduled before the second Open and both are due at 0.5 s, so Close
             // comes first in frame 30; the 0.25 s call still overtakes both.
             c.Invoke("Close", 0.5f);
             c.Invoke("Open", 0.25f);
             c.Invoke("Open", 0.5f);
         },
         40, {"Open@15", "Close@30", "Open@30"}},
        {"cancel cancels every pending call of the name",
         [](Caller& c) {
             c.Invoke("Open", 0.5f);
             c.Invoke("Open", 1.0f);
             c.Invoke("Close", 0.75f);
             c.CancelInvoke("Open");
         },
         90, {"Close@45"}},
        {"cancel all", [](Caller& c) {
             c.Invoke("Open", 0.5f);
             c.InvokeRepeating("Close", 0.1f, 0.1f);
             c.CancelInvoke();
         },
         90, {}},
        {"repeating", [](Caller& c) { c.InvokeRepeating("Open", 0.5f, 0.25f); }, 61, {"Open@30", "Open@45", "Open@60"}},
        {"a call that schedules itself again", [](Caller& c) { c.Invoke("Again", 0.5f); }, 61, {"Again@30", "Again@60"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All cases share one component, so pending calls, notes and the frame count from the case
        // before must go first.
        caller->CancelInvoke();
        caller->calls.clear();
        Clock::Reset();
        c.schedule(*caller);
        // Each count runs past the last expected call. The repeating case takes 61 frames: calls
        // in 30, 45 and 60, with the next not due until 75.
        Step(c.frames);
        EXPECT_EQ(caller->calls, c.expected);
    }
}

TEST_F(DelayedCallsTest, PendingStateAndUnknownNames)
{
    caller->Invoke("Open", 1.0f);
    // The third argument names the lambda, so that IsInvoking can find it.
    caller->Invoke([this] { caller->calls.push_back("lambda"); }, 0.5f, "Tick");
    EXPECT_TRUE(caller->IsInvoking("Open"));
    EXPECT_TRUE(caller->IsInvoking("Tick"));
    EXPECT_FALSE(caller->IsInvoking("Close"));
    // 0.6 s passes the lambda's 0.5 s but not the 1 s of Open, which stays pending.
    StepSeconds(0.6f);
    EXPECT_FALSE(caller->IsInvoking("Tick"));
    EXPECT_EQ(caller->calls, (Calls{"lambda"}));

    engine::LogCapture log;
    caller->Invoke("NoSuchMethod", 0.0f);
    // The capture spans both the scheduling and this step, so it does not matter which of them
    // logs the unknown name.
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains("NoSuchMethod"));
}

TEST_F(DelayedCallsTest, CallsFollowGameTimeAndDieWithTheComponent)
{
    // Game time stops with the time scale; the call waits.
    Clock::SetTimeScale(0.0f);
    caller->Invoke("Open", 0.1f);
    Step(30);
    EXPECT_TRUE(caller->calls.empty());
    Clock::SetTimeScale(1.0f);
    // 0.1 s is 6 frames; the seventh leaves room for rounding in the summed time.
    Step(7);
    EXPECT_EQ(caller->calls.size(), 1u);

    // Disabled components keep their calls; destroyed ones lose them.
    caller->calls.clear();
    caller->SetEnabled(false);
    caller->Invoke("Open", 0.1f);
    Step(10);
    EXPECT_EQ(caller->calls.size(), 1u);
    caller->Invoke("Open", 0.1f);
    Scene::Current().Destroy(caller->GetObject());
    Step(10);
    // Asked of the scene, because caller must not be used once its object has been destroyed.
    EXPECT_EQ(Scene::Current().GetDelayedCalls().Count(), 0u);
}

} // namespace
