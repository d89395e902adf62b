#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Sound tests run on the loopback device, which renders what plays into memory, sample-exact.
namespace loopback
{
constexpr int kRate = 48000;

// A mono sine clip.
inline std::shared_ptr<engine::AudioClip> Tone(float hertz, float seconds, float amplitude = 0.5f,
                                               std::string name = "tone")
{
    engine::PcmSound sound;
    sound.channels = 1;
    sound.sampleRate = kRate;
    auto frames = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < frames; ++i)
    {
        double phase = 2.0 * std::numbers::pi * hertz * static_cast<double>(i) / kRate;
        sound.samples.push_back(static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase))));
    }
    return engine::AudioClip::FromSound(std::move(sound), std::move(name));
}

// Rendered stereo frames and measurements over them.
struct Rendered
{
    std::vector<float> samples;

    std::size_t Frames() const { return samples.size() / 2; }
    float At(std::size_t frame, int channel) const { return samples[frame * 2 + static_cast<std::size_t>(channel)]; }

    double Rms(int channel) const
    {
        if (Frames() == 0)
        {
            return 0.0;
        }
        double sum = 0.0;
        for (std::size_t i = 0; i < Frames(); ++i)
        {
            sum += static_cast<double>(At(i, channel)) * At(i, channel);
        }
        return std::sqrt(sum / static_cast<double>(Frames()));
    }

    // The tone's frequency from the rate of sign changes of the louder channel.
    double Frequency() const
    {
        int channel = Rms(0) >= Rms(1) ? 0 : 1;
        int crossings = 0;
        for (std::size_t i = 1; i < Frames(); ++i)
        {
            if ((At(i - 1, channel) < 0.0f) != (At(i, channel) < 0.0f))
            {
                ++crossings;
            }
        }
        return crossings / 2.0 / (static_cast<double>(Frames()) / kRate);
    }
};

inline Rendered Render(float seconds)
{
    return Rendered{engine::AudioDevice::Render(static_cast<int>(seconds * kRate))};
}

// Opens the loopback device for each test and closes it afterwards.
class Fixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(engine::AudioDevice::OpenLoopback(kRate)); }
    void TearDown() override { engine::AudioDevice::Close(); }
};
} // namespace loopback
