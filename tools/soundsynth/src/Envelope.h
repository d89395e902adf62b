#pragma once

#include <limits>

namespace soundsynth
{

// Amplitude over time: a smooth rise, an exponential fall to the sustain level while the note is
// held, then an exponential release. Times are seconds; decay and release are time constants.
class Envelope
{
public:
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    // Struck sound: rise, then fall to silence.
    static Envelope Strike(double attack, double decay);
    // Held sound: rise, hold at `sustain` for `gate` seconds from the start, then release.
    static Envelope Held(double attack, double gate, double release, double sustain = 1.0, double decay = 0.0);

    double Value(double t) const;
    // Time after which the envelope stays below -80 dB.
    double Length() const;

    double attack = 0.001;
    double decay = 0.2;
    double sustain = 0.0;
    double gate = kForever;
    double release = 0.1;

private:
    double HeldValue(double t) const;
};

}
