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

std::optional<PcmSound> DecodeFile(const std::string& filePath)
{
    auto bytes = Files::ReadAllText(filePath);
    if (!bytes)
    {
        Log::Error(Format("Could not read the sound file {0}", filePath));
        return std::nullopt;
    }
    ++Decodes();
    std::string error;
    auto sound = AudioDecoder::Decode(*bytes, error);
    if (!sound)
    {
        Log::Error(Format("Could not decode the sound file {0}: {1}", filePath, error));
    }
    return sound;
}
} // namespace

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
    std::optional<PcmSound> sound = DecodeFile(filePath);
    if (!sound)
    {
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(*sound), filePath, true));
    cache[filePath] = clip;
    return clip;
}

const PcmSound& AudioClip::Sound() const
{
    if (samplesReleased_)
    {
        Reload();
    }
    return sound_;
}

bool AudioClip::Reload() const
{
    std::optional<PcmSound> sound = DecodeFile(name_);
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
    if (!AudioDevice::IsOpen())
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
    alBufferData(buffer, format, data, static_cast<ALsizei>(count * 2), sound_.sampleRate);
    if (alGetError() != AL_NO_ERROR)
    {
        Log::Warning(Format("The samples of {0} could not be handed to the sound device", name_));
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffer_ = buffer;
    bufferGeneration_ = AudioDevice::Generation();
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
    if (buffer_ != 0 && AudioDevice::IsOpen() && bufferGeneration_ == AudioDevice::Generation())
    {
        alDeleteBuffers(1, &buffer_);
    }
    buffer_ = 0;
}

} // namespace engine
