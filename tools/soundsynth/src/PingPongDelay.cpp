/*
 * A stereo echo on two equally long ring buffers that share one index. Each call reads the oldest
 * sample of both sides, low-passes it, feeds it to the opposite side and returns the delayed
 * values without any dry signal.
 */
#include "PingPongDelay.h"

#include <algorithm>
#include <cmath>

namespace soundsynth
{

// right_ takes its size from left_, so left_ must stay declared first.
PingPongDelay::PingPongDelay(int sampleRate, double seconds, float feedback, float damping)
    : left_(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * sampleRate))), 0.0f),
      right_(left_.size(), 0.0f),
      feedback_(feedback),
      damping_(damping)
{
}

void PingPongDelay::Process(float inLeft, float inRight, float& outLeft, float& outRight)
{
    const float delayedLeft = left_[index_];
    const float delayedRight = right_[index_];
    lowLeft_ += (1.0f - damping_) * (delayedLeft - lowLeft_);
    lowRight_ += (1.0f - damping_) * (delayedRight - lowRight_);
    // The input enters on the left only; the feedback crosses sides, which makes the ping-pong.
    left_[index_] = 0.5f * (inLeft + inRight) + lowRight_ * feedback_;
    right_[index_] = lowLeft_ * feedback_;
    index_ = (index_ + 1) % left_.size();
    outLeft = delayedLeft;
    outRight = delayedRight;
}

}
