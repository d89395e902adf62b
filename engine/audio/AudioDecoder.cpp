/*
 * Turns OGG Vorbis and WAV bytes into interleaved 16-bit samples, and writes samples back out as
 * WAV. Decode picks the format from the leading bytes. DecodeWav walks the chunks, checks the
 * format and converts each sample, while DecodeOgg pulls blocks from an OggStream until it runs
 * dry. OggStream can also be used alone to decode piece by piece; it reads from the caller's
 * bytes, which must stay in place while it lives. Failures fill the error text and return nothing.
 */
#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine
{
namespace
{
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Reads little-endian whatever the machine's byte order. The caller must make sure four bytes
// exist at that offset. The top byte is widened to unsigned first, because shifting 128 or more by
// 24 does not fit a signed int.
std::uint32_t ReadU32(std::string_view bytes, std::size_t at)
{
    auto b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::uint16_t ReadU16(std::string_view bytes, std::size_t at)
{
    auto b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

void AppendU32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void AppendU16(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// Maps -1..1 to -32767..32767, so 0.5 becomes 16383.5 and rounds to 16384. Louder values are
// clamped instead of wrapping, and NaN or infinity becomes silence, as lround has no usable result
// for them.
std::int16_t FromFloat(float value)
{
    if (!std::isfinite(value))
    {
        return 0;
    }
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// One sample of the data chunk as 16 bits.
std::int16_t ConvertSample(const unsigned char* p, int bits, bool isFloat)
{
    if (isFloat)
    {
        float value;
        std::memcpy(&value, p, sizeof value);
        return FromFloat(value);
    }
    switch (bits)
    {
    case 8:
        // 8-bit WAV samples are unsigned with silence at 128: 128 gives 0, 255 gives 32512 and 0
        // gives -32768.
        return static_cast<std::int16_t>((p[0] - 128) << 8);
    case 16:
        return static_cast<std::int16_t>(p[0] | (p[1] << 8));
    case 24:
        // Only the top two bytes are kept; the bytes 56 34 12 (hex, lowest first) give 0x1234. The
        // 32-bit case below drops its two lowest bytes the same way.
        return static_cast<std::int16_t>(p[1] | (p[2] << 8));
    default: // 32
        return static_cast<std::int16_t>(p[2] | (p[3] << 8));
    }
}

struct WavFormat
{
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Fills the format and accepts only what ConvertSample can handle. DecodeWav relies on these
// checks for its division by blockAlign and its step from sample to sample.
bool ReadFormat(std::string_view chunk, WavFormat& format, std::string& error)
{
    if (chunk.size() < 16)
    {
        error = "the format chunk is too short";
        return false;
    }
    format.tag = ReadU16(chunk, 0);
    format.channels = ReadU16(chunk, 2);
    format.sampleRate = static_cast<int>(ReadU32(chunk, 4));
    format.blockAlign = ReadU16(chunk, 12);
    format.bits = ReadU16(chunk, 14);
    if (format.tag == kFormatExtensible)
    {
        // The real tag is in the first two bytes of the sub-format at offset 24, so 26 bytes are
        // needed.
        if (chunk.size() < 26)
        {
            error = "the extensible format chunk is too short";
            return false;
        }
        format.tag = ReadU16(chunk, 24);
    }
    bool isFloat = format.tag == kFormatFloat;
    if (format.tag != kFormatPcm && !isFloat)
    {
        error = "only PCM and float WAV data can be played";
        return false;
    }
    if (format.channels < 1 || format.channels > 2)
    {
        error = "only mono and stereo sounds can be played";
        return false;
    }
    bool bitsOk = isFloat ? format.bits == 32
                          : (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    // One frame must be exactly its samples with no padding: 16-bit stereo needs a blockAlign of
    // 4. With channels and bits already checked, this also keeps blockAlign above zero. A rate too
    // large for int turns negative and is refused here too.
    if (!bitsOk || format.sampleRate <= 0 || format.blockAlign != format.channels * format.bits / 8)
    {
        error = "the WAV format values do not fit together";
        return false;
    }
    return true;
}
} // namespace

std::optional<PcmSound> AudioDecoder::Decode(std::string_view bytes, std::string& error)
{
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS")
    {
        return DecodeOgg(bytes, error);
    }
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE")
    {
        return DecodeWav(bytes, error);
    }
    error = "neither an OGG nor a WAV file";
    return std::nullopt;
}

// Gathers the format and data chunks first and converts after the loop, so their order does not
// matter and unknown chunks are skipped. If a kind appears twice, the later one is used.
std::optional<PcmSound> AudioDecoder::DecodeWav(std::string_view bytes, std::string& error)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    {
        error = "not a WAV file";
        return std::nullopt;
    }
    std::optional<WavFormat> format;
    std::string_view data;
    bool haveData = false;
    // The first chunk follows the 12 bytes of RIFF, size and WAVE. Fewer than 8 bytes left cannot
    // hold a chunk header, so the walk ends.
    for (std::size_t at = 12; at + 8 <= bytes.size();)
    {
        std::string_view id = bytes.substr(at, 4);
        std::size_t size = ReadU32(bytes, at + 4);
        std::size_t body = at + 8;
        // Writers that stream sometimes leave the size of the last chunk too large.
        std::size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt ")
        {
            WavFormat read;
            if (!ReadFormat(bytes.substr(body, available), read, error))
            {
                return std::nullopt;
            }
            format = read;
        }
        else if (id == "data")
        {
            data = bytes.substr(body, available);
            haveData = true;
        }
        // A chunk that claims more than the file holds must be the last; its available part has
        // been used above.
        if (size > bytes.size() - body)
        {
            break;
        }
        // Chunks start at even offsets, so an odd size has a padding byte: a body of 5 bytes moves
        // on by 6.
        at = body + size + (size & 1);
    }
    if (!format || !haveData)
    {
        error = "the WAV file lacks its format or its data";
        return std::nullopt;
    }
    PcmSound sound;
    sound.channels = format->channels;
    sound.sampleRate = format->sampleRate;
    // The division drops an incomplete last frame: 10 bytes at a blockAlign of 4 give 2 frames,
    // and the last 2 bytes are ignored.
    std::size_t frames = data.size() / static_cast<std::size_t>(format->blockAlign);
    sound.samples.reserve(frames * static_cast<std::size_t>(sound.channels));
    int width = format->bits / 8;
    auto p = reinterpret_cast<const unsigned char*>(data.data());
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(sound.channels); ++i, p += width)
    {
        sound.samples.push_back(ConvertSample(p, format->bits, format->tag == kFormatFloat));
    }
    return sound;
}

std::optional<PcmSound> AudioDecoder::DecodeOgg(std::string_view bytes, std::string& error)
{
    std::unique_ptr<OggStream> stream = OggStream::Open(bytes, error);
    if (!stream)
    {
        return std::nullopt;
    }
    // Decoded straight into the samples, sized from the stream's length: decoding into a growing
    // buffer and copying it held up to three copies of a long piece of music at once.
    PcmSound sound;
    sound.channels = stream->Channels();
    sound.sampleRate = stream->SampleRate();
    const auto channels = static_cast<std::size_t>(sound.channels);
    // The length from the last page is a hint only: a damaged file may hold more or less.
    constexpr std::size_t chunk = 4096;
    // Sized in advance so that decoding writes straight into place. The hint counts frames, hence
    // the factor for channels.
    sound.samples.resize(stream->LengthHint() * channels);
    std::vector<std::int16_t> beyond(chunk * channels);
    std::size_t filled = 0;
    for (;;)
    {
        // Counts the frames still free in the sized part. With a hint of 10000, the reads ask for
        // 4096, 4096 and 1808 frames; after that room is 0 and further reads go to the side
        // buffer.
        const std::size_t room = (sound.samples.size() - filled) / channels;
        std::int16_t* into = room > 0 ? sound.samples.data() + filled : beyond.data();
        const std::size_t frames = stream->Read(into, room > 0 ? std::min(room, chunk) : chunk);
        if (frames == 0)
        {
            break;
        }
        const std::size_t count = frames * channels;
        if (room == 0)
        {
            // Appending and then raising filled by the same count keeps filled equal to the
            // vector's size, so room stays 0 until the stream ends.
            sound.samples.insert(sound.samples.end(), beyond.begin(), beyond.begin() + static_cast<std::ptrdiff_t>(count));
        }
        filled += count;
    }
    // The hint was too high; the unwritten tail would otherwise play as silence.
    if (filled < sound.samples.size())
    {
        sound.samples.resize(filled);
        sound.samples.shrink_to_fit();
    }
    return sound;
}

std::unique_ptr<OggStream> OggStream::Open(std::string_view bytes, std::string& error)
{
    // The decoder takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(0x7FFFFFFF))
    {
        error = "the OGG file is too large";
        return nullptr;
    }
    int failure = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &failure, nullptr);
    if (vorbis == nullptr)
    {
        error = "the OGG Vorbis data could not be decoded";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0)
    {
        // No OggStream owns the decoder yet, so it has to be closed by hand on this path.
        stb_vorbis_close(vorbis);
        error = "only mono and stereo sounds can be played";
        return nullptr;
    }
    std::unique_ptr<OggStream> stream(new OggStream());
    stream->vorbis_ = vorbis;
    stream->channels_ = info.channels;
    stream->sampleRate_ = static_cast<int>(info.sample_rate);
    return stream;
}

OggStream::~OggStream()
{
    stb_vorbis_close(vorbis_);
}

// Counts frames, that is samples per channel, not single values.
std::size_t OggStream::LengthHint() const
{
    return stb_vorbis_stream_length_in_samples(vorbis_);
}

// Fills up to the given number of frames and returns how many were written; fewer means the stream
// ended or could not go on. The buffer must have room for frames times the channel count.
std::size_t OggStream::Read(std::int16_t* into, std::size_t frames)
{
    std::size_t done = 0;
    // The decoder hands out at most one packet's worth per call.
    while (done < frames)
    {
        // The cap keeps the product with channels_ within an int: at most 1048576 * 2 = 2097152.
        const std::size_t want = std::min<std::size_t>(frames - done, 1u << 20);
        // Takes the room in single samples but returns frames per channel, which is why only the
        // offset and the size are multiplied by the channels.
        const int got = stb_vorbis_get_samples_short_interleaved(
            vorbis_, channels_, into + done * static_cast<std::size_t>(channels_), static_cast<int>(want) * channels_);
        if (got <= 0)
        {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool OggStream::Rewind()
{
    return stb_vorbis_seek_start(vorbis_) != 0;
}

// Writes a 44-byte header and then the samples, all little-endian. Two stereo frames are 4
// samples, so dataSize is 8, the RIFF size is 44 and the result has 52 bytes. The data size is
// even, so no padding byte is needed.
std::string AudioDecoder::EncodeWav(const PcmSound& sound)
{
    std::uint32_t dataSize = static_cast<std::uint32_t>(sound.samples.size() * 2);
    std::uint16_t blockAlign = static_cast<std::uint16_t>(sound.channels * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    AppendU32(out, 36 + dataSize);
    out += "WAVEfmt ";
    AppendU32(out, 16);
    AppendU16(out, kFormatPcm);
    AppendU16(out, static_cast<std::uint16_t>(sound.channels));
    AppendU32(out, static_cast<std::uint32_t>(sound.sampleRate));
    // Bytes per second: 44100 Hz with a blockAlign of 4 gives 176400.
    AppendU32(out, static_cast<std::uint32_t>(sound.sampleRate) * blockAlign);
    AppendU16(out, blockAlign);
    AppendU16(out, 16);
    out += "data";
    AppendU32(out, dataSize);
    for (std::int16_t sample : sound.samples)
    {
        // The cast keeps the bit pattern of negative samples: -1 is written as FF FF.
        AppendU16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

} // namespace engine
