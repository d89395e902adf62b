/*
 * Runs a stereo effect over a whole buffer and adds the wet result to another. Mono input feeds
 * both sides, and mono output receives their average. The effect's state is not reset here, so a
 * second call continues with the tail of the first.
 */
#include "StereoEffect.h"

#include "AudioBuffer.h"

#include <vector>

namespace soundsynth
{

void StereoEffect::Send(const AudioBuffer& source, AudioBuffer& target, float wet)
{
    const bool stereoIn = source.Channels() == 2;
    const bool stereoOut = target.Channels() == 2;
    const float* inL = source.Channel(0);
    const float* inR = source.Channel(stereoIn ? 1 : 0);
    float* outL = target.Channel(0);
    float* outR = target.Channel(stereoOut ? 1 : 0);
    const std::int64_t frames = source.Frames();
    float l = 0.0f;
    float r = 0.0f;
    if (source.Circular())
    {
        for (std::int64_t i = 0; i < frames; ++i)
        {
            Process(inL[i], inR[i], l, r);
        }
    }
    for (std::int64_t i = 0; i < frames && i < target.Frames(); ++i)
    {
        Process(inL[i], inR[i], l, r);
        if (stereoOut)
        {
            outL[i] += wet * l;
            outR[i] += wet * r;
        }
        else
        {
            outL[i] += wet * 0.5f * (l + r);
        }
    }
}

void StereoEffect::Apply(AudioBuffer& buffer, float dry, float wet)
{
    // Send must read the unscaled signal while it adds to the buffer, hence the copy.
    AudioBuffer source = buffer;
    buffer.Scale(dry);
    Send(source, buffer, wet);
}

}
