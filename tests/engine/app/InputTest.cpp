/*
 * Checks input from raw events up to what components see. Injected events wait in a queue until
 * Input::BeginFrame turns them into the state of one frame, so the tests alternate the two calls
 * and read the state after each. Script files add a layer on top: lines are parsed, sorted by
 * frame and injected when that frame comes. The last tests put an Application on the headless
 * backend to show that the same path works in the real loop and that pausing reaches components.
 */
#include "engine/app/Application.h"
#include "engine/app/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/time/Clock.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Input;
using engine::InputEvent;
using engine::ScriptedInput;
using engine::TouchPhase;

namespace
{
class InputTest : public EngineFixture
{
};

// The id tells fingers apart. Events with the same id form one touch, and the default of 0 suits
// the tests that use a single finger.
InputEvent Touch(InputEvent::Type type, float x, float y, int id = 0)
{
    InputEvent event;
    event.type = type;
    event.id = id;
    event.position = {x, y};
    return event;
}

TEST_F(InputTest, TouchPhasesFollowTheFrames)
{
    Input::Inject(Touch(InputEvent::Type::Down, 10, 20));
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Began);
    EXPECT_TRUE(Input::MouseDown());
    EXPECT_TRUE(Input::AnyTouchBegan());

    // With no new event the finger stays down and its phase changes from Began to Stationary, so
    // Began is seen for exactly one frame.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Stationary);
    Input::Inject(Touch(InputEvent::Type::Move, 15, 20));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Moved);
    // The delta is measured from the previous position: x goes from 10 to 15 while y stays at 20.
    EXPECT_EQ(Input::GetTouch(0)->deltaPosition, glm::vec2(5, 0));

    Input::Inject(Touch(InputEvent::Type::Up, 15, 20));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::MouseUp());
    // A lifted finger stays in the list for one frame as Ended, so it still counts as a touch but
    // no longer as held. The next BeginFrame removes it.
    EXPECT_FALSE(Input::AnyTouchHeld());
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, AQuickTapIsNeverLost)
{
    Input::Inject(Touch(InputEvent::Type::Down, 1, 1));
    // This release arrives before any frame has seen the press. It is held back until the
    // following frame, otherwise the game would never observe the touch beginning.
    Input::Inject(Touch(InputEvent::Type::Up, 1, 1));
    Input::Inject(Touch(InputEvent::Type::Down, 5, 5, 1)); // another finger is not held back
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1)->phase, TouchPhase::Began);
    Input::BeginFrame();
    EXPECT_TRUE(Input::MouseUp());
    // Finger 1 was not delayed by finger 0's held release, so it is already in its second frame.
    EXPECT_EQ(Input::GetTouch(1)->phase, TouchPhase::Stationary);
}

TEST_F(InputTest, KeysAndTextLastOneFrame)
{
    InputEvent back;
    back.type = InputEvent::Type::Key;
    back.key = "escape";
    Input::Inject(back);
    InputEvent text;
    text.type = InputEvent::Type::Text;
    text.text = "ab";
    Input::Inject(text);
    Input::BeginFrame();
    EXPECT_TRUE(Input::BackKeyPressed());
    EXPECT_EQ(Input::TextTyped(), "ab");
    Input::BeginFrame();
    EXPECT_FALSE(Input::BackKeyPressed());
    EXPECT_EQ(Input::TextTyped(), "");
}

TEST_F(InputTest, TheReferenceLayoutIsFittedIntoTheWindow)
{
    struct Case
    {
        int width, height;
        glm::vec2 reference, window;
    };
    // The 576 x 1024 layout is scaled by the smaller of the two window ratios and centred. A
    // window of 1000 x 1024 keeps scale 1 and leaves (1000 - 576) / 2 = 212 on each side. One of
    // 576 x 2048 leaves 512 above and below, so y = 512 becomes 1024.
    const Case cases[] = {
        {576, 1024, {100, 200}, {100, 200}},
        {432, 768, {576, 1024}, {432, 768}},
        {1000, 1024, {0, 0}, {212, 0}},    // wider: bars left and right
        {576, 2048, {288, 512}, {288, 1024}}, // taller: bars above and below
    };
    for (const Case& c : cases)
    {
        Input::SetWindowSize(c.width, c.height);
        const glm::vec2 window = Input::ReferenceToWindow(c.reference);
        EXPECT_NEAR(window.x, c.window.x, 1e-3f);
        EXPECT_NEAR(window.y, c.window.y, 1e-3f);
        const glm::vec2 back = Input::WindowToReference(window);
        EXPECT_NEAR(back.x, c.reference.x, 1e-3f);
        EXPECT_NEAR(back.y, c.reference.y, 1e-3f);
    }
    // The window size is static state, so the last case's size must not remain for later tests.
    Input::SetWindowSize(0, 0);
}

