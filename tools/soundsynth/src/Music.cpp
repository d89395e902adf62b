#include "Music.h"

#include "Mastering.h"
#include "Noise.h"
#include "PingPongDelay.h"
#include "Random.h"
#include "Reverb.h"
#include "Tone.h"
#include "Wavetable.h"

#include <cmath>
#include <numbers>

namespace soundsynth
{

namespace
{

constexpr int kRate = 44100;
constexpr double kBeat = 0.75; // 80 beats a minute
constexpr double kBar = 4.0 * kBeat;
constexpr int kPhraseBars = 16;

// A bass note and four pad notes (MIDI numbers) per bar: D major, drifting through its relatives
// and ending on A, which leads back to the first bar when the loop comes round.
struct Chord
{
    int bass;
    int pad[4];
};
constexpr Chord kChords[kPhraseBars] = {
    {38, {54, 57, 61, 64}}, // Dmaj9
    {35, {50, 54, 57, 61}}, // Bm9
    {43, {47, 50, 54, 57}}, // Gmaj9
    {45, {52, 57, 59, 62}}, // Asus
    {38, {54, 57, 61, 64}}, // Dmaj9
    {35, {50, 54, 57, 61}}, // Bm9
    {43, {47, 50, 54, 57}}, // Gmaj9
    {45, {49, 52, 57, 61}}, // A
    {40, {50, 54, 55, 59}}, // Em9
    {42, {49, 52, 54, 57}}, // F#m7
    {43, {47, 50, 54, 57}}, // Gmaj9
    {35, {50, 54, 57, 61}}, // Bm9
    {40, {50, 54, 55, 59}}, // Em9
    {43, {47, 50, 54, 57}}, // Gmaj9
    {45, {50, 52, 57, 59}}, // Asus4
    {45, {49, 52, 57, 61}}, // A
};

// The tune of the second half: bar, beat in the bar, length in beats, MIDI note.
struct MelodyNote
{
    int bar;
    double beat;
    double length;
    int note;
};
constexpr MelodyNote kMelody[] = {
    {8, 0.0, 1.5, 71}, {8, 1.5, 0.5, 69}, {8, 2.0, 2.0, 66},
    {9, 0.0, 1.0, 64}, {9, 1.0, 1.0, 66}, {9, 2.0, 2.0, 69},
    {10, 0.0, 1.5, 71}, {10, 1.5, 0.5, 74}, {10, 2.0, 2.0, 73},
    {11, 0.0, 3.0, 71}, {11, 3.0, 1.0, 69},
    {12, 0.0, 1.5, 67}, {12, 1.5, 0.5, 66}, {12, 2.0, 2.0, 64},
    {13, 0.0, 1.0, 62}, {13, 1.0, 1.0, 64}, {13, 2.0, 2.0, 66},
    {14, 0.0, 2.0, 64}, {14, 2.0, 2.0, 69},
    {15, 0.0, 3.0, 69},
};

// Which chord tone each eighth note of a bar plays; -1 rests. The first half flows, the second
// thins out under the tune.
constexpr int kFlowingArpeggio[8] = {0, 2, 1, 3, 2, 0, 3, 1};
constexpr int kSparseArpeggio[8] = {0, -1, 2, -1, 1, -1, 3, -1};

double Midi(double note)
{
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

std::vector<float> SoftSaw(double rolloff)
{
    std::vector<float> harmonics;
    for (int n = 1; n <= 16; ++n)
    {
        harmonics.push_back(static_cast<float>(std::exp(-(n - 1) / rolloff) / n));
    }
    return harmonics;
}

// The pad: three slightly detuned voices spread across the field, crossfading between a dark
// and a bright table as the loop's slow brightness swell goes round.
class Pad
{
public:
    explicit Pad(double loopSeconds) : dark_(SoftSaw(2.0)), bright_(SoftSaw(6.0)), loopSeconds_(loopSeconds) {}

    void AddNote(AudioBuffer& bus, double start, double length, double frequency, float amplitude, Random& random) const
    {
        static constexpr double kDetuneCents[] = {-7.0, 0.0, 7.0};
        static constexpr float kPans[] = {-0.6f, 0.0f, 0.6f};
        const Envelope envelope = Envelope::Held(0.9, length, 0.7);
        const auto count = static_cast<std::int64_t>(envelope.Length() * kRate);
        const std::int64_t first = bus.FrameAt(start);
        for (int voice = 0; voice < 3; ++voice)
        {
            const double f = frequency * std::exp2(kDetuneCents[voice] / 1200.0);
            const PanGains gains = Pan(kPans[voice]);
            double phase = random.Unit();
            for (std::int64_t n = 0; n < count; ++n)
            {
                const double t = n / static_cast<double>(kRate);
                // Three swells per loop, so the brightness is the same at both ends of it.
                const double swell = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * 3.0 * (start + t) / loopSeconds_);
                const float b = static_cast<float>(0.2 + 0.6 * swell);
                const float sample = (1.0f - b) * dark_.At(phase) + b * bright_.At(phase);
                bus.Add(first + n, static_cast<float>(amplitude * envelope.Value(t)) * sample, gains);
                phase += f / kRate;
            }
        }
    }

private:
    Wavetable dark_;
    Wavetable bright_;
    double loopSeconds_;
};

void AddBass(AudioBuffer& bus, double start, double length, int note, float amplitude)
{
    Tone bass;
    bass.start = start;
    bass.frequency = Midi(note);
    bass.amplitude = amplitude;
    bass.envelope = Envelope::Held(0.03, length, 0.25, 0.7, 0.8);
    AddTone(bus, bass);
    bass.frequency *= 2.0;
    bass.amplitude *= 0.25f;
    AddTone(bus, bass);
}

// A celesta-like bell: a harmonic modulator keeps it in tune with the chords.
void AddBell(AudioBuffer& bus, double start, int note, float amplitude, float pan)
{
    Tone bell;
    bell.start = start;
    bell.frequency = Midi(note);
    bell.amplitude = amplitude;
    bell.envelope = Envelope::Strike(0.002, 0.9);
    bell.modRatio = 4.0;
    bell.modIndex = 0.9f;
    bell.modDecay = 0.1;
    bell.pan = pan;
    AddTone(bus, bell);
}

void AddLead(AudioBuffer& bus, double start, double length, int note)
{
    static constexpr float kHarmonics[] = {0.15f, 0.04f, 0.014f};
    for (int h = 0; h < 3; ++h)
    {
        Tone lead;
        lead.start = start;
        lead.frequency = Midi(note) * (h + 1);
        lead.amplitude = kHarmonics[h];
        lead.envelope = Envelope::Held(0.06, length, 0.3, 0.75, 0.6);
        lead.vibratoDepth = 0.06f;
        lead.vibratoRate = 4.8f;
        lead.pan = 0.1f;
        AddTone(bus, lead);
    }
}

void AddKick(AudioBuffer& bus, double start)
{
    Tone kick;
    kick.start = start;
    kick.frequency = 75.0;
    kick.glideTo = 45.0;
    kick.glideTime = 0.12;
    kick.amplitude = 0.3f;
    kick.envelope = Envelope::Strike(0.002, 0.18);
    AddTone(bus, kick);
}

void AddShaker(AudioBuffer& bus, double start, float amplitude, float pan, std::uint64_t seed)
{
    NoiseBurst shaker;
    shaker.start = start;
    shaker.amplitude = amplitude;
    shaker.envelope = Envelope::Strike(0.004, 0.03);
    shaker.filter = FilterKind::HighPass;
    shaker.frequency = 7000.0;
    shaker.q = 0.7;
    shaker.pan = pan;
    shaker.seed = seed;
    AddNoise(bus, shaker);
}

}

AudioBuffer RenderArmor(int bars)
{
    const double loopSeconds = bars * kBar;
    Random random(2024);
    AudioBuffer pad(kRate, 2, loopSeconds, true);
    AudioBuffer bells(kRate, 2, loopSeconds, true);
    AudioBuffer lead(kRate, 2, loopSeconds, true);
    AudioBuffer rhythm(kRate, 2, loopSeconds, true);
    const Pad padVoice(loopSeconds);

    for (int bar = 0; bar < bars; ++bar)
    {
        const int inPhrase = bar % kPhraseBars;
        const Chord& chord = kChords[inPhrase];
        const double barStart = bar * kBar;
        const bool secondHalf = inPhrase >= kPhraseBars / 2;

        for (int note : chord.pad)
        {
            // Held a little past the bar line, so that one chord melts into the next.
            padVoice.AddNote(pad, barStart, kBar + 0.25, Midi(note), 0.024f, random);
        }
        AddBass(rhythm, barStart, 2.0 * kBeat - 0.1, chord.bass, 0.2f);
        AddBass(rhythm, barStart + 2.0 * kBeat, 2.0 * kBeat - 0.1, chord.bass, 0.13f);

        const int* pattern = secondHalf ? kSparseArpeggio : kFlowingArpeggio;
        for (int eighth = 0; eighth < 8; ++eighth)
        {
            if (pattern[eighth] < 0)
            {
                continue;
            }
            const float accent = eighth == 0 ? 1.0f : (eighth % 2 == 0 ? 0.8f : 0.65f);
            const float level = 0.12f * accent * static_cast<float>(random.Uniform(0.85, 1.0));
            AddBell(bells, barStart + eighth * kBeat / 2.0, chord.pad[pattern[eighth]] + 12, level,
                    eighth % 2 == 0 ? -0.4f : 0.4f);
        }

        // The beat comes in after the first four bars and rests again at the loop's start.
        if (inPhrase >= 4)
        {
            AddKick(rhythm, barStart);
            AddKick(rhythm, barStart + 2.0 * kBeat);
            for (int eighth = 1; eighth < 8; eighth += 2)
            {
                AddShaker(rhythm, barStart + eighth * kBeat / 2.0, 0.05f * static_cast<float>(random.Uniform(0.7, 1.0)),
                          eighth % 4 == 1 ? -0.3f : 0.3f, random.Next());
            }
        }
    }
    for (const MelodyNote& note : kMelody)
    {
        for (int phrase = 0; phrase * kPhraseBars + note.bar < bars; ++phrase)
        {
            const double start = (phrase * kPhraseBars + note.bar) * kBar + note.beat * kBeat;
            AddLead(lead, start, note.length * kBeat - 0.05, note.note);
        }
    }

    PingPongDelay bellEcho(kRate, 0.75 * kBeat, 0.35f);
    bellEcho.Apply(bells, 1.0f, 0.3f);
    PingPongDelay leadEcho(kRate, kBeat, 0.25f);
    leadEcho.Apply(lead, 1.0f, 0.2f);

    AudioBuffer mix(kRate, 2, loopSeconds, true);
    AudioBuffer send(kRate, 2, loopSeconds, true);
    mix.Mix(pad, 1.0f);
    mix.Mix(bells, 1.0f);
    mix.Mix(lead, 1.0f);
    mix.Mix(rhythm, 1.0f);
    send.Mix(pad, 0.6f);
    send.Mix(bells, 0.8f);
    send.Mix(lead, 0.5f);
    send.Mix(rhythm, 0.1f);
    Reverb hall(kRate, 0.85f, 0.5f);
    hall.Send(send, mix, 0.35f);
    Finish(mix, 0.7f);
    return mix;
}

std::vector<SoundRecipe> MusicRecipes()
{
    return {SoundRecipe{"Armor", SoundKind::Music, [] { return RenderArmor(); }}};
}

}
