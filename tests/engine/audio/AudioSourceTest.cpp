#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "support/LoopbackAudio.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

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

// Streamed clips: the short tone fixture streams once the threshold is below its 0.25 s.
class StreamedClipTest : public loopback::Fixture
{
protected:
    void SetUp() override
    {
        loopback::Fixture::SetUp();
        threshold_ = AudioClip::StreamThreshold();
        AudioClip::SetStreamThreshold(0.1f);
        clip_ = AudioClip::Load(std::string(RINGSHOT_SOURCE_DIR) + "/tests/engine/audio/fixtures/tone440.ogg");
        ASSERT_TRUE(clip_);
        std::string error;
        decoded_ = engine::AudioDecoder::Decode(*engine::Files::ReadAllText(clip_->Name()), error).value().samples;
        ASSERT_EQ(decoded_.size(), 12000u);
    }
    void TearDown() override
    {
        clip_.reset();
        AudioClip::SetStreamThreshold(threshold_);
        loopback::Fixture::TearDown();
    }

    // How far the left channel strays from the decoded samples laid end to end `loops` times (then
    // silence), over the rendered frames, scaled by the gain of the first loud sample.
    double Stray(const loopback::Rendered& rendered, std::size_t from, int loops) const
    {
        std::size_t probe = 200;
        while (std::abs(decoded_[probe]) < 2000)
        {
            ++probe;
        }
        const double gain = rendered.At(probe, 0) / (decoded_[probe] / 32768.0);
        double worst = 0.0;
        for (std::size_t i = from; i < rendered.Frames(); ++i)
        {
            const bool sounding = loops < 0 || i < decoded_.size() * static_cast<std::size_t>(loops);
            const double expected = sounding ? gain * decoded_[i % decoded_.size()] / 32768.0 : 0.0;
            worst = std::max(worst, std::abs(rendered.At(i, 0) - expected));
        }
        return worst;
    }

    float threshold_ = 0.0f;
    std::shared_ptr<AudioClip> clip_;
    std::vector<std::int16_t> decoded_;
};

// Each case plays the clip from its start; the stream's buffers are longer than the clip, so a loop
// wraps inside a buffer and a gap or a repeated piece at the seam shows as a stray sample.
TEST_F(StreamedClipTest, AStreamedClipPlaysItsSamplesOnceOrLoopedWithoutASeam)
{
    EXPECT_TRUE(clip_->Streamed());
    EXPECT_EQ(clip_->BufferHandle(), 0u);
    EXPECT_EQ(clip_->FrameCount(), 12000u);
    struct Case
    {
        bool loop;
        float seconds;
        int loops; // -1 endless
        bool playingAfter;
    };
    const Case cases[] = {{false, 0.6f, 1, false}, {true, 2.0f, -1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.loop ? "looped" : "once");
        AudioSource source;
        source.SetClip(clip_);
        source.SetLoop(c.loop);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        const loopback::Rendered rendered = Render(c.seconds);
        // The first frames ramp up to the source's gain.
        EXPECT_LT(Stray(rendered, 256, c.loops), 2e-3);
        EXPECT_EQ(source.IsPlaying(), c.playingAfter);
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_LT(Render(0.05f).Rms(0), 1e-4);
    }
}

TEST_F(StreamedClipTest, ALoopSwitchedOffEndsTheStreamAtTheClipsEnd)
{
    AudioSource source;
    source.SetClip(clip_);
    source.SetLoop(true);
    source.Play();
    Render(0.6f);
    source.SetLoop(false);
    // What was decoded ahead still plays; then the voice ends and stays silent.
    Render(2.0f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlayingVoices(), 0);
    EXPECT_LT(Render(0.1f).Rms(0), 1e-4);
    // Playing again starts the stream afresh.
    source.Play();
    EXPECT_NEAR(Render(0.2f).Frequency(), 440, 10);
}

// A loop that stalls longer than the queued buffers (a long scene load) runs dry; the next refill
// starts it again instead of leaving the music off.
TEST_F(StreamedClipTest, AStreamThatRanDryPlaysOnAtTheNextRefill)
{
    AudioSource source;
    source.SetClip(clip_);
    source.SetLoop(true);
    source.SetVolume(0.8f);
    source.Play();
    engine::AudioDevice::SetRefill(nullptr);
    Render(3.0f);
    EXPECT_LT(Render(0.1f).Rms(0), 1e-4);
    EXPECT_TRUE(source.IsPlaying());
    engine::AudioDevice::SetRefill(&AudioSource::RefillStreams);
    Render(0.05f);
    auto after = Render(0.2f);
    EXPECT_GT(after.Rms(0), 0.05);
    EXPECT_NEAR(after.Frequency(), 440, 10);
}

// One-shots of a streamed clip each decode on their own, and a device change leaves them replayable.
TEST_F(StreamedClipTest, OneShotsOfAStreamedClipOverlapAndOutliveADeviceChange)
{
    AudioSource single;
    single.PlayOneShot(clip_);
    const double one = Render(0.1f).Rms(0);
    single.Stop();

    AudioSource source;
    source.PlayOneShot(clip_);
    source.PlayOneShot(clip_);
    EXPECT_EQ(source.PlayingVoices(), 2);
    EXPECT_NEAR(Render(0.1f).Rms(0) / one, 2.0, 0.05);

    engine::AudioDevice::Close();
    EXPECT_EQ(source.PlayingVoices(), 0);
    ASSERT_TRUE(engine::AudioDevice::OpenLoopback(loopback::kRate));
    source.SetClip(clip_);
    source.Play();
    EXPECT_NEAR(Render(0.2f).Frequency(), 440, 10);
    EXPECT_EQ(clip_->Sound().samples, decoded_);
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
