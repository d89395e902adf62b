#include "Mastering.h"

#include "AudioBuffer.h"
#include "StereoEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundsynth
{

namespace
{

// First-order high-pass at a few hertz.
class DcBlocker : public StereoEffect
{
public:
    explicit DcBlocker(int sampleRate) : pole_(static_cast<float>(1.0 - 2.0 * std::numbers::pi * 15.0 / sampleRate)) {}

    void Process(float inLeft, float inRight, float& outLeft, float& outRight) override
    {
        outLeft = Step(inLeft, lastInLeft_, lastOutLeft_);
        outRight = Step(inRight, lastInRight_, lastOutRight_);
    }

private:
    float Step(float in, float& lastIn, float& lastOut) const
    {
        lastOut = in - lastIn + pole_ * lastOut;
        lastIn = in;
        return lastOut;
    }

    float pole_;
    float lastInLeft_ = 0.0f, lastOutLeft_ = 0.0f, lastInRight_ = 0.0f, lastOutRight_ = 0.0f;
};

// -60 dB below the peak counts as silence at the end of a one-shot.
constexpr float kTailThreshold = 1e-3f;

}

void Finish(AudioBuffer& buffer, float targetPeak)
{
    DcBlocker blocker(buffer.SampleRate());
    blocker.Apply(buffer, 0.0f, 1.0f);
    if (!buffer.Circular())
    {
        buffer.TrimTail(buffer.Peak() * kTailThreshold, 0.03);
        // A tail still ringing when the sound's time is up fades out instead of stopping dead.
        buffer.FadeOut(std::min(0.25, buffer.Seconds() * 0.2));
    }
    const float peak = buffer.Peak();
    if (peak > 0.0f)
    {
        buffer.Scale(targetPeak / peak);
    }
}

}
