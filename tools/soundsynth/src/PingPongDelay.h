#pragma once

#include "StereoEffect.h"

#include <vector>

namespace soundsynth
{

// Echoes that alternate between the sides, each repeat a little darker than the last.
class PingPongDelay : public StereoEffect
{
public:
    PingPongDelay(int sampleRate, double seconds, float feedback, float damping = 0.3f);

    void Process(float inLeft, float inRight, float& outLeft, float& outRight) override;

private:
    std::vector<float> left_;
    std::vector<float> right_;
    std::size_t index_ = 0;
    float feedback_;
    float damping_;
    float lowLeft_ = 0.0f;
    float lowRight_ = 0.0f;
};

}
