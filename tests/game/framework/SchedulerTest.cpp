/*
 * Drives the scheduler by hand: the clock is advanced, Update() is called once, and the names
 * recorded by the callbacks are compared. Behaviour that can be written as time steps and expected
 * runs sits in a table that one parameterized test plays through; counts, equality of callbacks
 * and the shared instance have tests of their own. The clock is global, so it is reset around each
 * test. The cases also pin the visiting order: frame and time entries run from the latest added to
 * the earliest, updators in the order they were added.
 */
#include "engine/time/Clock.h"
#include "framework/Scheduler.h"
#include "framework/SingletonRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
using Callback = Scheduler::OnScheduler;

// Something with a method to schedule, so that freshly made callbacks compare equal.
struct Probe
{
    std::vector<std::string>* ran = nullptr;
    std::string name;
    // Optional extra step, run after the name has been recorded. Cases use it to add or remove
    // entries while the scheduler is in the middle of its walk.
    std::function<void()> also;
    void Run()
    {
        ran->push_back(name);
        if (also)
        {
            also();
        }
    }
};

// Must stay where it is once a probe has been made: the probes point at ran, and the callbacks
// point at the probes.
struct World
{
    Scheduler scheduler;
    std::vector<std::string> ran;
    // A map keeps its elements in place when others are added, so addresses handed to the
    // scheduler remain valid.
    std::map<std::string, Probe> probes;

    Probe& probe(const std::string& name)
    {
        Probe& p = probes[name];
        p.ran = &ran;
        p.name = name;
        return p;
    }
    // Each call builds a new callback, yet two for the same name compare equal because method and
    // target are the same. That lets a case remove an entry without keeping the callback it was
    // added with.
    Callback cb(const std::string& name) { return Callback::Of<&Probe::Run>(&probe(name)); }
};

struct SchedulerCase
{
    // Also becomes part of the test's name, so it has to be unique and made of characters
    // googletest accepts.
    const char* name;
    std::function<void(World&)> setup;
    // Game seconds before each advance.
    std::vector<float> steps;
    // What ran in each advance, in order.
    std::vector<std::vector<std::string>> expected;
};

using Runs = std::vector<std::vector<std::string>>;

// The cases pass 0.125, which a float holds exactly, so the sums have no rounding error: a timer
// of 1 s is due on advance 8 precisely.
std::vector<float> Steps(int count, float dt)
{
    return std::vector<float>(static_cast<std::size_t>(count), dt);
}

