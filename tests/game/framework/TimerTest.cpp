/*
 * Advances a Timer by hand in fixed steps and checks on which advance its actions run. The fixture
 * turns growth of a counter into a list of advance numbers, so early, late and double firings all
 * show. Many tests change the timer set from inside an action, while the timer is walking it:
 * additions and removals then take effect after the walk, whereas clearing ends the walk itself.
 */
#include "framework/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Steps of 0.125 s are exact in binary, so the frame a timer fires on does not hang on rounding.
constexpr float kDt = 0.125f;

class TimerTest : public ::testing::Test
{
protected:
    // Advances until `advances` have run; returns the advance numbers (1-based) at which `fired`
    // grew.
    std::vector<int> Run(int advances, const int& fired)
    {
        std::vector<int> at;
        for (int i = 1; i <= advances; ++i)
        {
            const int before = fired;
            timer.Update(kDt);
            // One entry per firing, so two firings in the same advance list its number twice.
            for (int n = before; n < fired; ++n)
            {
                at.push_back(i);
            }
        }
        return at;
    }

    Timer timer;
    int fired = 0;
};

// The advance numbers in firesAt count from 1 at the start of the run.
struct FiringCase
{
    const char* name;
    float duration;
    int repeat;
    int advances;
    std::vector<int> firesAt;
};

class TimerFiring : public TimerTest, public ::testing::WithParamInterface<FiringCase>
{
};

// A timer fires on the advance after the one in which its time filled up.
const FiringCase kFiring[] = {
    {"HalfSecondOneShot", 0.5f, 1, 8, {5}},
    {"ZeroDurationFiresOnTheFirstAdvance", 0.0f, 1, 3, {1}},
    // The firing advance adds no time, so each period takes one advance more than its length.
    {"ThreePeriodsOfOneSecond", 1.0f, 3, 30, {9, 18, 27}},
};

// For 0.5 s, four steps of 0.125 s fill the time and the fifth advance fires. The runs go on past
// the last expected firing, so one firing too many would be caught.
TEST_P(TimerFiring, FiresOnTheExpectedAdvancesAndIsThenGone)
{
    const FiringCase& c = GetParam();
    timer.AddSchedule(c.duration, c.repeat, [this] { ++fired; });
    EXPECT_EQ(Run(c.advances, fired), c.firesAt);
    EXPECT_EQ(timer.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Timer, TimerFiring, ::testing::ValuesIn(kFiring),
                         [](const ::testing::TestParamInfo<FiringCase>& info) { return info.param.name; });

// generiteId draws on the same counter as AddTimer, so it follows 2 and 3 with 4.
TEST_F(TimerTest, IdsStartAtTwoAndGrow)
{
    EXPECT_EQ(timer.AddTimer(1.0f, [] {}), 2u);
    EXPECT_EQ(timer.AddTimer(1.0f, [] {}), 3u);
    EXPECT_EQ(timer.generiteId(), 4u);
}

TEST_F(TimerTest, UpdateReportsAnEmptySetOnlyWhenRemovalsEmptiedIt)
{
    EXPECT_TRUE(timer.Update(kDt)) << "no removals: true even with nothing in the set";
    timer.AddTimer(0.0f, [] {});
    EXPECT_FALSE(timer.Update(kDt));
    timer.AddTimer(0.0f, [] {});
    timer.AddTimer(5.0f, [] {});
    // The zero timer is removed but the one of 5 s remains, so the set was not emptied and the
    // result is true.
    EXPECT_TRUE(timer.Update(kDt));
    EXPECT_EQ(timer.count(), 1);
}

TEST_F(TimerTest, DisabledTimerKeepsItsTimeAndResumes)
{
    const auto id = timer.AddTimer(0.5f, [this] { ++fired; });
    timer.Update(kDt);
    timer.Update(kDt);
    timer.SetActive(id, false);
    // Twenty steps are 2.5 s, five times the period, and none of it may count.
    EXPECT_TRUE(Run(20, fired).empty());
    timer.SetActive(id, true);
    // 0.25 s were kept: two more steps fill the period, the third fires.
    EXPECT_EQ(Run(4, fired), std::vector<int>{3});
}

TEST_F(TimerTest, TimerAddedInsideAnActionStartsInTheNextAdvance)
{
    int inner = 0;
    timer.AddTimer(0.0f, [&] { timer.AddTimer(0.0f, [&] { ++inner; }); });
    timer.Update(kDt);
    EXPECT_EQ(inner, 0);
    // The outer timer is done and gone; the one counted is the inner timer, which joined after the
    // walk.
    EXPECT_EQ(timer.count(), 1);
    timer.Update(kDt);
    EXPECT_EQ(inner, 1);
}

TEST_F(TimerTest, RemovingALaterTimerFromAnActionLetsItStepOnceMore)
{
    std::uint32_t later = 0;
    timer.AddTimer(0.0f, [&] { timer.RemoveTimer(later); });
    // The action above reads this id through its reference, because it is known only now. Five
    // repeats are asked for, so a removal that failed would show as a second firing.
    later = timer.AddSchedule(0.0f, 5, [this] { ++fired; });
    timer.Update(kDt);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer.count(), 0);
    timer.Update(kDt);
    EXPECT_EQ(fired, 1);
}

