#pragma once

#include <vector>

namespace soundsynth
{

// One cycle of a waveform built from harmonic amplitudes, read with linear interpolation.
class Wavetable
{
public:
    // harmonics[k] is the amplitude of harmonic k + 1. The table is scaled to a peak of 1.
    explicit Wavetable(const std::vector<float>& harmonics, int size = 4096);

    // phase in cycles; any value, only its fraction counts.
    float At(double phase) const;

private:
    std::vector<float> table_;
};

}
