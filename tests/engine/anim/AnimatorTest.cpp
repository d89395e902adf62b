/*
 * Plays small JSON clips through an Animator and checks which events fire, in what order, and what
 * values the tracks write. Clips name methods as text, so a recorder component is registered under
 * those names and writes each call into a list that the fixture empties with every new test. Most
 * tests move time by hand with Advance, which makes step sizes exact. The template test uses whole
 * engine frames instead, because it checks the order of passes inside a frame. Loading tests write
 * clips to a temporary assets folder and put the default folder back at the end.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{
using engine::AnimationClip;
using engine::Animator;
using engine::SceneObject;

// Shared by every recorder, including the one the template test creates from JSON, which has no
// other way to be given a list. It points at the fixture's calls from SetUp until the end of
// TearDown, and recorder methods that log must not run outside that span because they dereference
// it unchecked.
std::vector<std::string>* gCalls = nullptr;

// Receives animation events and float tracks by name.
class EventRecorder : public engine::Component
{
public:
    void Ping() { gCalls->push_back("Ping"); }
    void Mark(const std::string& text) { gCalls->push_back("Mark " + text); }
    void Count(int n) { gCalls->push_back("Count " + std::to_string(n)); }
    void SetAmount(float v) { amount = v; }
    // Runs from inside Advance when an event names it, so the animator changes state while it is
    // still working through the old state's events.
    void SwitchToOther() { GetComponent<Animator>()->Play("other"); }
    float amount = -1.0f;
};

// The strings here are what clip JSON refers to in "method" and "setter". Renaming one without
// changing the clips turns its events into unknown-method warnings.
void RegisterRecorder()
{
    engine::TypeRegistry::Register<EventRecorder>("EventRecorder")
        .Method("Ping", &EventRecorder::Ping)
        .Method("Mark", &EventRecorder::Mark)
        .Method("Count", &EventRecorder::Count)
        .Method("SetAmount", &EventRecorder::SetAmount)
        .Method("SwitchToOther", &EventRecorder::SwitchToOther);
}

// Uses EXPECT because a function that returns a value cannot contain ASSERT. A clip that fails to
// parse is therefore reported here but still handed on as null.
std::shared_ptr<AnimationClip> Clip(const char* json, const std::string& name = "test")
{
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(json), name);
    EXPECT_NE(clip, nullptr);
    return clip;
}

// Events at the start, twice at one time (file order counts), in the middle and on the last frame.
constexpr const char* kEventClip = R"({
    "length": 2.0,
    "events": [ {"time": 1.0, "method": "Count", "arg": 3},
                {"time": 0.5, "method": "Mark", "arg": "a"},
                {"time": 0.0, "method": "Ping"},
                {"time": 0.5, "method": "Mark", "arg": "b"},
                {"time": 2.0, "method": "Mark", "arg": "end"} ] })";

// The clip lists its events at 1.0, 0.5, 0.0, 0.5 and 2.0. Sorting by time gives this order, and
// the sort has to be stable so that "a" stays before "b" at 0.5.
const std::vector<std::string> kEventOrder = {"Ping", "Mark a", "Mark b", "Count 3", "Mark end"};

class AnimatorTest : public EngineFixture
{
protected:
    // The base fixture goes first because the scene is used below. Tweens and the clip cache are
    // static state, so they are cleared here to keep an earlier test's tweens or cached clips from
    // leaking in.
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine::Tweens::Reset();
        AnimationClip::ClearCache();
        RegisterRecorder();
        gCalls = &calls;
        object = engine::Scene::Current().CreateObject("animated");
        recorder = object->AddComponent<EventRecorder>();
        animator = object->AddComponent<Animator>();
    }
    // gCalls is cleared last, so a recorder still alive during the base teardown has a valid list
    // to write to.
    void TearDown() override
    {
        EngineFixture::TearDown();
        engine::Tweens::Reset();
        gCalls = nullptr;
    }

    std::vector<std::string> calls;
    SceneObject* object = nullptr;
    EventRecorder* recorder = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EventsFireOnceInTimeOrderWhateverTheFrameSteps)
{
    // Each plan reaches the clip's end at 2.0 in a different way. The first jumps past it in one
    // step, the second lands exactly on event times, and the third includes zero steps, which must
    // not repeat an event, and ends exactly on 2.0. The fourth goes on advancing after the clip is
    // over, which must add nothing.
    const std::vector<std::vector<float>> stepPlans = {
        {2.5f}, {0.25f, 0.25f, 1.0f, 0.5f, 0.5f}, {0.0f, 0.5f, 0.0f, 1.5f}, {10.0f, 10.0f},
    };
    animator->AddState("run", Clip(kEventClip));
    for (const std::vector<float>& steps : stepPlans)
    {
        calls.clear();
        animator->Play("run");
        for (float dt : steps)
        {
            animator->Advance(dt);
        }
        EXPECT_EQ(calls, kEventOrder) << "first step " << steps.front();
        EXPECT_FALSE(animator->IsPlaying());
    }
    calls.clear();
    animator->Play("run");
    // 200 frames of 1/60 s are about 3.3 s, well past the clip's 2 s, with event times that mostly
    // fall between frames.
    for (int frame = 0; frame < 200; ++frame)
    {
        animator->Advance(1.0f / 60.0f);
    }
    EXPECT_EQ(calls, kEventOrder);
}

TEST_F(AnimatorTest, LoopingClipFiresEveryPassOnceAcrossABigStep)
{
    animator->AddState("spin",
                       Clip(R"({"length": 1.0, "events": [{"time": 0, "method": "Ping"}, {"time": 0.5, "method": "Mark", "arg": "half"}]})"),
                       true);
    animator->Play("spin");
    // One step of 3.25 s covers three full passes, each giving "Ping" and "half", and 0.25 s of a
    // fourth, which has only reached its "Ping" at 0. The next 0.25 s brings the time to exactly
    // 0.5 and fires "half", and Time() reports the position within the pass, not the total of 3.5.
    animator->Advance(3.25f);
    std::vector<std::string> expected;
    for (int pass = 0; pass < 3; ++pass)
    {
        expected.push_back("Ping");
        expected.push_back("Mark half");
    }
    expected.push_back("Ping");
    EXPECT_EQ(calls, expected);
    animator->Advance(0.25f);
    expected.push_back("Mark half");
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_NEAR(animator->Time(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownMethodLogsAndTheOtherEventsStillFire)
{
    animator->AddState("run", Clip(R"({"length": 1, "events": [{"time": 0.1, "method": "NoSuchMethod"},
                                                                {"time": 0.2, "method": "Ping"}]})"));
    engine::LogCapture log;
    animator->Play("run");
    animator->Advance(1.0f);
    EXPECT_EQ(calls, std::vector<std::string>({"Ping"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NoSuchMethod"));
}

TEST_F(AnimatorTest, EventThatPlaysAnotherStateEndsTheOldPass)
{
    // The switch happens at 0.2 within a step of 1.0. The old state's "late" event at 0.4 is
    // dropped, and the remaining 0.8 s is not spent on the new state: its event at time 0 waits
    // for the next Advance.
    animator->AddState("first", Clip(R"({"length": 1, "events": [{"time": 0.2, "method": "SwitchToOther"},
                                                                  {"time": 0.4, "method": "Mark", "arg": "late"}]})"));
    animator->AddState("other", Clip(R"({"length": 1, "events": [{"time": 0, "method": "Mark", "arg": "other"}]})"));
    animator->Play("first");
    animator->Advance(1.0f);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(animator->IsPlaying("other"));
    animator->Advance(0.1f);
    EXPECT_EQ(calls, std::vector<std::string>({"Mark other"}));
}

TEST_F(AnimatorTest, TracksSetChildPropertiesWithTheirInterpolation)
{
    // The inner call makes Glass under the animated object and the outer one makes Core under
    // Glass, which matches the track path "Glass/Core". Paths start below the animator's object,
    // and an empty path means that object itself.
    SceneObject* child = engine::Scene::Current().CreateObject("Core", engine::Scene::Current().CreateObject("Glass", object));
    SceneObject* flash = engine::Scene::Current().CreateObject("Flash", object);
    // Starting inactive shows that a track can find a switched-off child and turn it on.
    flash->SetActive(false);
    // The interpolation belongs to the key that begins a segment. Position runs linearly from 0 to
    // 1 s, then its "step" key holds x at 2 until the key at 2 s sets 4.
    animator->AddState("show", Clip(R"({"length": 2, "tracks": [
        {"path": "Glass/Core", "property": "position",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 0, 0], "interp": "step"}, {"time": 2, "value": [4, 4, 0]}]},
        {"path": "Glass/Core", "property": "scale",
         "keys": [{"time": 0, "value": [1, 1, 1], "interp": "smooth"}, {"time": 1, "value": [3, 3, 3], "interp": "smooth"},
                  {"time": 2, "value": [1, 1, 1]}]},
        {"path": "Glass/Core", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 90]}]},
        {"path": "Flash", "property": "active",
         "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}, {"time": 1.5, "value": false}]},
        {"path": "", "property": "float", "setter": "SetAmount", "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 1}]}
    ]})"));
    struct Sample
    {
        float time;
        glm::vec3 position;
        // A negative value means the scale is not compared at this time, which leaves only the
        // moments that fall on a key.
        float scale;
        float angle;
        bool flashOn;
        float amount;
    };
    // At 0.25 s the linear tracks give x = 2 * 0.25 = 0.5, an angle of 90 * 0.25 / 2 = 11.25 and
    // an amount of 0.25 / 2 = 0.125. A boolean key takes effect at its own time, so the flash is
    // on at 0.5 and off at 1.5.
    const Sample samples[] = {
        {0.25f, {0.5f, 0, 0}, -1.0f, 11.25f, false, 0.125f},
        {0.5f, {1, 0, 0}, -1.0f, 22.5f, true, 0.25f},
        {1.0f, {2, 0, 0}, 3.0f, 45.0f, true, 0.5f},
        {1.5f, {2, 0, 0}, -1.0f, 67.5f, false, 0.75f},
        {2.0f, {4, 4, 0}, 1.0f, 90.0f, false, 1.0f},
    };
    animator->Play("show");
    float played = 0.0f;
    float largest = 0.0f;
    for (const Sample& s : samples)
    {
        // Adding 0.05 repeatedly gathers rounding error. The small margin prevents an extra step
        // when the sum ends just below the sample time.
        while (played < s.time - 1e-4f)
        {
            animator->Advance(0.05f);
            played += 0.05f;
            // Taken on every step, since an overshoot would show between the sampled times, near
            // the peak key at 1 s.
            largest = std::max(largest, child->GetTransform().LocalScale().x);
        }
        const glm::vec3 position = child->GetTransform().LocalPosition();
        EXPECT_NEAR(position.x, s.position.x, 1e-3f) << "at " << s.time;
        EXPECT_NEAR(position.y, s.position.y, 1e-3f) << "at " << s.time;
        if (s.scale > 0.0f)
        {
            EXPECT_NEAR(child->GetTransform().LocalScale().x, s.scale, 1e-3f) << "at " << s.time;
        }
        EXPECT_NEAR(child->GetTransform().LocalEulerAngles().z, s.angle, 1e-2f) << "at " << s.time;
        EXPECT_EQ(flash->ActiveSelf(), s.flashOn) << "at " << s.time;
        EXPECT_NEAR(recorder->amount, s.amount, 1e-3f) << "at " << s.time;
    }
    // Smooth keys pass through their values without overshooting a peak key.
    EXPECT_NEAR(largest, 3.0f, 1e-3f);
    EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(AnimatorTest, BrokenClipPartsAreLoggedAndSkipped)
{
    engine::LogCapture log;
    auto clip = Clip(R"({"length": 1, "tracks": [
        {"path": "a", "property": "colour", "keys": []},
        {"path": "a", "property": "float", "keys": [{"time": 0, "value": 1}]},
        {"path": "a", "property": "position", "keys": [{"time": 0, "value": [1, 2]}, {"time": -1, "value": [0, 0, 0]},
                                                       {"time": 0.5, "value": [1, 1, 1], "interp": "bouncy"},
                                                       {"time": 0.5, "value": [1, 1, 1]}]}],
        "events": [{"time": 0.5}, {"method": "Ping"}, {"time": 3, "method": "Ping", "arg": [1]}]})");
    ASSERT_EQ(clip->Tracks().size(), 1u);
    EXPECT_EQ(clip->Tracks()[0].keys.size(), 1u);
    // An event with an unusable argument is kept and fires without one, while an event lacking a
    // time or a method is dropped.
    ASSERT_EQ(clip->Events().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(clip->Events()[0].argument));
    // The late event stretches the clip rather than being lost.
    EXPECT_FLOAT_EQ(clip->Length(), 3.0f);
    // The count is one error per broken part: two tracks, three of the four position keys, and
    // three events, the last of which loses only its argument.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 8);
    EXPECT_EQ(AnimationClip::FromJson(nlohmann::json::array(), "list"), nullptr);
}

TEST_F(AnimatorTest, ClipsLoadFromAssetsOnceAndMissingOnesLogOnce)
{
    TempFolder assets;
    engine::AppFolders::SetAssets(assets.Path());
    ASSERT_TRUE(engine::Files::WriteAllText(assets / "Anim/open.json", kEventClip));
    auto first = AnimationClip::Load("Anim/open");
    ASSERT_NE(first, nullptr);
    // Comparing the pointers proves that the second load returned the cached clip, not an equal
    // copy.
    EXPECT_EQ(AnimationClip::Load("Anim/open"), first);
    EXPECT_FLOAT_EQ(first->Length(), 2.0f);
    engine::LogCapture log;
    EXPECT_EQ(AnimationClip::Load("Anim/missing"), nullptr);
    // The failure is remembered as well: the repeated load returns null again without logging a
    // second error.
    EXPECT_EQ(AnimationClip::Load("Anim/missing"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    engine::AppFolders::SetAssets(engine::AppFolders::DefaultAssets());
}

TEST_F(AnimatorTest, TemplateStatesPlayTheDefaultOnEnableAfterTheFramesTweens)
{
    TempFolder assets;
    engine::AppFolders::SetAssets(assets.Path());
    ASSERT_TRUE(engine::Files::WriteAllText(assets / "Anim/grid_idle.json", R"({"length": 1,
        "events": [{"time": 0, "method": "Mark", "arg": "idle"}]})"));
    // The template names its components as text, so the engine's own types, Animator among them,
    // have to be registered before it is instantiated.
    engine::RegisterEngineTypes();
    SceneObject* grid = engine::Templates::InstantiateJson(nlohmann::json::parse(R"({
        "name": "grid", "active": false,
        "components": [ {"type": "EventRecorder"},
                        {"type": "Animator", "fields": {"defaultState": "idle",
                            "states": [{"name": "idle", "clip": "Anim/grid_idle", "loop": true}]}} ]})"),
                                                           nullptr, "grid");
    ASSERT_NE(grid, nullptr);
    // The default state must not start while the object is inactive, however many frames pass.
    Step(5);
    EXPECT_TRUE(calls.empty());
    // A tween made now runs in this frame's tween pass, which comes before the animators' pass.
    engine::Tween::To<float>([] { return 0.0f; }, [&](float) { calls.push_back("tween"); }, 1.0f, 0.0f);
    // Activation is what starts the default state. Its event at time 0 fires in the next frame's
    // animator pass, not inside SetActive.
    grid->SetActive(true);
    Step();
    EXPECT_EQ(calls, std::vector<std::string>({"tween", "Mark idle"}));
    Step(60);
    // The third call is the looping clip's event firing again as its second pass begins. The tween
    // has added nothing since its single call.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_TRUE(grid->GetComponent<Animator>()->IsPlaying("idle"));
    engine::AppFolders::SetAssets(engine::AppFolders::DefaultAssets());
}

TEST_F(AnimatorTest, UnknownStateLeavesThePlayingOneAlone)
{
    animator->AddState("run", Clip(kEventClip));
    animator->Play("run");
    engine::LogCapture log;
    animator->Play("fly");
    EXPECT_TRUE(animator->IsPlaying("run"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "fly"));
}
} // namespace
