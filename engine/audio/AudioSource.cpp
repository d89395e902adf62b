#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <AL/al.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine
{
namespace
{
// A voice playing a streamed clip keeps a few buffers queued and refills each one the device has
// played. Queued together they last about 1.4 s at 48 kHz, longer than a scene load stalls the loop.
constexpr int kStreamBuffers = 4;
constexpr std::size_t kStreamFrames = 16384;

struct Stream
{
    std::array<ALuint, kStreamBuffers> buffers{};
    std::uint32_t generation = 0;
    std::unique_ptr<OggStream> decoder;
    std::vector<std::int16_t> scratch;
    bool loop = false;
    // Decoding went on to the end (not looping): what is queued plays out and the voice ends.
    bool ended = false;
};

struct Voice
{
    ALuint source = 0;
    std::uint32_t generation = 0;
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1.0f;
    std::uint64_t startedAt = 0;
    // Made when the voice first plays a streamed clip; its decoder is set while it streams.
    std::unique_ptr<Stream> stream;
};

// The voices whose streams the refill tops up.
std::vector<Voice*>& Streaming()
{
    static std::vector<Voice*> voices;
    return voices;
}

void StopStreaming(Voice& voice)
{
    auto& voices = Streaming();
    voices.erase(std::remove(voices.begin(), voices.end(), &voice), voices.end());
    if (voice.stream)
    {
        voice.stream->decoder.reset();
    }
}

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
    StopStreaming(voice);
    if (IsCurrent(voice))
    {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
    }
    if (voice.stream && voice.stream->buffers[0] != 0 && AudioDevice::IsOpen() &&
        voice.stream->generation == AudioDevice::Generation())
    {
        alDeleteBuffers(kStreamBuffers, voice.stream->buffers.data());
    }
    voice.stream.reset();
    voice.source = 0;
    voice.clip.reset();
}

bool IsStreaming(const Voice& voice)
{
    return voice.stream && voice.stream->decoder;
}

bool Playing(const Voice& voice)
{
    if (!IsCurrent(voice))
    {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // A stream that ran dry before its refill still plays: the next refill starts it again.
    return state == AL_PLAYING || (IsStreaming(voice) && !voice.stream->ended);
}

// Decodes the next piece of the stream into the buffer; false when nothing is left to queue.
bool Fill(Voice& voice, ALuint buffer)
{
    Stream& stream = *voice.stream;
    OggStream& decoder = *stream.decoder;
    const auto channels = static_cast<std::size_t>(decoder.Channels());
    stream.scratch.resize(kStreamFrames * channels);
    std::size_t filled = 0;
    bool rewound = false;
    while (filled < kStreamFrames && !stream.ended)
    {
        const std::size_t got = decoder.Read(stream.scratch.data() + filled * channels, kStreamFrames - filled);
        filled += got;
        if (got > 0)
        {
            rewound = false;
        }
        // At the end a looping stream goes on from its start, in the same buffer so no gap is heard;
        // a stream that gives nothing even from its start ends.
        else if (stream.loop && !rewound && decoder.Rewind())
        {
            rewound = true;
        }
        else
        {
            stream.ended = true;
        }
    }
    if (filled == 0)
    {
        return false;
    }
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, stream.scratch.data(),
                 static_cast<ALsizei>(filled * channels * sizeof(std::int16_t)), decoder.SampleRate());
    return true;
}

// Queues a refill of every buffer the device has played, and restarts a stream that ran dry.
void Refill(Voice& voice)
{
    if (!IsCurrent(voice) || !IsStreaming(voice))
    {
        StopStreaming(voice);
        return;
    }
    ALint processed = 0;
    alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(voice.source, 1, &buffer);
        if (Fill(voice, buffer))
        {
            alSourceQueueBuffers(voice.source, 1, &buffer);
        }
    }
    ALint queued = 0;
    alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && queued > 0 && !voice.stream->ended)
    {
        alSourcePlay(voice.source);
    }
    else if (state != AL_PLAYING)
    {
        StopStreaming(voice);
    }
}

// Starts the stream of the voice's clip from its first frame; false when it cannot be decoded.
bool StartStream(Voice& voice, bool looping)
{
    if (!voice.stream)
    {
        voice.stream = std::make_unique<Stream>();
    }
    Stream& stream = *voice.stream;
    if (stream.buffers[0] == 0 || stream.generation != AudioDevice::Generation())
    {
        alGetError();
        alGenBuffers(kStreamBuffers, stream.buffers.data());
        if (alGetError() != AL_NO_ERROR)
        {
            stream.buffers = {};
            Log::Warning(Format("No sound buffers could be made to stream {0}", voice.clip->Name()));
            return false;
        }
        stream.generation = AudioDevice::Generation();
    }
    stream.decoder = voice.clip->OpenStream();
    if (!stream.decoder)
    {
        return false;
    }
    stream.loop = looping;
    stream.ended = false;
    int queued = 0;
    for (ALuint buffer : stream.buffers)
    {
        if (!Fill(voice, buffer))
        {
            break;
        }
        alSourceQueueBuffers(voice.source, 1, &buffer);
        ++queued;
    }
    if (queued == 0)
    {
        stream.decoder.reset();
        return false;
    }
    Streaming().push_back(&voice);
    AudioDevice::SetRefill(&AudioSource::RefillStreams);
    return true;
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
        Halt(voice);
        // Stopped, every queued buffer counts as played and is let go here.
        alSourcei(voice.source, AL_BUFFER, 0);
        voice.clip = std::move(clipToPlay);
        voice.startedAt = ++plays;
        if (voice.clip->Streamed())
        {
            // The stream loops itself: a looping source would replay only what is queued.
            alSourcei(voice.source, AL_LOOPING, AL_FALSE);
            if (!StartStream(voice, looping))
            {
                return;
            }
        }
        else
        {
            alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(voice.clip->BufferHandle()));
            alSourcei(voice.source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        }
        Apply(voice);
        alSourcePlay(voice.source);
    }

    static void Halt(Voice& voice)
    {
        StopStreaming(voice);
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
    Voice& main = impl_->main;
    if (IsStreaming(main))
    {
        Stream& stream = *main.stream;
        stream.loop = loop;
        // Decoding had reached the end: the refill goes on from the start.
        if (loop && stream.ended && stream.decoder->Rewind())
        {
            stream.ended = false;
        }
    }
    else if (IsCurrent(main))
    {
        alSourcei(main.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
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
    for (Voice& shot : impl_->shots)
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

void AudioSource::RefillStreams()
{
    // A copy: a voice that has played out leaves the list.
    const std::vector<Voice*> voices = Streaming();
    for (Voice* voice : voices)
    {
        Refill(*voice);
    }
}

} // namespace engine
