/*
 * Filters samples one at a time with five coefficients derived from kind, frequency and q.
 * SetFrequency replaces the coefficients but keeps the past inputs and outputs, so a sweep carries
 * on from the sound already inside. That history ties each object to one stream.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundsynth
{

Biquad::Biquad(FilterKind kind, double sampleRate, double frequency, double q)
    : kind_(kind), sampleRate_(sampleRate), q_(std::max(q, 0.05))
{
    SetFrequency(frequency);
}

void Biquad::SetFrequency(double frequency)
{
    // At 44100 Hz the ceiling is 21609 Hz; staying below half the rate keeps alpha positive and
    // the filter stable.
    const double f = std::clamp(frequency, 10.0, sampleRate_ * 0.49);
    const double w = 2.0 * std::numbers::pi * f / sampleRate_;
    const double cosw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q_);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind_)
    {
    case FilterKind::LowPass:
        b0 = (1.0 - cosw) / 2.0;
        b1 = 1.0 - cosw;
        b2 = b0;
        break;
    case FilterKind::HighPass:
        b0 = (1.0 + cosw) / 2.0;
        b1 = -(1.0 + cosw);
        b2 = b0;
        break;
    case FilterKind::BandPass:
        // Peak gain 1 at the centre, whatever the width.
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        break;
    }
    const double a0 = 1.0 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
}

float Biquad::Process(float x)
{
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

}