// The stalled repeating timer shows how due times move. After a step of 3.5 s the entry due at 1
// runs once and is next due at 2. The advances to 3.625 and 3.75 run it for 2 and 3, nothing is
// due at 3.875, and 4.0 runs it again. A stall is thus made up by one run per advance and not by
// several at once.
const SchedulerCase kCases[] = {
    {"OneShotFrameRunsOnceOnTheNextAdvance", [](World& w) { w.scheduler.AddFrame(1, false, w.cb("a")); },
     Steps(3, 0.125f), Runs{{"a"}, {}, {}}},
    {"FrameZeroAndOneBothRunNextLaterAddedFirst",
     [](World& w) {
         // Counts of 0 and 1 both mean the next advance. Entries are visited from the back, so b
         // runs before a.
         w.scheduler.AddFrame(0, false, w.cb("a"));
         w.scheduler.AddFrame(1, false, w.cb("b"));
     },
     Steps(2, 0.125f), Runs{{"b", "a"}, {}}},
    {"LoopingFrameThreeRunsEveryThirdAdvance", [](World& w) { w.scheduler.AddFrame(3, true, w.cb("a")); },
     Steps(7, 0.125f), Runs{{}, {}, {"a"}, {}, {}, {"a"}, {}}},
    {"LoopingFrameZeroRunsEveryAdvance", [](World& w) { w.scheduler.AddFrame(0, true, w.cb("a")); },
     Steps(3, 0.125f), Runs{{"a"}, {"a"}, {"a"}}},
    {"OneShotTimerWaitsForItsDueTime", [](World& w) { w.scheduler.AddTimer(1.0f, false, w.cb("a")); },
     Steps(10, 0.125f), Runs{{}, {}, {}, {}, {}, {}, {}, {"a"}, {}, {}}},
    {"RepeatingTimerCatchesUpOncePerAdvanceAfterAStall",
     [](World& w) { w.scheduler.AddTimer(1.0f, true, w.cb("a")); }, {3.5f, 0.125f, 0.125f, 0.125f, 0.125f},
     Runs{{"a"}, {"a"}, {"a"}, {}, {"a"}}},
    {"EntryAddedDuringAWalkWaitsForTheNextAdvance",
     [](World& w) {
         // The new entry is already due, yet it has to wait: what a frame callback adds is not
         // part of the walk in progress.
         w.probe("a").also = [&w] { w.scheduler.AddFrame(0, false, w.cb("b")); };
         w.scheduler.AddFrame(1, false, w.cb("a"));
     },
     Steps(3, 0.125f), Runs{{"a"}, {"b"}, {}}},
    {"TimerAddedDuringAWalkWaitsForTheNextAdvance",
     [](World& w) {
         w.probe("a").also = [&w] { w.scheduler.AddTimer(0.0f, false, w.cb("b")); };
         w.scheduler.AddTimer(0.0f, false, w.cb("a"));
     },
     Steps(3, 0.125f), Runs{{"a"}, {"b"}, {}}},
    {"UpdatorAddedInsideAnUpdatorRunsInTheSameAdvance",
     [](World& w) {
         w.probe("a").also = [&w] {
             // Limits the adding to the first advance. By the second one the count is 2, so b is
             // not added again.
             if (w.scheduler.UpdatorCount() == 1)
             {
                 w.scheduler.AddUpdator(w.cb("b"));
             }
         };
         w.scheduler.AddUpdator(w.cb("a"));
     },
     Steps(2, 0.125f), Runs{{"a", "b"}, {"a", "b"}}},
    // The banner cycle: a callback takes its own entry out and schedules its successor.
    {"TimerReplacingItselfFromItsCallback",
     [](World& w) {
         // Show is due at 0.25 s, on advance 2. It removes its repeating entry and adds hide 0.5 s
         // later, which falls at 0.75 s, on advance 6.
         w.probe("show").also = [&w] {
             w.scheduler.RemoveTimer(w.cb("show"));
             w.scheduler.AddTimer(0.5f, false, w.cb("hide"));
         };
         w.scheduler.AddTimer(0.25f, true, w.cb("show"));
     },
     Steps(8, 0.125f), Runs{{}, {"show"}, {}, {}, {}, {"hide"}, {}, {}}},
    // Removing other entries from inside a walk must neither shift the walk nor skip the rest.
    {"FrameCallbackRemovingAnEntryNotYetVisited",
     [](World& w) {
         // Walking from the back, c runs first and removes a before its turn. Then b still runs,
         // and a never does.
         w.probe("c").also = [&w] { w.scheduler.RemoveFrame(w.cb("a")); };
         w.scheduler.AddFrame(1, false, w.cb("a"));
         w.scheduler.AddFrame(1, false, w.cb("b"));
         w.scheduler.AddFrame(1, false, w.cb("c"));
     },
     Steps(2, 0.125f), Runs{{"c", "b"}, {}}},
    {"LoopingFrameCallbackRemovingItself",
     [](World& w) {
         // Entry a was added last and so runs first. Taking itself out must not cost b its turn in
         // the same advance.
         w.probe("a").also = [&w] { w.scheduler.RemoveFrame(w.cb("a")); };
         w.scheduler.AddFrame(0, true, w.cb("b"));
         w.scheduler.AddFrame(0, true, w.cb("a"));
     },
     Steps(3, 0.125f), Runs{{"a", "b"}, {"b"}, {"b"}}},
    {"TimeCallbackRemovingSeveralOthers",
     [](World& w) {
         // The walk shrinks by two entries while c, the first one visited, is running. Neither a
         // nor b gets a turn.
         w.probe("c").also = [&w] {
             w.scheduler.RemoveTimer(w.cb("a"));
             w.scheduler.RemoveTimer(w.cb("b"));
         };
         w.scheduler.AddTimer(0.0f, true, w.cb("a"));
         w.scheduler.AddTimer(0.0f, true, w.cb("b"));
         w.scheduler.AddTimer(0.0f, true, w.cb("c"));
     },
     Steps(2, 0.125f), Runs{{"c"}, {"c"}}},
    {"UpdatorRemovingItselfDoesNotSkipTheNext",
     [](World& w) {
         // Updators are walked forwards, where removing the current one could make the walk step
         // over its neighbour; b has to run all the same.
         w.probe("a").also = [&w] { w.scheduler.RemoveUpdator(w.cb("a")); };
         w.scheduler.AddUpdator(w.cb("a"));
         w.scheduler.AddUpdator(w.cb("b"));
     },
     Steps(2, 0.125f), Runs{{"a", "b"}, {"b"}}},
};

class SchedulerCases : public ::testing::TestWithParam<SchedulerCase>
{
protected:
    void SetUp() override { engine::Clock::Reset(); }
    void TearDown() override
    {
        engine::Clock::Reset();
        SingletonRegistry::ResetAll();
    }
};

TEST_P(SchedulerCases, RunsWhatIsDueInOrder)
{
    const SchedulerCase& c = GetParam();
    World world;
    c.setup(world);
    // Stops the test when a table row is uneven, since the loop would otherwise index past the end
    // of expected.
    ASSERT_EQ(c.steps.size(), c.expected.size());
    for (std::size_t i = 0; i < c.steps.size(); ++i)
    {
        // The clock has to move before Update(), which decides from the current time what is due.
        engine::Clock::Advance(c.steps[i]);
        // Each comparison covers one advance alone, so earlier runs are dropped first.
        world.ran.clear();
        world.scheduler.Update();
        EXPECT_EQ(world.ran, c.expected[i]) << "advance " << (i + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Scheduler, SchedulerCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SchedulerCase>& info) { return info.param.name; });

class SchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::Clock::Reset(); }
    void TearDown() override
    {
        engine::Clock::Reset();
        SingletonRegistry::ResetAll();
    }
    World w;
};