TEST_F(InputTest, ScriptLinesAreReadOrSkippedWithOneErrorEach)
{
    struct Case
    {
        const char* line;
        bool good;
    };
    // Comments and empty lines count as good. Frames have to be whole and not negative, and
    // coordinates have to be JSON numbers, so the quoted "1" is refused.
    const Case cases[] = {
        {R"({"frame": 3, "type": "down", "x": 100, "y": 200})", true},
        {R"({"frame": 4, "type": "move", "x": 101.5, "y": 200})", true},
        {R"({"frame": 5, "type": "up", "x": 101, "y": 200, "id": 2})", true},
        {R"({"frame": 6, "type": "key", "key": "back"})", true},
        {R"(# a comment)", true},
        {R"()", true},
        {R"({"frame": 3, "type": "down", "x": 100})", false},
        {R"({"frame": -1, "type": "down", "x": 1, "y": 1})", false},
        {R"({"frame": 1.5, "type": "down", "x": 1, "y": 1})", false},
        {R"({"type": "down", "x": 1, "y": 1})", false},
        {R"({"frame": 1, "type": "tap", "x": 1, "y": 1})", false},
        {R"({"frame": 1, "type": "key"})", false},
        {R"({"frame": 1, "type": "down", "x": "1", "y": 1})", false},
        {R"([1, 2, 3])", false},
        {R"({"frame": 1, "type": "down",)", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        ScriptedInput script;
        engine::LogCapture log;
        script.Parse(c.line, "script");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.good ? 0 : 1);
        EXPECT_EQ(script.ErrorCount(), c.good ? 0 : 1);
        if (!c.good)
        {
            // The message starts with the name given to Parse and the number of the line, counted
            // from 1.
            EXPECT_TRUE(log.Contains("script:1:")) << log.Text();
            EXPECT_TRUE(script.Entries().empty());
        }
    }
}

TEST_F(InputTest, ScriptsInjectAtTheirFrames)
{
    ScriptedInput script;
    // The lines are out of order on purpose: the frame 2 release comes before the frame 1 press
    // and must still be injected after it.
    script.Parse("{\"frame\":2,\"type\":\"up\",\"x\":5,\"y\":6}\n"
                 "{\"frame\":1,\"type\":\"down\",\"x\":5,\"y\":6}\n"
                 "{\"frame\":2,\"type\":\"key\",\"key\":\"escape\"}\n",
                 "script");
    ASSERT_EQ(script.Entries().size(), 3u);
    EXPECT_EQ(script.Entries()[0].frame, 1u); // sorted by frame
    script.InjectFrame(1);
    Input::BeginFrame();
    EXPECT_TRUE(Input::MouseDown());
    EXPECT_EQ(Input::MousePosition(), glm::vec2(5, 6));
    script.InjectFrame(2);
    Input::BeginFrame();
    EXPECT_TRUE(Input::MouseUp());
    EXPECT_TRUE(Input::BackKeyPressed());
    EXPECT_TRUE(script.Finished());
}

// Sees what the game sees each frame.
class Watcher : public engine::Component
{
public:
    std::vector<std::string>* seen = nullptr; // outlives the component
    void Update() override
    {
        if (Input::MouseDown())
        {
            seen->push_back("down@" + std::to_string(engine::Clock::FrameCount()));
        }
        if (Input::BackKeyPressed())
        {
            seen->push_back("back@" + std::to_string(engine::Clock::FrameCount()));
        }
    }
    void OnAppPause(bool paused) override { seen->push_back(paused ? "pause" : "resume"); }
};

// The list is attached after the component is created, which is early enough because Update and
// OnAppPause run only later. The list must outlive the watcher.
Watcher* MakeWatcher(std::vector<std::string>& seen)
{
    Watcher* watcher = engine::Scene::Current().CreateObject("watcher")->AddComponent<Watcher>();
    watcher->seen = &seen;
    return watcher;
}

TEST_F(InputTest, TheHeadlessLoopRunsItsFramesWithTheScript)
{
    TempFolder folder;
    const std::string script = folder / "input.jsonl";
    // The broken line sits between two good ones, which shows that the run goes on and that later
    // entries still arrive.
    ASSERT_TRUE(engine::Files::WriteAllText(script, "{\"frame\":3,\"type\":\"down\",\"x\":1,\"y\":1}\n"
                                                    "not json\n"
                                                    "{\"frame\":10,\"type\":\"key\",\"key\":\"escape\"}\n"));
    engine::AppOptions options;
    options.headless = true;
    // Two frames more than the last scripted entry needs, so a key press that lasted too long
    // would be seen again at frame 11.
    options.frames = 12;
    options.inputFile = script;
    engine::LogCapture log;
    engine::Application application(options, std::make_unique<engine::HeadlessBackend>());
    std::vector<std::string> seen;
    application.SetStartCallback([&] { MakeWatcher(seen); });
    EXPECT_EQ(application.Run(), 0);
    EXPECT_EQ(application.FramesRun(), 12u);
    EXPECT_EQ(engine::Clock::FrameCount(), 12u);
    // Headless time does not follow the wall clock: each frame adds 1/60 s, so 12 frames always
    // give 0.2 s.
    EXPECT_NEAR(engine::Clock::Time(), 12.0 / 60.0, 1e-5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1); // the line that is not JSON
    // Script frame numbers and Clock::FrameCount agree: an entry for frame 3 is visible to Update
    // while the count is 3.
    EXPECT_EQ(seen, (std::vector<std::string>{"down@3", "back@10"}));
    EXPECT_EQ(engine::Scene::Current().ObjectCount(), 0u); // the run clears its scene
}

TEST_F(InputTest, PauseAndResumeReachTheComponents)
{
    engine::AppOptions options;
    options.headless = true;
    engine::Application application(options, std::make_unique<engine::HeadlessBackend>());
    std::vector<std::string> seen;
    // Run is never called here, so the watcher is put into the current scene directly, not through
    // a start callback.
    MakeWatcher(seen);
    application.SetPaused(true);
    application.SetPaused(true); // once per change
    application.SetPaused(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume"}));
}

} // namespace
