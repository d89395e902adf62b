/*
 * Builds one cycle of a waveform as a sum of sines and reads it between neighbouring entries.
 */
#include "Wavetable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundsynth
{

Wavetable::Wavetable(const std::vector<float>& harmonics, int size) : table_(static_cast<std::size_t>(size) + 1, 0.0f)
{
    for (int i = 0; i < size; ++i)
    {
        double value = 0.0;
        for (std::size_t k = 0; k < harmonics.size(); ++k)
        {
            value += harmonics[k] * std::sin(2.0 * std::numbers::pi * static_cast<double>(k + 1) * i / size);
        }
        table_[i] = static_cast<float>(value);
    }
    float peak = 0.0f;
    for (float v : table_)
    {
        peak = std::max(peak, std::fabs(v));
    }
    // Without any harmonics the table stays silent, and the division by zero is skipped.
    if (peak > 0.0f)
    {
        for (float& v : table_)
        {
            v /= peak;
        }
    }
    // The extra entry repeats the first, so interpolation runs smoothly across the end of the
    // cycle.
    table_[size] = table_[0];
}

float Wavetable::At(double phase) const
{
    const double size = static_cast<double>(table_.size() - 1);
    const double position = (phase - std::floor(phase)) * size;
    // A tiny negative phase can round up to position == size; the cap keeps index + 1 inside the
    // table.
    const auto index = std::min(static_cast<std::size_t>(position), table_.size() - 2);
    const float fraction = static_cast<float>(position - index);
    return table_[index] + (table_[index + 1] - table_[index]) * fraction;
}

}
