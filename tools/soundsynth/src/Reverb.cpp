/*
 * A reverb that sums the input to mono and sends it through a separate filter bank for each side.
 * Within a bank the comb outputs are added up, and the sum then passes through the allpasses one
 * after another. The two sides meet again only in the final width mix, and the output is purely
 * wet.
 */
#include "Reverb.h"

#include <cmath>

namespace soundsynth
{

namespace
{
// Delay lengths in samples at 44.1 kHz: mutually prime-ish, so the echoes do not line up.
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassLengths[] = {556, 441, 341, 225};
// Added to the right side's lengths: its first comb has 1139 samples against 1116 on the left.
constexpr int kStereoSpread = 23;
constexpr float kInputGain = 0.015f;
}

// For roomSize from 0 to 1 the feedback runs from 0.7 to 0.98. It must stay below 1, or the combs
// would never die away.
Reverb::Reverb(int sampleRate, float roomSize, float damping, float width)
    : feedback_(0.7f + 0.28f * roomSize), damping_(0.4f * damping), width_(width)
{
    const double scale = sampleRate / 44100.0;
    for (int side = 0; side < 2; ++side)
    {
        for (int length : kCombLengths)
        {
            Comb comb;
            comb.line.assign(static_cast<std::size_t>(std::lround((length + side * kStereoSpread) * scale)), 0.0f);
            combs_[side].push_back(std::move(comb));
        }
        for (int length : kAllpassLengths)
        {
            Allpass allpass;
            allpass.line.assign(static_cast<std::size_t>(std::lround((length + side * kStereoSpread) * scale)), 0.0f);
            allpasses_[side].push_back(std::move(allpass));
        }
    }
}

float Reverb::RunComb(Comb& comb, float input) const
{
    const float output = comb.line[comb.index];
    // The low-pass sits in the feedback path, so each trip round the line loses more treble, while
    // the output is taken before it.
    comb.store = output * (1.0f - damping_) + comb.store * damping_;
    comb.line[comb.index] = input + comb.store * feedback_;
    comb.index = (comb.index + 1) % comb.line.size();
    return output;
}

float Reverb::RunAllpass(Allpass& allpass, float input)
{
    const float buffered = allpass.line[allpass.index];
    allpass.line[allpass.index] = input + buffered * 0.5f;
    allpass.index = (allpass.index + 1) % allpass.line.size();
    return buffered - input;
}

void Reverb::Process(float inLeft, float inRight, float& outLeft, float& outRight)
{
    const float input = (inLeft + inRight) * kInputGain;
    float side[2] = {0.0f, 0.0f};
    for (int s = 0; s < 2; ++s)
    {
        for (Comb& comb : combs_[s])
        {
            side[s] += RunComb(comb, input);
        }
        for (Allpass& allpass : allpasses_[s])
        {
            side[s] = RunAllpass(allpass, side[s]);
        }
    }
    // Width 1 gives 1 and 0, keeping the sides apart; width 0 gives 0.5 and 0.5, the same signal
    // on both.
    const float same = 0.5f + 0.5f * width_;
    const float cross = 0.5f - 0.5f * width_;
    // Scaled so that a full wet mix sits near the dry level.
    outLeft = 3.0f * (side[0] * same + side[1] * cross);
    outRight = 3.0f * (side[1] * same + side[0] * cross);
}

}
