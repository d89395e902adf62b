#include "Effects.h"

#include "Mastering.h"
#include "Noise.h"
#include "PingPongDelay.h"
#include "Random.h"
#include "Reverb.h"
#include "Tone.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace soundsynth
{

namespace
{

constexpr int kRate = 44100;

// Mode ratios of the bodies we strike. Glass and coins ring with widely spaced partials, a
// plate with a dense cluster, which is what tells them apart more than the pitch does.
constexpr double kGlassModes[] = {1.0, 2.32, 4.25, 6.63, 9.38};
constexpr double kPlateModes[] = {1.0, 1.59, 2.14, 2.30, 2.65, 2.92, 3.16};
constexpr double kCoinModes[] = {1.0, 2.76, 5.40};

// Room for the echo and reverb tails; the silent end is cut when the sound is finished.
constexpr double kTailRoom = 0.8;

AudioBuffer Mono(double seconds)
{
    return AudioBuffer(kRate, 1, seconds + kTailRoom);
}

double Midi(double note)
{
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

// A struck body: one partial per mode, higher ones quieter and shorter, each doubled a few hertz
// apart so that the ring beats gently instead of sounding like a test tone.
void AddStrike(AudioBuffer& out, double start, double frequency, float amplitude, double decay,
               std::span<const double> modes, Random& random, double shimmerHz = 1.5)
{
    for (std::size_t i = 0; i < modes.size(); ++i)
    {
        Tone partial;
        partial.start = start;
        partial.frequency = frequency * modes[i] * (1.0 + random.Uniform(-0.006, 0.006));
        partial.amplitude = amplitude / std::pow(static_cast<float>(i + 1), 0.8f);
        partial.envelope = Envelope::Strike(0.0004, decay / (1.0 + 0.7 * i));
        partial.phase = random.Unit();
        AddTone(out, partial);
        partial.frequency += shimmerHz * (1.0 + i);
        partial.amplitude *= 0.6f;
        partial.phase = random.Unit();
        AddTone(out, partial);
    }
}

// A bell-like tone: frequency modulation that starts bright and settles into a pure ring.
void AddBell(AudioBuffer& out, double start, double frequency, float amplitude, double decay,
             double ratio = 3.5, float index = 1.2f, double indexDecay = 0.08)
{
    Tone bell;
    bell.start = start;
    bell.frequency = frequency;
    bell.amplitude = amplitude;
    bell.envelope = Envelope::Strike(0.001, decay);
    bell.modRatio = ratio;
    bell.modIndex = index;
    bell.modDecay = indexDecay;
    AddTone(out, bell);
    // An octave below, quiet, gives the bell a body.
    bell.frequency = frequency * 0.5;
    bell.amplitude = amplitude * 0.25f;
    bell.modIndex = 0.0f;
    bell.modRatio = 0.0;
    AddTone(out, bell);
}

// A short bright tick: the first instant of something hard touching glass.
void AddTick(AudioBuffer& out, double start, float amplitude, double frequency, double decay, std::uint64_t seed)
{
    NoiseBurst tick;
    tick.start = start;
    tick.amplitude = amplitude;
    tick.envelope = Envelope::Strike(0.0002, decay);
    tick.filter = FilterKind::HighPass;
    tick.frequency = frequency;
    tick.q = 0.7;
    tick.seed = seed;
    AddNoise(out, tick);
}

// Falling pieces: tiny high rings, dense at first and thinning out, each with its own tick.
void AddShards(AudioBuffer& out, Random& random, double start, int count, double spread, double lowHz,
               double highHz, float amplitude)
{
    for (int k = 0; k < count; ++k)
    {
        const double t = start + std::min(-std::log(1.0 - random.Unit() * 0.98) * spread, spread * 4.0);
        const float level = amplitude * static_cast<float>(std::exp(-(t - start) / (spread * 2.5)) *
                                                           random.Uniform(0.4, 1.0));
        Tone shard;
        shard.start = t;
        shard.frequency = random.Uniform(lowHz, highHz);
        shard.amplitude = level;
        shard.envelope = Envelope::Strike(0.0003, random.Uniform(0.025, 0.09));
        shard.phase = random.Unit();
        AddTone(out, shard);
        shard.frequency *= random.Uniform(1.9, 2.9);
        shard.amplitude = level * 0.45f;
        shard.envelope.decay *= 0.6;
        AddTone(out, shard);
        AddTick(out, t, level * 0.7f, 5000.0, 0.0015, random.Next());
    }
}

// A falling sine: the weight under a crash or a pop.
void AddThump(AudioBuffer& out, double start, double fromHz, double toHz, double glide, float amplitude, double decay)
{
    Tone thump;
    thump.start = start;
    thump.frequency = fromHz;
    thump.glideTo = toHz;
    thump.glideTime = glide;
    thump.amplitude = amplitude;
    thump.envelope = Envelope::Strike(0.001, decay);
    AddTone(out, thump);
}

// Air moving: band-passed noise whose centre sweeps.
void AddWhoosh(AudioBuffer& out, double start, double fromHz, double toHz, double length, float amplitude,
               std::uint64_t seed)
{
    NoiseBurst whoosh;
    whoosh.start = start;
    whoosh.amplitude = amplitude;
    whoosh.envelope = Envelope::Held(length * 0.6, length * 0.6, length * 0.2);
    whoosh.filter = FilterKind::BandPass;
    whoosh.frequency = fromHz;
    whoosh.frequencyTo = toHz;
    whoosh.sweepTime = length;
    whoosh.q = 1.2;
    whoosh.seed = seed;
    AddNoise(out, whoosh);
}

void AddRoom(AudioBuffer& out, float size, float damping, float wet)
{
    Reverb room(out.SampleRate(), size, damping);
    room.Apply(out, 1.0f, wet);
}

void AddEcho(AudioBuffer& out, double seconds, float feedback, float wet)
{
    PingPongDelay echo(out.SampleRate(), seconds, feedback, 0.35f);
    echo.Apply(out, 1.0f, wet);
}

// --- the effects ---------------------------------------------------------------------------

// Button click: a soft, short, slightly falling tap.
AudioBuffer Click()
{
    AudioBuffer out = Mono(0.2);
    Tone tap;
    tap.frequency = 1500.0;
    tap.glideTo = 1050.0;
    tap.glideTime = 0.015;
    tap.amplitude = 0.6f;
    tap.envelope = Envelope::Strike(0.0008, 0.016);
    AddTone(out, tap);
    AddThump(out, 0.0, 700.0, 450.0, 0.02, 0.35f, 0.012);
    AddTick(out, 0.0, 0.12f, 3500.0, 0.0015, 11);
    AddRoom(out, 0.2f, 0.6f, 0.08f);
    Finish(out, 0.5f);
    return out;
}

// Glass arc breaking: a crack, the ring of the glass body, then shards falling.
AudioBuffer GlassBreak(std::uint64_t seed)
{
    Random random(seed);
    AudioBuffer out = Mono(1.6);
    AddTick(out, 0.0, 0.8f, 1800.0, 0.010, random.Next());
    AddTick(out, random.Uniform(0.004, 0.012), 0.5f, 3000.0, 0.006, random.Next());
    AddThump(out, 0.0, 190.0, 95.0, 0.05, 0.22f, 0.04);
    AddStrike(out, 0.002, random.Uniform(1500.0, 2300.0), 0.32f, random.Uniform(0.28, 0.4), kGlassModes, random);
    AddShards(out, random, 0.008, random.Int(12, 18), 0.085, 2800.0, 8200.0, 0.28f);
    NoiseBurst wash;
    wash.amplitude = 0.22f;
    wash.envelope = Envelope::Strike(0.002, 0.09);
    wash.frequency = 6000.0;
    wash.q = 0.8;
    wash.seed = random.Next();
    AddNoise(out, wash);
    AddRoom(out, 0.35f, 0.4f, 0.18f);
    Finish(out, 0.85f);
    return out;
}

// The ball meeting glass, played under every break: a light tok and a thin ring.
AudioBuffer BreakCollision()
{
    Random random(404);
    AudioBuffer out = Mono(0.6);
    AddTick(out, 0.0, 0.5f, 2500.0, 0.004, random.Next());
    AddThump(out, 0.0, 460.0, 300.0, 0.03, 0.4f, 0.025);
    AddStrike(out, 0.001, 2600.0, 0.22f, 0.12, std::span(kGlassModes).first(2), random);
    AddRoom(out, 0.3f, 0.5f, 0.12f);
    Finish(out, 0.55f);
    return out;
}

// The centre target shattering: a deep boom, a long crash, many shards and a sparkling tail.
AudioBuffer CentreBreak()
{
    Random random(77);
    AudioBuffer out = Mono(3.0);
    AddThump(out, 0.0, 120.0, 38.0, 0.4, 0.9f, 0.35);
    AddTick(out, 0.0, 0.9f, 1500.0, 0.015, random.Next());
    NoiseBurst crash;
    crash.amplitude = 0.5f;
    crash.envelope = Envelope::Strike(0.002, 0.45);
    crash.filter = FilterKind::LowPass;
    crash.frequency = 3000.0;
    crash.frequencyTo = 900.0;
    crash.sweepTime = 0.8;
    crash.q = 0.7;
    crash.seed = random.Next();
    AddNoise(out, crash);
    NoiseBurst hiss = crash;
    hiss.amplitude = 0.25f;
    hiss.envelope = Envelope::Strike(0.002, 0.25);
    hiss.filter = FilterKind::HighPass;
    hiss.frequency = 5000.0;
    hiss.frequencyTo = 0.0;
    hiss.seed = random.Next();
    AddNoise(out, hiss);
    AddStrike(out, 0.003, 1250.0, 0.3f, 0.5, kGlassModes, random);
    AddStrike(out, 0.02, 1870.0, 0.22f, 0.4, kGlassModes, random);
    AddShards(out, random, 0.01, 34, 0.2, 2500.0, 8500.0, 0.3f);
    for (int k = 0; k < 8; ++k)
    {
        const double note = 84.0 + random.Int(0, 4) * 3.0 + (k % 2) * 12.0;
        AddBell(out, 0.2 + 0.09 * k + random.Uniform(0.0, 0.03), Midi(note), 0.12f * (1.0f - 0.08f * k), 0.35);
    }
    AddRoom(out, 0.7f, 0.35f, 0.3f);
    Finish(out, 0.9f);
    return out;
}

// An unbreakable arc stops the ball: a dull, deep knock with a metallic edge.
AudioBuffer Crash()
{
    Random random(31);
    AudioBuffer out = Mono(1.2);
    AddThump(out, 0.0, 95.0, 55.0, 0.12, 0.85f, 0.16);
    NoiseBurst body;
    body.amplitude = 0.55f;
    body.envelope = Envelope::Strike(0.001, 0.1);
    body.filter = FilterKind::LowPass;
    body.frequency = 900.0;
    body.q = 0.9;
    body.seed = random.Next();
    AddNoise(out, body);
    AddStrike(out, 0.0, 210.0, 0.22f, 0.28, kPlateModes, random, 0.8);
    AddTick(out, 0.0, 0.35f, 3000.0, 0.003, random.Next());
    AddRoom(out, 0.45f, 0.55f, 0.2f);
    Finish(out, 0.85f);
    return out;
}

// The rebound after a crash: a short, bright metallic ting.
AudioBuffer Hit()
{
    AudioBuffer out = Mono(0.7);
    Tone ting;
    ting.frequency = 880.0;
    ting.amplitude = 0.6f;
    ting.envelope = Envelope::Strike(0.0005, 0.12);
    ting.modRatio = 1.41;
    ting.modIndex = 2.5f;
    ting.modDecay = 0.04;
    AddTone(out, ting);
    ting.frequency = 880.0 * 2.76;
    ting.amplitude = 0.2f;
    ting.envelope = Envelope::Strike(0.0005, 0.06);
    ting.modIndex = 0.8f;
    AddTone(out, ting);
    AddTick(out, 0.0, 0.3f, 2000.0, 0.003, 52);
    AddRoom(out, 0.3f, 0.5f, 0.15f);
    Finish(out, 0.75f);
    return out;
}

// A whole ring replaced, or a replace cube bursting: a rising sweep under a climbing arpeggio.
AudioBuffer Change()
{
    AudioBuffer out = Mono(1.8);
    Tone sweep;
    sweep.frequency = 330.0;
    sweep.glideTo = 1320.0;
    sweep.glideTime = 0.35;
    sweep.amplitude = 0.35f;
    sweep.envelope = Envelope::Held(0.02, 0.3, 0.08);
    sweep.modRatio = 2.0;
    sweep.modIndex = 1.2f;
    AddTone(out, sweep);
    AddWhoosh(out, 0.0, 800.0, 6000.0, 0.4, 0.3f, 9);
    const double notes[] = {84.0, 88.0, 91.0, 96.0};
    for (int k = 0; k < 4; ++k)
    {
        AddBell(out, 0.06 + 0.065 * k, Midi(notes[k]), 0.28f, 0.3 + 0.1 * k);
    }
    AddEcho(out, 0.11, 0.3f, 0.25f);
    AddRoom(out, 0.4f, 0.4f, 0.2f);
    Finish(out, 0.8f);
    return out;
}

// The shot: a soft falling pop with a puff of air.
AudioBuffer BallEnter()
{
    AudioBuffer out = Mono(0.4);
    Tone pop;
    pop.frequency = 1000.0;
    pop.glideTo = 260.0;
    pop.glideTime = 0.09;
    pop.amplitude = 0.55f;
    pop.envelope = Envelope::Strike(0.002, 0.055);
    AddTone(out, pop);
    AddThump(out, 0.0, 150.0, 70.0, 0.06, 0.45f, 0.05);
    AddWhoosh(out, 0.0, 2500.0, 900.0, 0.06, 0.25f, 21);
    AddRoom(out, 0.25f, 0.5f, 0.1f);
    Finish(out, 0.7f);
    return out;
}

// A ball reaches the centre: two bright chime notes.
AudioBuffer Select()
{
    AudioBuffer out = Mono(1.3);
    AddBell(out, 0.0, Midi(88), 0.4f, 0.35, 3.0, 1.0f, 0.05);
    AddBell(out, 0.08, Midi(95), 0.35f, 0.5, 3.0, 1.0f, 0.05);
    AddEcho(out, 0.12, 0.3f, 0.2f);
    AddRoom(out, 0.4f, 0.4f, 0.2f);
    Finish(out, 0.8f);
    return out;
}

// Stage cleared or level won: a climbing major arpeggio into a ringing chord with sparkles.
AudioBuffer Win()
{
    Random random(5);
    AudioBuffer out = Mono(2.8);
    const double arpeggio[] = {72.0, 76.0, 79.0, 84.0, 88.0};
    for (int k = 0; k < 5; ++k)
    {
        AddBell(out, 0.085 * k, Midi(arpeggio[k]), 0.3f, 0.35, 2.0, 1.5f, 0.06);
    }
    for (double note : {72.0, 76.0, 79.0, 84.0})
    {
        for (int harmonic = 1; harmonic <= 3; ++harmonic)
        {
            Tone chord;
            chord.start = 0.42;
            chord.frequency = Midi(note) * harmonic;
            chord.amplitude = 0.11f / (harmonic * harmonic);
            chord.envelope = Envelope::Strike(0.02, 0.6);
            chord.vibratoDepth = 0.05f;
            chord.vibratoRate = 5.5f;
            chord.phase = random.Unit();
            AddTone(out, chord);
        }
    }
    for (int k = 0; k < 10; ++k)
    {
        Tone sparkle;
        sparkle.start = random.Uniform(0.42, 1.3);
        sparkle.frequency = random.Uniform(3000.0, 6500.0);
        sparkle.amplitude = 0.06f;
        sparkle.envelope = Envelope::Strike(0.0005, 0.06);
        AddTone(out, sparkle);
    }
    AddEcho(out, 0.14, 0.25f, 0.15f);
    AddRoom(out, 0.55f, 0.35f, 0.25f);
    Finish(out, 0.85f);
    return out;
}

// Out of balls: three soft falling notes in a minor mood, the last one wavering and sinking.
AudioBuffer Fail()
{
    AudioBuffer out = Mono(2.6);
    const double notes[] = {67.0, 63.0, 60.0};
    for (int k = 0; k < 3; ++k)
    {
        const bool last = k == 2;
        // Odd harmonics only: a hollow, mellow voice.
        for (int harmonic = 1; harmonic <= 5; harmonic += 2)
        {
            Tone voice;
            voice.start = 0.22 * k;
            voice.frequency = Midi(notes[k]) * harmonic;
            voice.glideTo = last ? voice.frequency * 0.97 : 0.0;
            voice.glideTime = 0.8;
            voice.amplitude = 0.3f / (harmonic * harmonic);
            voice.envelope = last ? Envelope::Held(0.02, 0.7, 0.25) : Envelope::Held(0.015, 0.2, 0.06);
            voice.vibratoDepth = last ? 0.12f : 0.0f;
            voice.vibratoRate = 5.0f;
            AddTone(out, voice);
        }
    }
    AddThump(out, 0.44, 200.0, 90.0, 0.5, 0.25f, 0.3);
    AddRoom(out, 0.5f, 0.5f, 0.25f);
    Finish(out, 0.75f);
    return out;
}

// Coins set off towards the counter: a rising swish with a little jingle.
AudioBuffer GoldFlyStart()
{
    Random random(808);
    AudioBuffer out = Mono(0.9);
    AddWhoosh(out, 0.0, 600.0, 5000.0, 0.3, 0.35f, random.Next());
    for (int k = 0; k < 3; ++k)
    {
        AddStrike(out, random.Uniform(0.02, 0.16), random.Uniform(2600.0, 3500.0), 0.16f, 0.12, kCoinModes, random, 3.0);
    }
    AddRoom(out, 0.3f, 0.4f, 0.15f);
    Finish(out, 0.6f);
    return out;
}

// A coin arrives: the classic two-step ching. Many may land in a row, so it stays short and light.
AudioBuffer GoldFlyEnd()
{
    Random random(809);
    AudioBuffer out = Mono(0.8);
    AddStrike(out, 0.0, Midi(95), 0.3f, 0.05, std::span(kCoinModes).first(1), random, 2.0);
    AddStrike(out, 0.055, Midi(100), 0.34f, 0.15, kCoinModes, random, 2.0);
    AddRoom(out, 0.25f, 0.4f, 0.12f);
    Finish(out, 0.55f);
    return out;
}

// Achievement unlocked: a glassy climbing arpeggio that ends in a shimmering chord.
AudioBuffer Achieve()
{
    AudioBuffer out = Mono(2.4);
    const double notes[] = {79.0, 83.0, 86.0, 91.0};
    for (int k = 0; k < 4; ++k)
    {
        AddBell(out, 0.07 * k, Midi(notes[k]), 0.28f, 0.4);
    }
    for (double note : {91.0, 95.0, 98.0})
    {
        Tone shimmer;
        shimmer.start = 0.3;
        shimmer.frequency = Midi(note);
        shimmer.amplitude = 0.1f;
        shimmer.envelope = Envelope::Strike(0.01, 0.6);
        shimmer.vibratoDepth = 0.08f;
        shimmer.vibratoRate = 7.0f;
        AddTone(out, shimmer);
    }
    AddEcho(out, 0.12, 0.35f, 0.25f);
    AddRoom(out, 0.5f, 0.35f, 0.25f);
    Finish(out, 0.8f);
    return out;
}

// A new stage builds: air swelling up into a bright chord of glass.
AudioBuffer LevelChange()
{
    Random random(12);
    AudioBuffer out = Mono(2.4);
    AddWhoosh(out, 0.0, 400.0, 3000.0, 0.5, 0.35f, random.Next());
    Tone swell;
    swell.frequency = 220.0;
    swell.glideTo = 440.0;
    swell.glideTime = 0.5;
    swell.amplitude = 0.18f;
    swell.envelope = Envelope::Held(0.4, 0.45, 0.1);
    AddTone(out, swell);
    for (double note : {86.0, 90.0, 93.0})
    {
        AddBell(out, 0.45 + random.Uniform(0.0, 0.03), Midi(note), 0.22f, 0.55);
    }
    AddShards(out, random, 0.47, 8, 0.12, 4000.0, 8000.0, 0.1f);
    AddEcho(out, 0.13, 0.3f, 0.2f);
    AddRoom(out, 0.55f, 0.4f, 0.25f);
    Finish(out, 0.75f);
    return out;
}

// The centre's own glow (shipped for the centre's sound field, which plays nothing today).
AudioBuffer CentreGlow()
{
    AudioBuffer out = Mono(1.6);
    AddBell(out, 0.0, Midi(74), 0.3f, 0.6, 2.0, 0.6f, 0.2);
    AddBell(out, 0.02, Midi(81), 0.22f, 0.5, 2.0, 0.6f, 0.2);
    AddRoom(out, 0.5f, 0.4f, 0.25f);
    Finish(out, 0.6f);
    return out;
}

// A ball striking the centre (shipped for the centre's impact field, which plays nothing today).
AudioBuffer CentreImpact()
{
    Random random(88);
    AudioBuffer out = Mono(1.0);
    AddThump(out, 0.0, 140.0, 50.0, 0.15, 0.8f, 0.15);
    AddTick(out, 0.0, 0.6f, 1800.0, 0.008, random.Next());
    AddStrike(out, 0.002, 1700.0, 0.2f, 0.2, kGlassModes, random);
    AddRoom(out, 0.4f, 0.4f, 0.18f);
    Finish(out, 0.8f);
    return out;
}

SoundRecipe Effect(std::string name, std::function<AudioBuffer()> render)
{
    return SoundRecipe{std::move(name), SoundKind::Effect, std::move(render)};
}

}

std::vector<SoundRecipe> EffectRecipes()
{
    std::vector<SoundRecipe> recipes;
    recipes.push_back(Effect("ui", Click));
    // Four breaks that differ in pitch and in how the pieces fall; the game picks one at random.
    for (int variant = 0; variant < 4; ++variant)
    {
        recipes.push_back(Effect("break" + std::to_string(variant), [variant] { return GlassBreak(1000 + variant); }));
    }
    recipes.push_back(Effect("break_collision", BreakCollision));
    recipes.push_back(Effect("break_center", CentreBreak));
    recipes.push_back(Effect("crash", Crash));
    recipes.push_back(Effect("hit1", Hit));
    recipes.push_back(Effect("change", Change));
    recipes.push_back(Effect("ball_enter", BallEnter));
    recipes.push_back(Effect("select", Select));
    recipes.push_back(Effect("win", Win));
    recipes.push_back(Effect("fail", Fail));
    recipes.push_back(Effect("fly_gold_start", GoldFlyStart));
    recipes.push_back(Effect("fly_gold_end", GoldFlyEnd));
    recipes.push_back(Effect("achieve", Achieve));
    recipes.push_back(Effect("Level_Change", LevelChange));
    recipes.push_back(Effect("center", CentreGlow));
    recipes.push_back(Effect("Impact_Center", CentreImpact));
    return recipes;
}

}
