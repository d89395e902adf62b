/*
 * Mixes a burst of seeded noise into a buffer: random samples run through one biquad, are shaped
 * by the envelope and are added at the pan position. The filter keeps its state across the burst,
 * even while its frequency sweeps.
 */
#include "Noise.h"

#include "AudioBuffer.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace soundsynth
{

namespace
{
// Filter coefficients follow a sweep in steps this long: smooth to the ear, cheap to compute.
constexpr int kSweepStep = 16;
constexpr double kLongestBurst = 30.0;
}

void AddNoise(AudioBuffer& buffer, const NoiseBurst& burst)
{
    const double rate = buffer.SampleRate();
    Random random(burst.seed);
    Biquad filter(burst.filter, rate, burst.frequency, burst.q);
    const std::int64_t first = buffer.FrameAt(burst.start);
    // The cap bounds the loop at 30 s, however long the envelope reports itself to be.
    const auto count = static_cast<std::int64_t>(std::min(burst.envelope.Length(), kLongestBurst) * rate);
    const PanGains gains = Pan(burst.pan);
    const bool sweeps = burst.frequencyTo > 0.0 && burst.frequencyTo != burst.frequency;
    for (std::int64_t n = 0; n < count; ++n)
    {
        const double t = n / rate;
        if (sweeps && n % kSweepStep == 0)
        {
            const double x = burst.sweepTime > 0.0 ? std::min(t / burst.sweepTime, 1.0) : 1.0;
            // Equal times give equal frequency ratios: halfway from 1000 to 4000 Hz is 1000 *
            // 4^0.5 = 2000 Hz.
            filter.SetFrequency(burst.frequency * std::pow(burst.frequencyTo / burst.frequency, x));
        }
        const float value = filter.Process(random.Noise());
        buffer.Add(first + n, static_cast<float>(burst.amplitude * burst.envelope.Value(t) * value), gains);
    }
}

}
