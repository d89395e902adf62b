/*
 * Gives the level at time t from the fields alone, so times can be asked in any order. Value picks
 * the stage, and HeldValue shapes the rise and fall before the gate.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundsynth
{

namespace
{
// ln(10^4): an exponential falls by 80 dB after this many time constants.
constexpr double kSilentConstants = 9.21;
}

Envelope Envelope::Strike(double attack, double decay)
{
    Envelope e;
    e.attack = attack;
    e.decay = decay;
    return e;
}

Envelope Envelope::Held(double attack, double gate, double release, double sustain, double decay)
{
    Envelope e;
    e.attack = attack;
    e.gate = gate;
    e.release = release;
    e.sustain = sustain;
    e.decay = decay;
    return e;
}

double Envelope::HeldValue(double t) const
{
    if (t < attack)
    {
        // Raised-sine rise: no corner at either end, so no click.
        const double x = t / attack;
        return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
    }
    if (decay <= 0.0)
    {
        return sustain > 0.0 ? sustain : 1.0;
    }
    return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
}

double Envelope::Value(double t) const
{
    if (t < 0.0)
    {
        return 0.0;
    }
    if (t < gate)
    {
        return HeldValue(t);
    }
    // Release starts from the level reached at the gate, so a gate inside the attack causes no
    // jump.
    return HeldValue(gate) * std::exp(-(t - gate) / std::max(release, 1e-4));
}

double Envelope::Length() const
{
    if (std::isinf(gate))
    {
        // An ungated sustain never fades, so an hour stands in for its length; Strike(0.001, 0.2)
        // gives 0.001 + 0.2 * 9.21 = 1.843 seconds.
        return attack + (sustain > 0.0 ? 3600.0 : decay * kSilentConstants);
    }
    return gate + std::max(release, 1e-4) * kSilentConstants;
}

}
