#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundsynth
{

// Left and right gains of an equal-power pan position (-1 left, +1 right).
struct PanGains
{
    float left = 1.0f;
    float right = 1.0f;
};
PanGains Pan(float position);

// Float samples, one vector per channel. A circular buffer is a loop: writes past its end wrap to
// its start, so tails of notes near the end sound at the beginning and the loop has no seam.
class AudioBuffer
{
public:
    AudioBuffer(int sampleRate, int channels, double seconds, bool circular = false);

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return static_cast<int>(data_.size()); }
    std::int64_t Frames() const { return frames_; }
    bool Circular() const { return circular_; }
    double Seconds() const { return static_cast<double>(frames_) / sampleRate_; }
    std::int64_t FrameAt(double seconds) const;

    float* Channel(int channel) { return data_[channel].data(); }
    const float* Channel(int channel) const { return data_[channel].data(); }

    // Adds a mono value at a frame: panned on a stereo buffer, as it is on a mono one.
    // Frames outside the buffer wrap on a circular buffer and are dropped otherwise.
    void Add(std::int64_t frame, float value, PanGains gains = {})
    {
        if (circular_)
        {
            frame %= frames_;
            if (frame < 0)
            {
                frame += frames_;
            }
        }
        else if (frame < 0 || frame >= frames_)
        {
            return;
        }
        if (data_.size() == 1)
        {
            data_[0][frame] += value;
            return;
        }
        data_[0][frame] += value * gains.left;
        data_[1][frame] += value * gains.right;
    }

    // Adds another buffer of the same rate and channel count, scaled.
    void Mix(const AudioBuffer& other, float gain);
    void Scale(float gain);
    float Peak() const;
    // Cuts the end after the last sample louder than the threshold, keeping `keepSeconds` more.
    void TrimTail(float threshold, double keepSeconds);
    // Linear fade to silence over the last `seconds`.
    void FadeOut(double seconds);
    // Interleaved copy for the encoder.
    std::vector<float> Interleaved() const;

private:
    int sampleRate_;
    std::int64_t frames_;
    bool circular_;
    std::vector<std::vector<float>> data_;
};

}
