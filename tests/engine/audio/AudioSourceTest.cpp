#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "support/LoopbackAudio.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using engine::AudioClip;
using engine::AudioSource;
using loopback::Render;
using loopback::Tone;

class AudioSourceTest : public loopback::Fixture
{
};

TEST_F(AudioSourceTest, PlayRendersTheClipAndEndsWithIt)
{
    AudioSource source;
    source.SetClip(Tone(440, 0.2f));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    auto first = Render(0.1f);
    EXPECT_GT(first.Rms(0), 0.05);
    EXPECT_NEAR(first.Frequency(), 440, 10);
    Render(0.15f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_LT(Render(0.05f).Rms(0), 1e-4);
}

TEST_F(AudioSourceTest, PlayCutsWhatTheMainVoicePlayed)
{
    AudioSource source;
    source.SetClip(Tone(300, 1.0f));
    source.Play();
    Render(0.05f);
    source.SetClip(Tone(1200, 1.0f));
    source.Play();
    auto after = Render(0.2f);
    EXPECT_EQ(source.PlayingVoices(), 1);
    EXPECT_NEAR(after.Frequency(), 1200, 20);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainVoice)
{
    auto clip = Tone(500, 0.5f, 0.2f);
    AudioSource single;
    single.PlayOneShot(clip);
    double one = Render(0.1f).Rms(0);
    single.Stop();

    AudioSource source;
    source.SetClip(Tone(500, 0.5f, 0.2f));
    source.Play();
    source.PlayOneShot(clip);
    source.PlayOneShot(clip);
    EXPECT_EQ(source.PlayingVoices(), 3);
    EXPECT_TRUE(source.IsPlaying());
    // Three copies in phase sum to three times the level of one.
    EXPECT_NEAR(Render(0.1f).Rms(0) / one, 3.0, 0.05);

    source.Stop();
    EXPECT_EQ(source.PlayingVoices(), 0);
    EXPECT_LT(Render(0.05f).Rms(0), 1e-4);
}

TEST_F(AudioSourceTest, AFullVoicePoolTakesTheOldestOneShot)
{
    AudioSource source;
    // The oldest voice would end first on its own; the others play on for longer.
    source.PlayOneShot(Tone(400, 1.0f));
    for (int i = 1; i < AudioSource::kOneShotVoices; ++i)
    {
        Render(0.01f);
        source.PlayOneShot(Tone(400, 2.0f));
    }
    EXPECT_EQ(source.PlayingVoices(), AudioSource::kOneShotVoices);
    source.PlayOneShot(Tone(400, 0.02f));
    EXPECT_EQ(source.PlayingVoices(), AudioSource::kOneShotVoices);
    // The short one has ended: it was played, not dropped.
    Render(0.5f);
    EXPECT_EQ(source.PlayingVoices(), AudioSource::kOneShotVoices - 1);
    // Past the end of the oldest clip: it was the one taken, so no other voice is missing.
    Render(0.7f);
    EXPECT_EQ(source.PlayingVoices(), AudioSource::kOneShotVoices - 1);
}

TEST_F(AudioSourceTest, PanMovesTheSoundBetweenTheSides)
{
    struct PanCase
    {
        float pan;
        int louder; // 0 left, 1 right, -1 neither
    };
    const PanCase cases[] = {{-0.8f, 0}, {0.8f, 1}, {-1.0f, 0}, {1.0f, 1}, {0.0f, -1}};
    for (const PanCase& c : cases)
    {
        AudioSource source;
        source.SetPan(c.pan);
        source.PlayOneShot(Tone(500, 0.2f));
        auto rendered = Render(0.1f);
        double left = rendered.Rms(0);
        double right = rendered.Rms(1);
        if (c.louder < 0)
        {
            EXPECT_NEAR(left / right, 1.0, 0.01) << c.pan;
        }
        else
        {
            double ratio = c.louder == 0 ? left / right : right / left;
            EXPECT_GT(ratio, 2.0) << c.pan;
        }
        source.Stop();
    }
}

TEST_F(AudioSourceTest, PitchChangesTheFrequencyEvenWhilePlaying)
{
    AudioSource source;
    source.SetPitch(1.5f);
    source.SetClip(Tone(500, 2.0f));
    source.Play();
    EXPECT_NEAR(Render(0.2f).Frequency(), 750, 15);
    source.SetPitch(0.5f);
    Render(0.01f);
    EXPECT_NEAR(Render(0.2f).Frequency(), 250, 10);
}

TEST_F(AudioSourceTest, VolumeScalesEveryVoiceAtOnce)
{
    AudioSource source;
    source.PlayOneShot(Tone(500, 1.0f));
    double full = Render(0.1f).Rms(0);
    source.SetVolume(0.25f);
    Render(0.01f);
    EXPECT_NEAR(Render(0.1f).Rms(0) / full, 0.25, 0.01);
    source.SetVolume(0.0f);
    Render(0.01f);
    EXPECT_LT(Render(0.1f).Rms(0), 1e-4);
}

TEST_F(AudioSourceTest, SettingsOutsideTheirRangesAreClamped)
{
    AudioSource source;
    source.SetVolume(3.0f);
    EXPECT_EQ(source.Volume(), 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_EQ(source.Volume(), 0.0f);
    source.SetPan(-7.0f);
    EXPECT_EQ(source.Pan(), -1.0f);
    source.SetPitch(0.0f);
    EXPECT_GT(source.Pitch(), 0.0f);
    source.SetPitch(std::nanf(""));
    EXPECT_EQ(source.Pitch(), 1.0f);
}

TEST_F(AudioSourceTest, ALoopingClipPlaysOnUntilTheLoopIsSwitchedOff)
{
    AudioSource source;
    source.SetClip(Tone(500, 0.05f));
    source.SetLoop(true);
    source.Play();
    Render(0.3f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(Render(0.05f).Rms(0), 0.05);
    source.SetLoop(false);
    Render(0.1f);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayingNoClipStopsTheMainVoiceAndPlaysNothing)
{
    AudioSource source;
    source.SetClip(Tone(500, 1.0f));
    source.Play();
    source.SetClip(nullptr);
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_EQ(source.PlayingVoices(), 0);
}

TEST_F(AudioSourceTest, SourcesAndClipsOutliveADeviceChange)
{
    AudioSource source;
    auto clip = Tone(500, 1.0f);
    source.SetClip(clip);
    source.Play();
    engine::AudioDevice::Close();
    EXPECT_FALSE(source.IsPlaying());
    ASSERT_TRUE(engine::AudioDevice::OpenLoopback(loopback::kRate));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(Render(0.1f).Frequency(), 500, 10);
}

// A clip read from a file lets go of its samples once the device has them; they come back from the
// file when asked for, and the clip still plays under a device opened later.
TEST_F(AudioSourceTest, AFileClipGivesItsSamplesAgainAndPlaysAfterADeviceChange)
{
    TempFolder temp;
    const std::string path = temp / "tone.wav";
    engine::PcmSound written{1, loopback::kRate, {}};
    for (int i = 0; i < loopback::kRate / 2; ++i)
    {
        written.samples.push_back(static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265358979 * 600.0 * i / loopback::kRate)));
    }
    ASSERT_TRUE(engine::Files::WriteAllText(path, engine::AudioDecoder::EncodeWav(written)));
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip);
    ASSERT_NE(clip->BufferHandle(), 0u);
    EXPECT_EQ(clip->FrameCount(), written.samples.size());
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);

    engine::AudioDevice::Close();
    ASSERT_TRUE(engine::AudioDevice::OpenLoopback(loopback::kRate));
    AudioSource source;
    source.SetClip(clip);
    source.Play();
    EXPECT_NEAR(Render(0.1f).Frequency(), 600, 10);
    EXPECT_EQ(clip->Sound().samples, written.samples);
}

