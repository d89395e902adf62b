/*
 * Steps the engine in fixed frames of 0.125 s and checks two things that run on its clock: timers
 * started through UTimer, and a number that counts up in a text. The timer tests count callbacks
 * in a local variable and read whether the component is still enabled. The count-up tests put a
 * recording text and a TweenNumber on one scene object, with the tween system installed before the
 * test and removed after it.
 */
#include "support/EngineFixture.h"

#include "engine/tween/Tweens.h"
#include "framework/ITextTarget.h"
#include "framework/SingletonRegistry.h"
#include "framework/TweenNumber.h"
#include "framework/UTimer.h"

#include <string>
#include <vector>

namespace
{
// Frames of 0.125 s: exact in binary, so the firing frame does not hang on rounding.
constexpr float kDt = 0.125f;

class UTimerTest : public SingletonFixture
{
};

TEST_F(UTimerTest, HalfSecondTimerFiresOnceOnTheFrameAfterItsTimeFilledUp)
{
    // This is also the first timer ever added, through a UTimer made on the spot: it must survive
    // the component's start.
    int fired = 0;
    UTimer::AddTimer(0.5f, [&] { ++fired; });
    std::vector<int> frames;
    // Four frames of 0.125 s fill the 0.5 s, so the callback is due on the fifth; running on to
    // eight would show a second firing.
    for (int frame = 1; frame <= 8; ++frame)
    {
        const int before = fired;
        Step(1, kDt);
        if (fired != before)
        {
            frames.push_back(frame);
        }
    }
    EXPECT_EQ(frames, std::vector<int>{5});
    EXPECT_EQ(UTimer::timer().count(), 0);
}

TEST_F(UTimerTest, SwitchesItselfOffWhenEmptyAndOnAgainWithTheNextTimer)
{
    int fired = 0;
    UTimer::AddTimer(0.0f, [&] { ++fired; });
    Step(2, kDt);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(UTimer::instance().Enabled());

    // Two repeats on top of the one shot above bring fired to 3.
    UTimer::AddTimerRepeat(0.0f, 2, [&] { ++fired; });
    EXPECT_TRUE(UTimer::instance().Enabled());
    Step(3, kDt);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(UTimer::instance().Enabled());
}

TEST_F(UTimerTest, EndlessRepeatRunsUntilRemoved)
{
    int fired = 0;
    const auto id = UTimer::AddTimerRepeat(0.0f, [&] { ++fired; });
    Step(10, kDt);
    EXPECT_EQ(fired, 10);
    UTimer::Remove(id);
    Step(3, kDt);
    EXPECT_EQ(fired, 10);
}

TEST_F(UTimerTest, RestartWakesTheComponent)
{
    int fired = 0;
    auto t = Timer::TimeData0::create(0.0f, [&] { ++fired; });
    UTimer::Run(t);
    Step(2, kDt);
    ASSERT_EQ(fired, 1);
    // The restart proves a wake-up only if the component is off beforehand, hence the assertion.
    ASSERT_FALSE(UTimer::instance().Enabled());
    UTimerExtension::Restart(t);
    Step(2, kDt);
    EXPECT_EQ(fired, 2);
}

// An interface text, as the count-up finds it on its own object.
struct FakeText : engine::Component, ITextTarget
{
    std::string text;
    // Filled by SetText alone; a test that writes text directly leaves no entry here.
    std::vector<std::string> shown;
    std::string GetText() const override { return text; }
    void SetText(const std::string& value) override
    {
        text = value;
        shown.push_back(value);
    }
};

class TweenNumberTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine::Tweens::Reset();
        // The id is kept because TearDown needs it to take the system out again.
        tweens_ = engine::Tweens::Install(engine::Scene::Current());
        engine::SceneObject* object = engine::Scene::Current().CreateObject("Gold");
        text = object->AddComponent<FakeText>();
        number = object->AddComponent<TweenNumber>();
    }
    void TearDown() override
    {
        engine::Scene::Current().RemoveSystem(tweens_);
        engine::Tweens::Reset();
        EngineFixture::TearDown();
    }

    int tweens_ = 0;
    FakeText* text = nullptr;
    TweenNumber* number = nullptr;
};

TEST_F(TweenNumberTest, CountsFromTheShownNumberAndIgnoresTheSameTargetAgain)
{
    text->text = "100";
    number->TweenTo(150, 1.0f, 0.0f);
    EXPECT_EQ(text->text, "100");
    Step(20, kDt);
    EXPECT_EQ(text->text, "150");
    EXPECT_GT(text->shown.size(), 3u) << "counts through the figures in between";
    for (const auto& figure : text->shown)
    {
        const int value = std::stoi(figure);
        EXPECT_GE(value, 100);
        EXPECT_LE(value, 150);
    }

    text->shown.clear();
    number->TweenTo(150, 1.0f, 0.0f);
    Step(10, kDt);
    EXPECT_TRUE(text->shown.empty());
}

TEST_F(TweenNumberTest, ShowsTheStartAtOnceAndWaitsForTheDelay)
{
    number->TweenTo(5, 9, 0.5f, 1.0f);
    EXPECT_EQ(text->text, "5");
    // Seven frames are 0.875 s, short of the 1 s delay; twenty more reach 3.375 s, well past the
    // end of the count at 1.5 s.
    Step(7, kDt);
    EXPECT_EQ(text->text, "5");
    Step(20, kDt);
    EXPECT_EQ(text->text, "9");
}

TEST_F(TweenNumberTest, TextThatIsNoIntegerCountsFromZero)
{
    // The leading 12 must not be taken as the start value.
    text->text = "12 gold";
    number->TweenTo(4, 0.25f, 0.0f);
    EXPECT_EQ(text->shown.front(), "0");
    Step(10, kDt);
    EXPECT_EQ(text->text, "4");
}

TEST_F(TweenNumberTest, ANewCountReplacesOneStillRunning)
{
    // A long delayed count, then a short one: the figure must end on the latest target.
    number->TweenTo(0, 500, 1.1f, 1.5f);
    Step(2, kDt);
    number->TweenTo(500, 1000, 0.6f, 0.0f);
    // These 5 s run past 2.6 s, when the first count (1.5 s delay plus 1.1 s) would have ended on
    // 500.
    Step(40, kDt);
    EXPECT_EQ(text->text, "1000");
    EXPECT_EQ(number->ToNumber(), 1000);
}
} // namespace
