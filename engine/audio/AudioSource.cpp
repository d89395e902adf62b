#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#include <AL/al.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine
{
namespace
{
struct Voice
{
    ALuint source = 0;
    std::uint32_t generation = 0;
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1.0f;
    std::uint64_t startedAt = 0;
};

float Clamp(float value, float low, float high, float fallback)
{
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

bool IsCurrent(const Voice& voice)
{
    return voice.source != 0 && AudioDevice::IsOpen() && voice.generation == AudioDevice::Generation();
}

// Makes the voice's device source under the current device; false on the null device.
bool Ensure(Voice& voice)
{
    if (IsCurrent(voice))
    {
        return true;
    }
    voice.source = 0;
    if (!AudioDevice::IsOpen())
    {
        return false;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
    {
        static bool warned = false;
        if (!warned)
        {
            warned = true;
            Log::Warning("The sound device has no more voices; some sounds are not played");
        }
        return false;
    }
    // Placed around the listener by pan alone: no distance, no fall-off.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    voice.source = source;
    voice.generation = AudioDevice::Generation();
    return true;
}

void Release(Voice& voice)
{
    if (IsCurrent(voice))
    {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
    }
    voice.source = 0;
    voice.clip.reset();
}

bool Playing(const Voice& voice)
{
    if (!IsCurrent(voice))
    {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}
} // namespace

struct AudioSource::Impl
{
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    Voice main;
    std::array<Voice, kOneShotVoices> shots;
    std::uint64_t plays = 0;

    ~Impl()
    {
        // Sources go before the clips whose buffers they hold.
        Release(main);
        for (Voice& shot : shots)
        {
            Release(shot);
        }
    }

    void Apply(const Voice& voice) const
    {
        if (!IsCurrent(voice))
        {
            return;
        }
        alSourcef(voice.source, AL_GAIN, volume * voice.volumeScale);
        alSourcef(voice.source, AL_PITCH, pitch);
        float front = std::sqrt(std::max(0.0f, 1.0f - pan * pan));
        alSource3f(voice.source, AL_POSITION, pan, 0.0f, -front);
    }

    void ApplyAll() const
    {
        Apply(main);
        for (const Voice& shot : shots)
        {
            Apply(shot);
        }
    }

    void Start(Voice& voice, std::shared_ptr<AudioClip> clipToPlay, bool looping)
    {
        alSourceStop(voice.source);
        voice.clip = std::move(clipToPlay);
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(voice.clip->BufferHandle()));
        alSourcei(voice.source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        Apply(voice);
        alSourcePlay(voice.source);
        voice.startedAt = ++plays;
    }

    static void Halt(const Voice& voice)
    {
        if (IsCurrent(voice))
        {
            alSourceStop(voice.source);
        }
    }
};

AudioSource::AudioSource() : impl_(std::make_unique<Impl>()) {}

AudioSource::~AudioSource() = default;

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    if (clip != impl_->clip)
    {
        Impl::Halt(impl_->main);
    }
    impl_->clip = std::move(clip);
}

const std::shared_ptr<AudioClip>& AudioSource::Clip() const
{
    return impl_->clip;
}

void AudioSource::SetLoop(bool loop)
{
    impl_->loop = loop;
    if (IsCurrent(impl_->main))
    {
        alSourcei(impl_->main.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

bool AudioSource::Loop() const
{
    return impl_->loop;
}

void AudioSource::SetVolume(float volume)
{
    impl_->volume = Clamp(volume, 0.0f, 1.0f, 0.0f);
    impl_->ApplyAll();
}

float AudioSource::Volume() const
{
    return impl_->volume;
}

void AudioSource::SetPitch(float pitch)
{
    impl_->pitch = Clamp(pitch, 1.0f / 16.0f, 16.0f, 1.0f);
    impl_->ApplyAll();
}

float AudioSource::Pitch() const
{
    return impl_->pitch;
}

void AudioSource::SetPan(float pan)
{
    impl_->pan = Clamp(pan, -1.0f, 1.0f, 0.0f);
    impl_->ApplyAll();
}

float AudioSource::Pan() const
{
    return impl_->pan;
}

void AudioSource::Play()
{
    if (!impl_->clip)
    {
        Impl::Halt(impl_->main);
        return;
    }
    if (Ensure(impl_->main))
    {
        impl_->main.volumeScale = 1.0f;
        impl_->Start(impl_->main, impl_->clip, impl_->loop);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale)
{
    if (!clip || !AudioDevice::IsOpen())
    {
        return;
    }
    auto& shots = impl_->shots;
    auto free = std::find_if(shots.begin(), shots.end(), [](const Voice& v) { return !Playing(v); });
    Voice& voice = free != shots.end()
                       ? *free
                       : *std::min_element(shots.begin(), shots.end(), [](const Voice& a, const Voice& b) {
                             return a.startedAt < b.startedAt;
                         });
    if (Ensure(voice))
    {
        voice.volumeScale = Clamp(volumeScale, 0.0f, 1.0f, 1.0f);
        impl_->Start(voice, std::move(clip), false);
    }
}

void AudioSource::Stop()
{
    Impl::Halt(impl_->main);
    for (const Voice& shot : impl_->shots)
    {
        Impl::Halt(shot);
    }
}

bool AudioSource::IsPlaying() const
{
    return Playing(impl_->main);
}

int AudioSource::PlayingVoices() const
{
    int count = Playing(impl_->main) ? 1 : 0;
    for (const Voice& shot : impl_->shots)
    {
        count += Playing(shot) ? 1 : 0;
    }
    return count;
}

} // namespace engine
