#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

} // namespace engine
