/*
 * Checks that WAV and Ogg Vorbis bytes decode to 16-bit samples, and that malformed input gives no
 * sound but a reason. WAV input is assembled in memory from chunks, which lets each test bend one
 * detail, such as a size, a tag or a padding byte. Ogg input comes from fixture files and is
 * compared with known lengths and with the output of stb_vorbis. Decode picks the format from the
 * bytes, while the sample format test calls the WAV decoder directly.
 */
#include "engine/audio/AudioDecoder.h"

#include "engine/storage/Files.h"

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>
#include <stb/stb_vorbis.h>

namespace
{
using engine::AudioDecoder;
using engine::PcmSound;

// Paths are built from the source directory, so the working directory does not matter. The named
// file must exist, because the result of the read is dereferenced at once.
std::string Fixture(const char* name)
{
    return *engine::Files::ReadAllText(std::string(RINGSHOT_SOURCE_DIR) + "/tests/engine/audio/fixtures/" + name);
}

// A WAV file put together chunk by chunk, to write the odd ones real files contain.
struct WavBuilder
{
    std::string body;

    // WAV numbers are little-endian, so the lowest byte is written first: 0x40000000 becomes 00 00
    // 00 40.
    static std::string U32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
    static std::string U16(std::uint16_t v) { return {char(v), char(v >> 8)}; }

    // The default declaredSize is a marker for "use the real size", and any other value is written
    // as given, even if it is untrue. Chunks start on even offsets, so odd data gets one zero byte
    // that the size does not count: "odd" is stored as four bytes with a size of 3.
    WavBuilder& Chunk(const std::string& id, const std::string& data, std::uint32_t declaredSize = 0xFFFFFFFF)
    {
        body += id + U32(declaredSize == 0xFFFFFFFF ? static_cast<std::uint32_t>(data.size()) : declaredSize) + data;
        if (data.size() % 2 == 1)
        {
            body += '\0';
        }
        return *this;
    }
    WavBuilder& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                       std::uint16_t extensibleTag = 0)
    {
        // Bytes per frame, for example 2 channels * 16 bits / 8 = 4. The byte rate in the header
        // is this times the sample rate.
        std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
        std::string fmt = U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
        if (tag == 0xFFFE)
        {
            // The extensible form adds 22 bytes: 2 for the valid bits, 4 for the channel mask and
            // a 16-byte format id. The real format tag is in the first two bytes of that id, and
            // the rest is left zero here.
            fmt += U16(22) + U16(bits) + U32(0) + U16(extensibleTag) + std::string(14, '\0');
        }
        return Chunk("fmt ", fmt);
    }
    // The RIFF size counts everything after itself, which is the four letters of "WAVE" plus the
    // chunks.
    std::string File() const { return "RIFF" + U32(static_cast<std::uint32_t>(body.size() + 4)) + "WAVE" + body; }
};

TEST(AudioDecoder, WavRoundTripKeepsEverySample)
{
    // Holds both ends of the 16-bit range, where a scaling or clamping mistake would show. Samples
    // alternate between channels, so six values in stereo make three frames.
    PcmSound sound{2, 22050, {0, 1, -1, 32767, -32768, 1234}};
    std::string error;
    auto decoded = AudioDecoder::Decode(AudioDecoder::EncodeWav(sound), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->channels, 2);
    EXPECT_EQ(decoded->sampleRate, 22050);
    EXPECT_EQ(decoded->samples, sound.samples);
    EXPECT_EQ(decoded->FrameCount(), 3u);
}

struct SampleFormatCase
{
    const char* name;
    std::uint16_t tag;
    std::uint16_t bits;
    std::string data;
    std::uint16_t extensibleTag;
};

TEST(AudioDecoder, ReadsEachSampleFormatAs16Bits)
{
    float half = 0.5f;
    std::string floatBytes(reinterpret_cast<const char*>(&half), 4);
    // Each case stores half of full scale, which is 16384 in 16 bits. 8-bit WAV is unsigned around
    // 128, so 0xC0 gives (192 - 128) * 256 = 16384, and the 24-bit value 0x400000 loses its low
    // byte to become 0x4000. The tolerance of 1 leaves room for rounding the float.
    const SampleFormatCase cases[] = {
        {"8-bit", 1, 8, std::string{char(0xC0)}, 0},
        {"16-bit", 1, 16, WavBuilder::U16(0x4000), 0},
        {"24-bit", 1, 24, std::string{0, 0, 0x40}, 0},
        {"32-bit", 1, 32, WavBuilder::U32(0x40000000), 0},
        {"float", 3, 32, floatBytes, 0},
        {"extensible PCM", 0xFFFE, 16, WavBuilder::U16(0x4000), 1},
    };
    for (const SampleFormatCase& c : cases)
    {
        std::string file = WavBuilder().Format(c.tag, 1, 8000, c.bits, c.extensibleTag).Chunk("data", c.data).File();
        std::string error;
        auto sound = AudioDecoder::DecodeWav(file, error);
        ASSERT_TRUE(sound) << c.name << ": " << error;
        ASSERT_EQ(sound->samples.size(), 1u) << c.name;
        EXPECT_NEAR(sound->samples[0], 16384, 1) << c.name;
    }
}

