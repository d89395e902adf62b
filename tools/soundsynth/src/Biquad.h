#pragma once

namespace soundsynth
{

enum class FilterKind
{
    LowPass,
    HighPass,
    BandPass,
};

// Two-pole filter (the usual cookbook forms); its frequency can move while it runs.
class Biquad
{
public:
    Biquad(FilterKind kind, double sampleRate, double frequency, double q);

    void SetFrequency(double frequency);
    float Process(float x);

private:
    FilterKind kind_;
    double sampleRate_;
    double q_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}
