#pragma once

#include "Biquad.h"
#include "Envelope.h"

#include <cstdint>

namespace soundsynth
{

class AudioBuffer;

// Filtered white noise under an envelope: cracks, whooshes, shakers, the grit of a crash.
struct NoiseBurst
{
    double start = 0.0;
    float amplitude = 0.3f;
    Envelope envelope = Envelope::Strike(0.001, 0.05);
    FilterKind filter = FilterKind::BandPass;
    double frequency = 3000.0;
    // End of an exponential filter sweep over sweepTime; 0 keeps the frequency.
    double frequencyTo = 0.0;
    double sweepTime = 0.0;
    double q = 0.8;
    float pan = 0.0f;
    std::uint64_t seed = 1;
};

void AddNoise(AudioBuffer& buffer, const NoiseBurst& burst);

}
