#pragma once

namespace soundsynth
{

class AudioBuffer;

// A stateful effect that turns one input frame into one wet output frame.
class StereoEffect
{
public:
    virtual ~StereoEffect() = default;
    virtual void Process(float inLeft, float inRight, float& outLeft, float& outRight) = 0;

    // Adds the effect of `source` into `target` (same length) at `wet`. On a loop the effect runs
    // over the loop once before the pass that is kept, so the tail at the end feeds the start.
    void Send(const AudioBuffer& source, AudioBuffer& target, float wet);
    // Replaces `buffer` by dry * buffer + wet * effect(buffer).
    void Apply(AudioBuffer& buffer, float dry, float wet);
};

}