TEST(AudioNullDevice, WithoutADeviceEverythingIsAcceptedAndNothingPlays)
{
    engine::LogCapture log;
    EXPECT_FALSE(engine::AudioDevice::Open("no such sound device"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_FALSE(engine::AudioDevice::IsOpen());

    AudioSource source;
    auto clip = Tone(500, 0.5f);
    source.SetClip(clip);
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.SetPan(-0.8f);
    source.Play();
    source.PlayOneShot(clip);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlayingVoices(), 0);
    EXPECT_EQ(clip->BufferHandle(), 0u);
    EXPECT_TRUE(engine::AudioDevice::Render(100).empty());
    source.Stop();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(AudioClipCache, OnePathDecodesOnceWhileTheClipIsHeld)
{
    TempFolder temp;
    std::string path = temp / "beep.wav";
    engine::PcmSound sound{1, 8000, std::vector<std::int16_t>(800, 1000)};
    ASSERT_TRUE(engine::Files::WriteAllText(path, engine::AudioDecoder::EncodeWav(sound)));

    int before = AudioClip::DecodeCount();
    auto first = AudioClip::Load(path);
    auto second = AudioClip::Load(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(AudioClip::DecodeCount(), before + 1);
    EXPECT_FLOAT_EQ(first->Length(), 0.1f);

    first.reset();
    second.reset();
    EXPECT_TRUE(AudioClip::Load(path));
    EXPECT_EQ(AudioClip::DecodeCount(), before + 2);
}

TEST(AudioClipCache, MissingAndUndecodableFilesGiveNothingAndAnErrorLine)
{
    TempFolder temp;
    engine::Files::WriteAllText(temp / "junk.ogg", "OggS but nothing else");
    for (const std::string& path : {temp / "missing.ogg", temp / "junk.ogg"})
    {
        engine::LogCapture log;
        EXPECT_FALSE(AudioClip::Load(path)) << path;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << path;
    }
}
} // namespace