TEST(AudioDecoder, SkipsOtherChunksAndTheirPadding)
{
    // Both foreign chunks have odd lengths, 3 and 5. A reader that forgot the padding byte would
    // look for the next chunk one byte too early and miss it.
    std::string file = WavBuilder()
                           .Chunk("LIST", "odd")
                           .Format(1, 1, 8000, 16)
                           .Chunk("cue ", "12345")
                           .Chunk("data", WavBuilder::U16(7) + WavBuilder::U16(9))
                           .File();
    std::string error;
    auto sound = AudioDecoder::Decode(file, error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->samples, (std::vector<std::int16_t>{7, 9}));
}

TEST(AudioDecoder, AStreamedDataSizeLargerThanTheFileReadsWhatIsThere)
{
    // The chunk claims almost 2 GB but holds four bytes. The decoder has to limit the size to what
    // the file contains, which leaves two samples.
    std::string file =
        WavBuilder().Format(1, 1, 8000, 16).Chunk("data", WavBuilder::U16(5) + WavBuilder::U16(6), 0x7FFFFFF0).File();
    std::string error;
    auto sound = AudioDecoder::Decode(file, error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->samples, (std::vector<std::int16_t>{5, 6}));
}

struct BadFileCase
{
    const char* name;
    std::string bytes;
};

TEST(AudioDecoder, MalformedFilesGiveNothingAndAReason)
{
    std::string pcm = WavBuilder::U16(1) + WavBuilder::U16(2);
    // Apart from the first few, the cases are well-formed files with one thing wrong. The
    // three-channel case, for instance, carries 12 bytes, exactly two full frames, so only the
    // channel count can be the reason for refusing it.
    const BadFileCase cases[] = {
        {"empty", ""},
        {"text", "not a sound at all"},
        {"bare RIFF header", "RIFF\x04\0\0\0WAVE"},
        {"no format chunk", WavBuilder().Chunk("data", pcm).File()},
        {"no data chunk", WavBuilder().Format(1, 1, 8000, 16).File()},
        {"short format chunk", WavBuilder().Chunk("fmt ", "12345678").Chunk("data", pcm).File()},
        {"three channels", WavBuilder().Format(1, 3, 8000, 16).Chunk("data", pcm + pcm + pcm).File()},
        {"12-bit", WavBuilder().Format(1, 1, 8000, 12).Chunk("data", pcm).File()},
        {"zero rate", WavBuilder().Format(1, 1, 0, 16).Chunk("data", pcm).File()},
        {"compressed", WavBuilder().Format(2, 1, 8000, 16).Chunk("data", pcm).File()},
        {"ogg header only", "OggS"},
        {"damaged ogg", Fixture("tone440.ogg").substr(0, 200)},
    };
    for (const BadFileCase& c : cases)
    {
        std::string error;
        EXPECT_FALSE(AudioDecoder::Decode(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(AudioDecoder, DecodesOggVorbisMonoAndStereo)
{
    std::string error;
    auto mono = AudioDecoder::Decode(Fixture("tone440.ogg"), error);
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->sampleRate, 48000);
    // 12000 frames at 48000 Hz are a quarter of a second. The stereo file's 4410 frames at 44100
    // Hz are a tenth, counted per channel pair and not per sample.
    EXPECT_EQ(mono->FrameCount(), 12000u);

    auto stereo = AudioDecoder::Decode(Fixture("stereo.ogg"), error);
    ASSERT_TRUE(stereo) << error;
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->sampleRate, 44100);
    EXPECT_EQ(stereo->FrameCount(), 4410u);
}

// The decoder fills its samples in place, sized from the stream's length; every sample must still be
// what the library's whole-file decoder gives, for the fixtures and the game's longest piece of music.
TEST(AudioDecoder, OggSamplesAreThoseOfTheWholeFileDecoder)
{
    for (const std::string& path : {std::string(RINGSHOT_SOURCE_DIR) + "/tests/engine/audio/fixtures/tone440.ogg",
                                   std::string(RINGSHOT_SOURCE_DIR) + "/tests/engine/audio/fixtures/stereo.ogg",
                                   std::string(RINGSHOT_SOURCE_DIR) + "/assets/Sound/bgm/Armor.ogg"})
    {
        SCOPED_TRACE(path);
        const std::string bytes = *engine::Files::ReadAllText(path);
        int channels = 0;
        int rate = 0;
        short* whole = nullptr;
        // Returns the number of frames per channel, or a negative number on failure, and allocates
        // the sample buffer that whole points to.
        const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                    static_cast<int>(bytes.size()), &channels, &rate, &whole);
        ASSERT_GT(frames, 0);
        std::string error;
        const auto sound = AudioDecoder::Decode(bytes, error);
        ASSERT_TRUE(sound) << error;
        EXPECT_EQ(sound->channels, channels);
        EXPECT_EQ(sound->sampleRate, rate);
        // Must stop the test on a mismatch, because the memcmp below reads this many samples from
        // both buffers.
        ASSERT_EQ(sound->samples.size(), static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
        EXPECT_EQ(std::memcmp(sound->samples.data(), whole, sound->samples.size() * sizeof(short)), 0);
        // Equal capacity and size show that the buffer was sized exactly, with no spare memory
        // kept for a long piece of music.
        EXPECT_EQ(sound->samples.capacity(), sound->samples.size()) << "no room left over";
        // The library allocated this buffer with malloc and leaves it to the caller to release.
        std::free(whole);
    }
}
} // namespace
