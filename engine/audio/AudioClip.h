#pragma once

#include "engine/audio/AudioDecoder.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{

// A sound to play. Clips loaded from one file are shared: while anyone holds the clip of a path,
// loading that path again gives the same clip without reading the file. An OGG file longer than
// StreamThreshold() is kept encoded and decoded a piece at a time while it plays (music).
class AudioClip
{
public:
    // Loads an OGG Vorbis or WAV file (told apart by content). Nothing, with an error line, when
    // the file is missing or cannot be decoded.
    static std::shared_ptr<AudioClip> Load(const std::string& filePath);
    // A clip of samples made in memory.
    static std::shared_ptr<AudioClip> FromSound(PcmSound sound, std::string name = "");

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    int Channels() const { return sound_.channels; }
    int SampleRate() const { return sound_.sampleRate; }
    std::size_t FrameCount() const { return frames_; }
    float Length() const;
    // The samples. A clip read from a file hands them to the sound device and lets go of its own
    // copy; asking for them again reads the file again (a streamed clip decodes it whole here).
    const PcmSound& Sound() const;

    // The device's buffer of the samples, made on first use under the current device; 0 on the
    // null device and for a streamed clip. For the audio sources.
    unsigned int BufferHandle() const;

    // Played from a decoder that each voice opens with OpenStream, not from one buffer.
    bool Streamed() const { return encoded_ != nullptr; }
    // A decoder at the first frame; nothing for a clip that is not streamed.
    std::unique_ptr<OggStream> OpenStream() const;

    // Seconds above which an OGG file is streamed; for files loaded after the change.
    static float StreamThreshold();
    static void SetStreamThreshold(float seconds);

    // How many files have been read and decoded since the start, to check that caching works.
    static int DecodeCount();

private:
    AudioClip(PcmSound sound, std::string name, bool fromFile);
    static std::shared_ptr<AudioClip> LoadStreamed(std::shared_ptr<const std::string> bytes, PcmSound format,
                                                   std::size_t frames, const std::string& filePath);
    void ReleaseBuffer() const;
    // Decodes the file again after the samples were let go (false, logged, when that fails).
    bool Reload() const;

    mutable PcmSound sound_;
    std::string name_;
    std::size_t frames_ = 0;
    bool fromFile_ = false;
    mutable bool samplesReleased_ = false;
    mutable unsigned int buffer_ = 0;
    mutable std::uint32_t bufferGeneration_ = 0;
    // The file's bytes, for a streamed clip only.
    std::shared_ptr<const std::string> encoded_;
};

} // namespace engine
