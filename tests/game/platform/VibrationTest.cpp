/*
 * Follows vibration pulses from the slider panel and from the game's own calls to the plug-in that
 * performs them. The fixture makes CommonFunc open a Recorder, so the burst tests can compare
 * complete pulse lists after stepping simulated time. The last test installs DesktopHost instead
 * and reads the pulses from its list and from the log.
 */
#include "engine/core/Log.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "platform/DesktopHost.h"
#include "platform/InlandSdkTools.h"
#include "platform/TestVibrator.h"
#include "screens/GameVibrate.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Pulse = std::pair<std::int64_t, std::int32_t>;

class Recorder : public CommonFunc::VibratorPlugin
{
public:
    void StartShock(std::int64_t milliseconds, std::int32_t amplitude) override
    {
        pulses.emplace_back(milliseconds, amplitude);
    }
    std::vector<Pulse> pulses;
};

class VibrationTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        oldAssets_ = engine::AppFolders::Assets();
        engine::AppFolders::SetAssets(RINGSHOT_SOURCE_DIR "/assets");
        ASSERT_TRUE(engine::KeyValueStore::Open(":memory:"));
        // Keeps the requested names as well, so a test can tell how often the plug-in was opened.
        // The function captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        CommonFunc::SetPluginOpener([this](const std::string& name) {
            opened.push_back(name);
            return recorder;
        });
        CommonFunc::SetVibrateSetting(nullptr);
    }

    void TearDown() override
    {
        CommonFunc::SetPluginOpener(nullptr);
        engine::KeyValueStore::Close();
        InlandSdkTools::SetTransport(nullptr);
        EngineFixture::TearDown();
        engine::AppFolders::SetAssets(oldAssets_);
    }

    // The shipped panel with its sliders set as a developer drags them.
    TestVibrator* Panel(float milliseconds, float amplitude)
    {
        engine::SceneObject* object = engine::Templates::Instantiate("TestVibrator");
        auto* panel = object != nullptr ? object->GetComponent<TestVibrator>() : nullptr;
        if (panel != nullptr)
        {
            // The lower ends go to 0 before the values are set, so that small values such as 5 lie
            // within the range.
            panel->slider_milliseconds->minValue = 0.0f;
            panel->slider_amplitude->minValue = 0.0f;
            panel->slider_milliseconds->SetValue(milliseconds);
            panel->slider_amplitude->SetValue(amplitude);
        }
        // Gives the new panel one frame to run. A panel that could not be created comes back as
        // null, which callers must check.
        Step();
        return panel;
    }

    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::vector<std::string> opened;

private:
    std::string oldAssets_;
};

TEST_F(VibrationTest, TheBurstSendsTenPulsesOfTheWholeSliderValuesATenthOfASecondApart)
{
    // Fractions are cut off, not rounded: 67.9 and 13.5 are sent as 67 and 13, while the label
    // still shows 67.9.
    TestVibrator* panel = Panel(67.9f, 13.5f);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text_sider_milliseconds->GetText(), "67.9");
    panel->StartVibrator();
    EXPECT_EQ(recorder->pulses.size(), 1u) << "the first pulse waits for nothing";
    // Moving a slider mid-burst shows at once but leaves this burst's pulses alone.
    panel->slider_amplitude->SetValue(200.0f);
    EXPECT_EQ(panel->text_sider_amplitude->GetText(), "200");
    StepSeconds(0.45f);
    // Pulses are due at 0, 0.1, 0.2, 0.3 and 0.4 seconds, which makes five by 0.45.
    EXPECT_EQ(recorder->pulses.size(), 5u);
    StepSeconds(1.0f);
    EXPECT_EQ(recorder->pulses, std::vector<Pulse>(10, Pulse{67, 13}));
    // All ten pulses share a plug-in that was opened once.
    EXPECT_EQ(opened, std::vector<std::string>{"Main"});
}

TEST_F(VibrationTest, ARestartAbandonsTheRunningBurstForANewOneWithTheCurrentValues)
{
    TestVibrator* panel = Panel(40.0f, 5.0f);
    ASSERT_NE(panel, nullptr);
    panel->StartVibrator();
    StepSeconds(0.25f);
    // Pulses at 0, 0.1 and 0.2 seconds have gone out, so seven of the first burst are still due.
    ASSERT_EQ(recorder->pulses.size(), 3u);
    panel->slider_milliseconds->SetValue(120.0f);
    panel->StartVibrator();
    StepSeconds(2.0f);
    std::vector<Pulse> expected(3, Pulse{40, 5});
    // Those seven never come: 3 old pulses and 10 new ones make 13, and 2 seconds leave ample time
    // for a stray one to show.
    expected.insert(expected.end(), 10, Pulse{120, 5});
    EXPECT_EQ(recorder->pulses, expected);
}

TEST_F(VibrationTest, TheDesktopHostLogsEachPulseAndTheSwitchSilencesTheGamesPulses)
{
    TempFolder data;
    engine::AppFolders::SetData(data.Path());
    std::shared_ptr<DesktopHost> host = DesktopHost::Install("");
    engine::LogCapture log;
    CommonFunc::HandheldVibrate(0);
    GameVibrate::SetVibrateData(0);
    CommonFunc::HandheldVibrate(0);
    GameVibrate::SetVibrateData(1);
    CommonFunc::HandheldVibrate(0);
    TestVibrator::StartVibrator(300, 255);
    // Four pulses were asked for, and the one requested while the switch was 0 is dropped. The
    // direct call with 300 and 255 is therefore at index 2.
    ASSERT_EQ(host->Pulses().size(), 3u);
    EXPECT_EQ(host->Pulses()[0].milliseconds, 67);
    EXPECT_EQ(host->Pulses()[0].amplitude, 1);
    EXPECT_EQ(host->Pulses()[2].milliseconds, 300);
    EXPECT_EQ(host->Pulses()[2].amplitude, 255);
    EXPECT_TRUE(log.Contains("vibration pulse 67 ms at amplitude 1"));
}
} // namespace
