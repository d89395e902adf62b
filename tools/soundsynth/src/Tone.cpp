/*
 * Adds one enveloped sine voice to a buffer, sample by sample. The momentary frequency comes from
 * glide and vibrato and advances two phases, the carrier's and the modulator's; the modulator then
 * shifts the argument of the carrier's sine.
 */
#include "Tone.h"

#include "AudioBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundsynth
{

namespace
{
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kLongestNote = 30.0;
}

void AddTone(AudioBuffer& buffer, const Tone& tone)
{
    const double rate = buffer.SampleRate();
    const double nyquistGuard = rate * 0.45;
    const std::int64_t first = buffer.FrameAt(tone.start);
    const auto count = static_cast<std::int64_t>(std::min(tone.envelope.Length(), kLongestNote) * rate);
    const PanGains gains = Pan(tone.pan);
    const double glideEnd = tone.glideTo > 0.0 ? tone.glideTo : tone.frequency;
    double phase = tone.phase;
    double modPhase = 0.0;
    for (std::int64_t n = 0; n < count; ++n)
    {
        const double t = n / rate;
        double f = tone.frequency;
        if (glideEnd != tone.frequency)
        {
            const double x = tone.glideTime > 0.0 ? std::min(t / tone.glideTime, 1.0) : 1.0;
            f = tone.frequency * std::pow(glideEnd / tone.frequency, x);
        }
        if (tone.vibratoDepth != 0.0f)
        {
            // Depth is in semitones: at 0.5 the factor swings between 2^(-0.5/12) and 2^(0.5/12),
            // about 0.971 to 1.029.
            f *= std::exp2(tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t) / 12.0);
        }
        // Summing the phase keeps the wave continuous while f changes; computing it as f * t would
        // make it jump.
        phase += f / rate;
        modPhase += f * tone.modRatio / rate;
        // Too near half the sample rate the voice is muted, above 19845 Hz at 44.1 kHz. The phases
        // have already advanced, so it resumes in step.
        if (f > nyquistGuard)
        {
            continue;
        }
        double argument = kTwoPi * phase;
        if (tone.modRatio > 0.0)
        {
            const double index = tone.modDecay > 0.0 ? tone.modIndex * std::exp(-t / tone.modDecay) : tone.modIndex;
            argument += index * std::sin(kTwoPi * modPhase);
        }
        const double value = tone.amplitude * tone.envelope.Value(t) * std::sin(argument);
        buffer.Add(first + n, static_cast<float>(value), gains);
    }
}

}
