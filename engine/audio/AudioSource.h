#pragma once

#include <memory>

namespace engine
{

class AudioClip;

// A place sound plays from: one main voice for Play, which each Play restarts, and a small pool of
// voices for PlayOneShot, so one-shots sound on top of each other and of the main voice. Volume,
// pitch and pan are the source's and apply at once to every voice, playing or not.
class AudioSource
{
public:
    // One-shots beyond this many at a time take the voice of the oldest.
    static constexpr int kOneShotVoices = 8;

    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const;

    // Looping applies to the main voice; one-shots always play once.
    void SetLoop(bool loop);
    bool Loop() const;

    // 0 to 1; values outside are clamped.
    void SetVolume(float volume);
    float Volume() const;
    // Playback rate, which moves the pitch with it; 1 is as recorded. Clamped to 1/16 .. 16.
    void SetPitch(float pitch);
    float Pitch() const;
    // Stereo position, -1 left to +1 right; clamped. Only mono clips can be panned.
    void SetPan(float pan);
    float Pan() const;

    // Plays the clip on the main voice from its start, cutting what the main voice played.
    void Play();
    // Plays a clip once on a free voice of the pool, on top of everything else of this source.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Stops the main voice and every one-shot.
    void Stop();

    // The main voice is playing.
    bool IsPlaying() const;
    // Voices playing now, the main voice and one-shots together.
    int PlayingVoices() const;

    // Tops up every voice that plays a streamed clip; the sound device's refill (AudioDevice::Update).
    static void RefillStreams();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
