#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct stb_vorbis;

namespace engine
{

// Sound samples in memory: 16-bit, interleaved when there are two channels.
struct PcmSound
{
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;

    std::size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Turns the bytes of an OGG Vorbis or a WAV file (told apart by their content) into samples.
// Mono and stereo only. Malformed input gives nothing and a reason, never a crash.
class AudioDecoder
{
public:
    static std::optional<PcmSound> Decode(std::string_view bytes, std::string& error);
    static std::optional<PcmSound> DecodeWav(std::string_view bytes, std::string& error);
    static std::optional<PcmSound> DecodeOgg(std::string_view bytes, std::string& error);

    // A 16-bit PCM WAV file of the samples (tests and tools write their sounds with it).
    static std::string EncodeWav(const PcmSound& sound);
};

// An OGG Vorbis decoder that hands out the samples a piece at a time, for sounds too long to hold
// decoded. It reads from the bytes it was opened on, which must outlive it.
class OggStream
{
public:
    // Nothing, and a reason, for data that is not a mono or stereo OGG Vorbis stream.
    static std::unique_ptr<OggStream> Open(std::string_view bytes, std::string& error);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // Frames in the stream as its last page tells; a damaged file may hold more or fewer.
    std::size_t LengthHint() const;
    // Decodes up to `frames` frames (interleaved) into `into`; fewer only at the end of the stream.
    std::size_t Read(std::int16_t* into, std::size_t frames);
    // Back to the first frame; false when the stream cannot seek.
    bool Rewind();

private:
    OggStream() = default;
    stb_vorbis* vorbis_ = nullptr;
    int channels_ = 0;
    int sampleRate_ = 0;
};

} // namespace engine
