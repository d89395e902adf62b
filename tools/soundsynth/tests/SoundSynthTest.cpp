/*
 * Checks the synthesiser at three levels: rendered buffers, the encoder's round trip and the sound
 * files stored in the assets folder. Encoded files are read back through stb_vorbis, an
 * implementation independent of the encoder. Loop tests bring rendered or decoded audio into one
 * vector per channel and compare the jump at the seam with the ordinary movement of the signal.
 */
#include "AudioBuffer.h"
#include "Music.h"
#include "OggWriter.h"
#include "SoundCatalogue.h"
#include "Tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace
{

using namespace soundsynth;

struct Decoded
{
    bool ok = false;
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples; // interleaved
    // Counts samples per channel. A failed decode leaves channels at 0, which must not reach the
    // division.
    std::int64_t Frames() const { return channels ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
};

// Decodes with the same decoder the game's audio loader uses.
Decoded Decode(const std::filesystem::path& path)
{
    Decoded d;
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(path.string().c_str(), &error, nullptr);
    if (!v)
    {
        return d;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    d.channels = info.channels;
    d.sampleRate = static_cast<int>(info.sample_rate);
    // Room for 4096 frames, whatever the channel count.
    std::vector<float> chunk(4096 * static_cast<std::size_t>(d.channels));
    for (;;)
    {
        // The size passed in counts floats over all channels, but the result counts frames, so the
        // insert below multiplies by the channel count again.
        const int frames = stb_vorbis_get_samples_float_interleaved(v, d.channels, chunk.data(), static_cast<int>(chunk.size()));
        if (frames <= 0)
        {
            break;
        }
        d.samples.insert(d.samples.end(), chunk.begin(), chunk.begin() + frames * d.channels);
    }
    stb_vorbis_close(v);
    d.ok = true;
    return d;
}

// How far the last frame of a loop jumps to its first, against the usual frame-to-frame step
// (99th percentile). A loop that joins cleanly jumps no more than the music moves anyway.
struct SeamMeasure
{
    float seam = 0.0f;
    float usualStep = 0.0f;
};
// Takes the worst seam over the channels but pools their steps. The input needs at least one
// channel with two or more frames, or there would be no step to pick.
SeamMeasure MeasureSeam(const std::vector<std::vector<float>>& channels)
{
    SeamMeasure m;
    std::vector<float> steps;
    for (const auto& c : channels)
    {
        m.seam = std::max(m.seam, std::fabs(c.front() - c.back()));
        for (std::size_t i = 1; i < c.size(); ++i)
        {
            steps.push_back(std::fabs(c[i] - c[i - 1]));
        }
    }
    // Only the element at the 99% position has to be in sorted place, which costs less than a full
    // sort. With 1000 steps that is index 990, so the ten largest steps, such as sharp attacks, do
    // not set the measure.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    m.usualStep = steps[steps.size() * 99 / 100];
    return m;
}

std::vector<std::vector<float>> Channels(const AudioBuffer& b)
{
    std::vector<std::vector<float>> out;
    for (int c = 0; c < b.Channels(); ++c)
    {
        out.emplace_back(b.Channel(c), b.Channel(c) + b.Frames());
    }
    return out;
}

std::vector<std::vector<float>> Channels(const Decoded& d)
{
    std::vector<std::vector<float>> out(d.channels);
    for (std::size_t i = 0; i < d.samples.size(); ++i)
    {
        // Undoes the interleaving: in stereo, sample 5 belongs to channel 1 and becomes its frame
        // 2.
        out[i % d.channels].push_back(d.samples[i]);
    }
    return out;
}

std::filesystem::path TempFile(const char* name)
{
    return std::filesystem::temp_directory_path() / (std::string("soundsynth_test_") + name);
}

TEST(SoundSynth, RendersAreRepeatableAndVariantsDiffer)
{
    const SoundRecipe* first = SoundCatalogue::Find("break0");
    const SoundRecipe* second = SoundCatalogue::Find("break1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const AudioBuffer a = first->render();
    const AudioBuffer b = first->render();
    ASSERT_EQ(a.Frames(), b.Frames());
    // Compares for exact equality, so even a rounding difference between two renders in one run
    // fails.
    EXPECT_TRUE(std::equal(a.Channel(0), a.Channel(0) + a.Frames(), b.Channel(0)));
    const AudioBuffer other = second->render();
    // The lengths are compared first because std::equal would read past the end of a shorter
    // second clip.
    EXPECT_FALSE(other.Frames() == a.Frames() && std::equal(a.Channel(0), a.Channel(0) + a.Frames(), other.Channel(0)));
}

// The game pans effects on the left and right layers, which works on mono clips only; music is a
// stereo loop. Nothing may reach full scale, or the encoder's overshoot would clip.
TEST(SoundSynth, EveryRecipeHasTheShapeOfItsKind)
{
    for (const SoundRecipe& recipe : SoundCatalogue::All())
    {
        SCOPED_TRACE(recipe.name);
        const AudioBuffer sound = recipe.render();
        EXPECT_EQ(sound.SampleRate(), 44100);
        // The lower bound catches a recipe that renders silence or comes out far too quiet.
        EXPECT_GT(sound.Peak(), 0.3f);
        EXPECT_LE(sound.Peak(), 0.9f);
        if (recipe.kind == SoundKind::Effect)
        {
            EXPECT_EQ(sound.Channels(), 1);
            EXPECT_FALSE(sound.Circular());
            EXPECT_LT(sound.Seconds(), 4.0);
            // The last sample must have faded to almost nothing, as a clip cut off at a higher
            // level would click.
            EXPECT_LT(std::fabs(sound.Channel(0)[sound.Frames() - 1]), 1e-3f) << "ends with a click";
        }
        else
        {
            EXPECT_EQ(sound.Channels(), 2);
            EXPECT_TRUE(sound.Circular());
            EXPECT_GE(sound.Seconds(), 40.0);
            EXPECT_LE(sound.Seconds(), 60.0);
        }
    }
}

TEST(SoundSynth, ANoteNearTheEndOfALoopRingsOnAtItsStart)
{
    AudioBuffer loop(8000, 1, 1.0, true);
    Tone tone;
    // The loop lasts 1 s, so a note at 0.9 s starts at frame 7200 of 8000 and reaches the end
    // after 800 frames. What still rings must appear from frame 0 on.
    tone.start = 0.9;
    tone.frequency = 200.0;
    tone.envelope = Envelope::Strike(0.001, 0.3);
    AddTone(loop, tone);
    float startEnergy = 0.0f;
    // Nothing else is in the buffer, so any level in this first tenth of a second comes from the
    // wrapped note.
    for (int i = 0; i < 800; ++i)
    {
        startEnergy = std::max(startEnergy, std::fabs(loop.Channel(0)[i]));
    }
    EXPECT_GT(startEnergy, 0.2f);
    const SeamMeasure m = MeasureSeam(Channels(loop));
    // A lone 200 Hz sine spans 40 frames per cycle and steps quite evenly, so the seam is allowed
    // half as much again as the usual step.
    EXPECT_LE(m.seam, m.usualStep * 1.5f);
}

TEST(SoundSynth, MusicLoopJoinsItsStart)
{
    // Four bars are 16 beats at 80 a minute, a loop of 12 s.
    const AudioBuffer loop = RenderArmor(4);
    const SeamMeasure m = MeasureSeam(Channels(loop));
    EXPECT_LE(m.seam, m.usualStep);
}

TEST(OggWriter, RoundTripKeepsLengthRateAndSignal)
{
    struct Case
    {
        int channels;
        int rate;
        double seconds;
    };
    // These cover mono and stereo, two sample rates, and lengths that do not fill a whole number
    // of encoder chunks: 0.3 s at 44.1 kHz is 13230 frames, or 12 chunks of 1024 and 942 left
    // over.
    const Case cases[] = {{1, 44100, 0.3}, {2, 44100, 1.0}, {1, 22050, 0.05}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.channels) + " ch " + std::to_string(c.rate));
        AudioBuffer sine(c.rate, c.channels, c.seconds);
        for (int ch = 0; ch < c.channels; ++ch)
        {
            for (std::int64_t i = 0; i < sine.Frames(); ++i)
            {
                // The second channel gets 550 Hz instead of 440, so swapped channels would show up
                // as a large error.
                sine.Channel(ch)[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * (440.0 + 110.0 * ch) * i / c.rate));
            }
        }
        const auto path = TempFile("roundtrip.ogg");
        std::string error;
        ASSERT_TRUE(OggWriter::Write(path.string(), sine, 0.4f, 7, "test", error)) << error;
        const Decoded d = Decode(path);
        // Removed before the checks, so a failing one leaves no file in the temporary folder.
        std::filesystem::remove(path);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.channels, c.channels);
        EXPECT_EQ(d.sampleRate, c.rate);
        // An assertion rather than an expectation, because the loop below indexes the decoded
        // samples by the original's length.
        ASSERT_EQ(d.Frames(), sine.Frames());
        double errorEnergy = 0.0;
        double signalEnergy = 0.0;
        const std::vector<float> original = sine.Interleaved();
        for (std::size_t i = 0; i < original.size(); ++i)
        {
            errorEnergy += (d.samples[i] - original[i]) * (d.samples[i] - original[i]);
            signalEnergy += original[i] * original[i];
        }
        // The codec is lossy, so the error is judged by its energy: below 1% of the signal's,
        // which is 20 dB down.
        EXPECT_LT(errorEnergy / signalEnergy, 0.01);
    }
}