// Adding a timer that is already present changes nothing. Interval, repeat flag and callback
// together decide what counts as the same, so changing either of the first two gives a further
// entry.
TEST_F(SchedulerTest, SameTimerTwiceLeavesOneEntryButAnotherIntervalAddsOne)
{
    w.scheduler.AddTimer(2.0f, false, w.cb("a"));
    w.scheduler.AddTimer(2.0f, false, w.cb("a"));
    EXPECT_EQ(w.scheduler.TimerCount(), 1u);
    EXPECT_TRUE(w.scheduler.IsAddTimer(2.0f, false, w.cb("a")));
    EXPECT_FALSE(w.scheduler.IsAddTimer(2.0f, true, w.cb("a")));

    w.scheduler.AddTimer(3.0f, false, w.cb("a"));
    EXPECT_EQ(w.scheduler.TimerCount(), 2u);
    w.scheduler.AddTimer(2.0f, true, w.cb("a"));
    EXPECT_EQ(w.scheduler.TimerCount(), 3u);
}

// Removal looks at the callback only and takes the earliest added match, here the 1 s entry. At
// 1.5 s that entry would have run, so an empty record shows it is gone; the other runs at 2 s.
TEST_F(SchedulerTest, RemoveTimerWithAFreshCallbackRemovesOnlyTheFirstEqualEntry)
{
    w.scheduler.AddTimer(1.0f, false, w.cb("a"));
    w.scheduler.AddTimer(2.0f, false, w.cb("a"));
    EXPECT_TRUE(w.scheduler.RemoveTimer(w.cb("a")));
    EXPECT_EQ(w.scheduler.TimerCount(), 1u);

    // The one left is the 2 s entry.
    engine::Clock::Advance(1.5f);
    w.scheduler.Update();
    EXPECT_TRUE(w.ran.empty());
    engine::Clock::Advance(0.5f);
    w.scheduler.Update();
    EXPECT_EQ(w.ran, std::vector<std::string>{"a"});
}

// A wrapped lambda has no method and target to compare, so only copies of one callback are equal,
// even when the lambda bodies are alike. Two empty callbacks are not equal to each other either.
TEST_F(SchedulerTest, CallbacksOfPlainFunctionsEqualOnlyTheirCopies)
{
    int runs = 0;
    Callback first([&] { ++runs; });
    Callback same = first;
    Callback other([&] { ++runs; });
    EXPECT_TRUE(first == same);
    EXPECT_FALSE(first == other);
    EXPECT_FALSE(Callback() == Callback());

    w.scheduler.AddFrame(5, false, first);
    EXPECT_FALSE(w.scheduler.RemoveFrame(other));
    EXPECT_TRUE(w.scheduler.RemoveFrame(same));
    EXPECT_FALSE(w.scheduler.RemoveTimer(Callback()));
}

TEST_F(SchedulerTest, CallbacksOfDifferentMethodsOrTargetsDiffer)
{
    // The bodies are empty because only identity is compared: the same method on the same object
    // is equal, and a change of either is not.
    struct Target
    {
        void A() {}
        void B() {}
    } one, two;
    EXPECT_TRUE((Callback::Of<&Target::A>(&one) == Callback::Of<&Target::A>(&one)));
    EXPECT_FALSE((Callback::Of<&Target::A>(&one) == Callback::Of<&Target::B>(&one)));
    EXPECT_FALSE((Callback::Of<&Target::A>(&one) == Callback::Of<&Target::A>(&two)));
}

TEST_F(SchedulerTest, TwentyFiveSecondTimerFiresAtTheFirstAdvanceThatReachesIt)
{
    w.scheduler.AddTimer(25.0f, false, w.cb("banner"));
    int advances = 0;
    // The upper limit ends the loop if the timer never fires. Steps of 0.5 s reach 25 s on advance
    // 50.
    while (w.ran.empty() && advances < 100)
    {
        engine::Clock::Advance(0.5f);
        w.scheduler.Update();
        ++advances;
    }
    EXPECT_EQ(advances, 50);
    // A timer that does not repeat leaves the list after it has run.
    EXPECT_EQ(w.scheduler.TimerCount(), 0u);
}

TEST_F(SchedulerTest, InstanceIsOneObjectUntilReset)
{
    Scheduler* first = &Scheduler::Instance();
    EXPECT_EQ(first, &Scheduler::Instance());
    Scheduler::Instance().AddFrame(1, false, w.cb("a"));
    SingletonRegistry::ResetAll();
    // The frame entry was never advanced, so only the reset can have removed it.
    EXPECT_EQ(Scheduler::Instance().FrameCount(), 0u);
}
} // namespace
