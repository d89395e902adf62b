/*
 * Keeps sound samples in one float vector per channel, changes them in place and hands out an
 * interleaved copy. The loops rely on frames_ matching each vector's length, which the constructor
 * sets up and TrimTail restores. FadeOut works back from the current end, so a trim belongs before
 * it.
 */
#include "AudioBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundsynth
{

PanGains Pan(float position)
{
    // The angle runs from 0 to pi/2: hard left gives gains of about 1.414 and 0, the centre 1 and
    // 1.
    const double angle = (std::clamp(position, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    // Scaled so that the centre keeps unit gain on both sides.
    return {static_cast<float>(std::cos(angle) * std::numbers::sqrt2),
            static_cast<float>(std::sin(angle) * std::numbers::sqrt2)};
}

// At least one frame is kept, so the modulo in Add has no zero divisor; channels are held to one
// or two, the layouts Add handles.
AudioBuffer::AudioBuffer(int sampleRate, int channels, double seconds, bool circular)
    : sampleRate_(sampleRate),
      frames_(std::max<std::int64_t>(1, std::llround(seconds * sampleRate))),
      circular_(circular),
      data_(static_cast<std::size_t>(std::clamp(channels, 1, 2)), std::vector<float>(frames_, 0.0f))
{
}

std::int64_t AudioBuffer::FrameAt(double seconds) const
{
    return std::llround(seconds * sampleRate_);
}

void AudioBuffer::Mix(const AudioBuffer& other, float gain)
{
    // A longer buffer's tail is dropped, not wrapped, even when this one is circular.
    const std::int64_t count = std::min(frames_, other.frames_);
    for (std::size_t c = 0; c < data_.size() && c < other.data_.size(); ++c)
    {
        for (std::int64_t i = 0; i < count; ++i)
        {
            data_[c][i] += other.data_[c][i] * gain;
        }
    }
}

void AudioBuffer::Scale(float gain)
{
    for (auto& channel : data_)
    {
        for (float& sample : channel)
        {
            sample *= gain;
        }
    }
}

float AudioBuffer::Peak() const
{
    float peak = 0.0f;
    for (const auto& channel : data_)
    {
        for (float sample : channel)
        {
            peak = std::max(peak, std::fabs(sample));
        }
    }
    return peak;
}

void AudioBuffer::TrimTail(float threshold, double keepSeconds)
{
    std::int64_t last = 0;
    for (const auto& channel : data_)
    {
        // Each later channel scans only past the last loud frame found so far, so the longest one
        // sets the common length. In silence last stays 0 and one frame plus the extra is kept.
        for (std::int64_t i = frames_ - 1; i > last; --i)
        {
            if (std::fabs(channel[i]) > threshold)
            {
                last = i;
                break;
            }
        }
    }
    frames_ = std::min(frames_, last + 1 + FrameAt(keepSeconds));
    for (auto& channel : data_)
    {
        channel.resize(frames_);
    }
}

void AudioBuffer::FadeOut(double seconds)
{
    const std::int64_t length = std::min(frames_, std::max<std::int64_t>(1, FrameAt(seconds)));
    for (auto& channel : data_)
    {
        for (std::int64_t i = 0; i < length; ++i)
        {
            // Here i counts back from the end: over four frames the gains are 0.75, 0.5, 0.25 and
            // 0.
            channel[frames_ - 1 - i] *= static_cast<float>(i) / length;
        }
    }
}

std::vector<float> AudioBuffer::Interleaved() const
{
    std::vector<float> out(static_cast<std::size_t>(frames_) * data_.size());
    for (std::int64_t i = 0; i < frames_; ++i)
    {
        for (std::size_t c = 0; c < data_.size(); ++c)
        {
            out[i * data_.size() + c] = data_[c][i];
        }
    }
    return out;
}

}