TEST(OggWriter, FailureLeavesNoFileBehind)
{
    AudioBuffer sound(44100, 1, 0.1);
    std::string error;
    // The folder is never created, so the encoder accepts the settings and it is the opening of
    // the file that fails.
    const auto missingFolder = TempFile("no_such_folder") / "x.ogg";
    EXPECT_FALSE(OggWriter::Write(missingFolder.string(), sound, 0.4f, 1, "x", error));
    EXPECT_FALSE(error.empty());

    const auto path = TempFile("refused.ogg");
    // A file left by an earlier run would make the existence checks below fail.
    std::filesystem::remove(path);
    error.clear();
    // A sample rate of 0 is refused during encoder setup, before the temporary file is opened.
    AudioBuffer unplayable(0, 1, 10.0);
    EXPECT_FALSE(OggWriter::Write(path.string(), unplayable, 0.4f, 1, "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

// The shipped files are what the tool renders now: present under the name the game asks for,
// decodable, of the right shape, unclipped, and the music loop without a seam.
TEST(ShippedSounds, MatchTheCatalogue)
{
    const std::filesystem::path assets = std::filesystem::path(RINGSHOT_SOURCE_DIR) / "assets";
    for (const SoundRecipe& recipe : SoundCatalogue::All())
    {
        const auto path = assets / SoundCatalogue::RelativePath(recipe);
        SCOPED_TRACE(path.string());
        const Decoded d = Decode(path);
        // The assertion ends the whole test at the first file that is missing or cannot be
        // decoded; the trace names its path.
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.sampleRate, 44100);
        EXPECT_EQ(d.channels, recipe.kind == SoundKind::Music ? 2 : 1);
        float peak = 0.0f;
        for (float s : d.samples)
        {
            peak = std::max(peak, std::fabs(s));
        }
        // Looser than the 0.9 allowed for a fresh render, since lossy coding can push peaks above
        // the original.
        EXPECT_LT(peak, 0.99f);
        if (recipe.kind == SoundKind::Music)
        {
            const SeamMeasure m = MeasureSeam(Channels(d));
            // Measured on decoded audio, so this also covers what encoding does to the two ends of
            // the loop.
            EXPECT_LE(m.seam, m.usualStep);
        }
    }
}

}
