#pragma once

#include "Envelope.h"

namespace soundsynth
{

class AudioBuffer;

// One sine voice, optionally frequency-modulated (bells, glass), gliding or with vibrato.
struct Tone
{
    double start = 0.0;
    double frequency = 440.0;
    // End frequency of an exponential glide over glideTime; 0 keeps the pitch.
    double glideTo = 0.0;
    double glideTime = 0.0;
    float amplitude = 0.5f;
    Envelope envelope = Envelope::Strike(0.002, 0.3);
    float pan = 0.0f;
    // Modulator frequency as a ratio of the carrier; 0 gives a plain sine.
    double modRatio = 0.0;
    float modIndex = 0.0f;
    // Time constant of the modulation index; 0 keeps it constant. A falling index is what makes
    // a struck bell bright at first and pure as it rings out.
    double modDecay = 0.0;
    float vibratoDepth = 0.0f; // semitones
    float vibratoRate = 5.0f;  // Hz
    double phase = 0.0;        // start phase in cycles
};

void AddTone(AudioBuffer& buffer, const Tone& tone);

}
