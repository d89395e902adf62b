#pragma once

#include "StereoEffect.h"

#include <vector>

namespace soundsynth
{

// Parallel damped combs into serial allpasses per side, the right side slightly longer for width.
class Reverb : public StereoEffect
{
public:
    // roomSize and damping in [0, 1]; larger rooms ring longer, more damping darkens the tail.
    Reverb(int sampleRate, float roomSize, float damping, float width = 1.0f);

    void Process(float inLeft, float inRight, float& outLeft, float& outRight) override;

private:
    struct Comb
    {
        std::vector<float> line;
        std::size_t index = 0;
        float store = 0.0f;
    };
    struct Allpass
    {
        std::vector<float> line;
        std::size_t index = 0;
    };

    float RunComb(Comb& comb, float input) const;
    static float RunAllpass(Allpass& allpass, float input);

    float feedback_;
    float damping_;
    float width_;
    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
};

}