// Addition and removal both fall within one walk, so the timer is dropped before it ever takes a
// step.
TEST_F(TimerTest, TimerRemovedInTheAdvanceThatAddedItNeverRuns)
{
    timer.AddTimer(0.0f, [&] {
        const auto id = timer.AddTimer(0.0f, [this] { ++fired; });
        timer.RemoveTimer(id);
    });
    Run(3, fired);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(timer.count(), 0);
}

TEST_F(TimerTest, RunningATimerAgainDoesNotStepItTwice)
{
    auto t = Timer::TimeData0::create(0.5f, [this] { ++fired; });
    const auto first = timer.Run(t);
    const auto second = timer.Run(t);
    EXPECT_NE(first, second);
    EXPECT_EQ(timer.count(), 1);
    // Stepped twice per advance, the 0.5 s would fill in two advances and fire on the third.
    // Firing on the fifth shows a single step each, and the first id no longer finds anything.
    EXPECT_EQ(Run(8, fired), std::vector<int>{5});
    EXPECT_EQ(timer.Find(first), nullptr);
}

TEST_F(TimerTest, RestartStartsAFinishedTimerOver)
{
    auto t = Timer::TimeData0::create(0.25f, [this] { ++fired; });
    timer.Run(t);
    Run(4, fired);
    ASSERT_EQ(fired, 1);
    // The test still holds the timer after it has left the set. Restart zeroes its used time and
    // puts it back: two steps fill 0.25 s, the third fires.
    timer.Restart(t);
    EXPECT_EQ(t->usedtime, 0.0f);
    EXPECT_EQ(Run(4, fired), std::vector<int>{3});
}

// Unlike a single removal from an action, which lets the later timer step once more, clearing
// keeps the second timer from running at all.
TEST_F(TimerTest, ClearAllFromAnActionStopsTheRestOfTheWalk)
{
    timer.AddTimer(0.0f, [&] { timer.ClearAll(); });
    timer.AddTimer(0.0f, [this] { ++fired; });
    timer.Update(kDt);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(timer.count(), 0);
}

TEST_F(TimerTest, DeleteOutsideAnAdvanceTakesTheTimerOutAtOnce)
{
    auto t = Timer::TimeData0::create(0.0f, [this] { ++fired; });
    timer.Run(t);
    timer.Delete(t);
    // No update was needed between the deletion and this count: outside a walk there is nothing to
    // defer.
    EXPECT_EQ(timer.count(), 0);
    timer.Update(kDt);
    EXPECT_EQ(fired, 0);
}
} // namespace
