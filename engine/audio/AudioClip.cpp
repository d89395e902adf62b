/*
 * Loads sounds, shares them by path and hands their samples to OpenAL. Load looks in a cache of
 * weak pointers, then either decodes the whole file or, for a long OGG, keeps the encoded bytes
 * for voices to stream from. BufferHandle uploads a decoded clip on first use and drops the
 * samples of clips that came from files; Sound and BufferHandle bring them back through Reload
 * when needed. A buffer belongs to one device generation and is made again after the device
 * changes. The cache, the decode count and the threshold are unguarded function statics shared by
 * all clips.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

#include <AL/al.h>

#include <map>
#include <optional>

namespace engine
{
namespace
{
// Weak pointers let a clip die with its last user. The expired entry stays until Load is asked for
// that path again.
std::map<std::string, std::weak_ptr<AudioClip>>& Cache()
{
    static std::map<std::string, std::weak_ptr<AudioClip>> cache;
    return cache;
}

int& Decodes()
{
    static int count = 0;
    return count;
}

float& Threshold()
{
    // The longest effect is a few seconds; the music runs for most of a minute.
    static float seconds = 10.0f;
    return seconds;
}

std::optional<std::string> ReadFile(const std::string& filePath)
{
    auto bytes = Files::ReadAllText(filePath);
    if (!bytes)
    {
        Log::Error(Format("Could not read the sound file {0}", filePath));
    }
    return bytes;
}

std::optional<PcmSound> DecodeBytes(std::string_view bytes, const std::string& filePath)
{
    // Counted before decoding, so failed attempts count as well.
    ++Decodes();
    std::string error;
    auto sound = AudioDecoder::Decode(bytes, error);
    if (!sound)
    {
        Log::Error(Format("Could not decode the sound file {0}: {1}", filePath, error));
    }
    return sound;
}

std::optional<PcmSound> DecodeFile(const std::string& filePath)
{
    auto bytes = ReadFile(filePath);
    return bytes ? DecodeBytes(*bytes, filePath) : std::nullopt;
}

bool IsOgg(std::string_view bytes)
{
    return bytes.substr(0, 4) == "OggS";
}
} // namespace

// frames_ is read from the member sound_, as the parameter has already been moved from. It is
// stored separately so that the length stays known after the samples are dropped.
AudioClip::AudioClip(PcmSound sound, std::string name, bool fromFile)
    : sound_(std::move(sound)), name_(std::move(name)), frames_(sound_.FrameCount()), fromFile_(fromFile)
{
}

AudioClip::~AudioClip()
{
    ReleaseBuffer();
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& filePath)
{
    auto& cache = Cache();
    if (auto it = cache.find(filePath); it != cache.end())
    {
        if (auto clip = it->second.lock())
        {
            return clip;
        }
        cache.erase(it);
    }
    auto bytes = ReadFile(filePath);
    if (!bytes)
    {
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip;
    if (IsOgg(*bytes))
    {
        std::string error;
        if (auto stream = OggStream::Open(*bytes, error))
        {
            // Channels and rate are copied out, and the stream is closed, before the bytes are
            // moved below, because the decoder reads straight from that memory.
            PcmSound format{stream->Channels(), stream->SampleRate(), {}};
            const std::size_t frames = stream->LengthHint();
            stream.reset();
            // Compared in frames: at 44100 Hz a threshold of 10 s means more than 441000 frames
            // are streamed, while exactly 441000 are decoded whole.
            if (static_cast<float>(frames) > Threshold() * static_cast<float>(format.sampleRate))
            {
                clip = LoadStreamed(std::make_shared<const std::string>(std::move(*bytes)), std::move(format), frames,
                                    filePath);
            }
        }
    }
    // Reached by WAV files, short OGG files and OGG data the stream could not open; for the last,
    // this second attempt logs the error.
    if (!clip)
    {
        std::optional<PcmSound> sound = DecodeBytes(*bytes, filePath);
        if (!sound)
        {
            return nullptr;
        }
        clip.reset(new AudioClip(std::move(*sound), filePath, true));
    }
    cache[filePath] = clip;
    return clip;
}

// The format comes with no samples, so the frame count is set from the stream's hint, and
// samplesReleased_ makes Sound decode the kept bytes on demand.
std::shared_ptr<AudioClip> AudioClip::LoadStreamed(std::shared_ptr<const std::string> bytes, PcmSound format,
                                                   std::size_t frames, const std::string& filePath)
{
    ++Decodes();
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(format), filePath, true));
    clip->frames_ = frames;
    clip->samplesReleased_ = true;
    clip->encoded_ = std::move(bytes);
    return clip;
}

// The decoder reads from encoded_ without copying it, so this clip must outlive the stream.
std::unique_ptr<OggStream> AudioClip::OpenStream() const
{
    if (!encoded_)
    {
        return nullptr;
    }
    std::string error;
    auto stream = OggStream::Open(*encoded_, error);
    if (!stream)
    {
        Log::Error(Format("Could not decode the sound file {0}: {1}", name_, error));
    }
    return stream;
}

float AudioClip::StreamThreshold()
{
    return Threshold();
}

void AudioClip::SetStreamThreshold(float seconds)
{
    Threshold() = seconds;
}

const PcmSound& AudioClip::Sound() const
{
    if (samplesReleased_)
    {
        Reload();
    }
    return sound_;
}

// On failure sound_ and samplesReleased_ stay as they were, so a later call tries again.
bool AudioClip::Reload() const
{
    std::optional<PcmSound> sound = encoded_ ? DecodeBytes(*encoded_, name_) : DecodeFile(name_);
    if (!sound)
    {
        return false;
    }
    sound_ = std::move(*sound);
    samplesReleased_ = false;
    return true;
}

std::shared_ptr<AudioClip> AudioClip::FromSound(PcmSound sound, std::string name)
{
    // Refused here because BufferHandle knows only the mono and stereo formats and needs a
    // positive rate.
    if (sound.channels < 1 || sound.channels > 2 || sound.sampleRate <= 0)
    {
        Log::Error(Format("The sound {0} has {1} channels at {2} Hz; only mono and stereo can be played", name,
                          sound.channels, sound.sampleRate));
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(sound), std::move(name), false));
}

float AudioClip::Length() const
{
    return sound_.sampleRate > 0 ? static_cast<float>(frames_) / static_cast<float>(sound_.sampleRate) : 0.0f;
}

int AudioClip::DecodeCount()
{
    return Decodes();
}

unsigned int AudioClip::BufferHandle() const
{
    if (!AudioDevice::IsOpen() || encoded_)
    {
        return 0;
    }
    if (buffer_ != 0 && bufferGeneration_ == AudioDevice::Generation())
    {
        return buffer_;
    }
    // A buffer of an earlier device went away with that device.
    buffer_ = 0;
    if (samplesReleased_ && !Reload())
    {
        return 0;
    }
    // Clears an older error, so that the check below speaks only for alGenBuffers.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
    {
        Log::Warning(Format("No sound buffer could be made for {0}", name_));
        return 0;
    }
    ALenum format = sound_.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // An empty sound still needs one silent frame to make a buffer.
    static const std::int16_t silence[2] = {0, 0};
    const std::int16_t* data = sound_.samples.empty() ? silence : sound_.samples.data();
    std::size_t count = sound_.samples.empty() ? static_cast<std::size_t>(sound_.channels) : sound_.samples.size();
    // The size is in bytes: 1000 stereo frames are 2000 samples and 4000 bytes.
    alBufferData(buffer, format, data, static_cast<ALsizei>(count * 2), sound_.sampleRate);
    if (alGetError() != AL_NO_ERROR)
    {
        Log::Warning(Format("The samples of {0} could not be handed to the sound device", name_));
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffer_ = buffer;
    bufferGeneration_ = AudioDevice::Generation();
    // Clips made in memory keep their samples, as there is no file to read them from for a new
    // device.
    if (fromFile_)
    {
        // The device keeps its own copy; the file can give the samples again if ever needed.
        sound_.samples.clear();
        sound_.samples.shrink_to_fit();
        samplesReleased_ = true;
    }
    return buffer_;
}

void AudioClip::ReleaseBuffer() const
{
    // Deleted only under the device generation that made it, since the same number may name
    // another buffer on a later device.
    if (buffer_ != 0 && AudioDevice::IsOpen() && bufferGeneration_ == AudioDevice::Generation())
    {
        alDeleteBuffers(1, &buffer_);
    }
    buffer_ = 0;
}

} // namespace engine
