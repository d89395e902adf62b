#pragma once

namespace soundsynth
{

class AudioBuffer;

// Last step of every sound: removes any DC offset, cuts a one-shot's silent tail and fades its end
// (a loop keeps its exact length), and scales the peak to `targetPeak` (below 1, leaving room for
// the small overshoot of lossy encoding).
void Finish(AudioBuffer& buffer, float targetPeak);

}
