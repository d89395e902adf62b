#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "framework/SingletonMono.h"
#include "framework/SoundLayer.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace engine
{
class AudioClip;
}

// Every sound of the game goes through here: music and effects by resource path on one of seven
// layers (SoundLayer), each a source with its own volume, pitch and pan. Clips are cached by path
// until the next scene load.
class SoundManager : public SingletonMono<SoundManager>
{
public:
    static constexpr int layerCount = 7;

    // Makes the clip cache and the layers' sources. It does not register the manager: that happens
    // at its first use through instance().
    void OnCreate() override;
    // While enabled it listens for scene loads (OnSceneLoaded).
    void OnEnable() override;
    void OnDisable() override;

    // The clip of a resource path (no extension), from the cache or loaded.
    std::shared_ptr<engine::AudioClip> GetClip(const std::string& fname);
    // Loads the clip of a resource path, uncached; none (and a warning) when it is missing.
    std::shared_ptr<engine::AudioClip> Load(const std::string& fname);

    // Plays on the layer's source, replacing what that source played.
    void PlayEffect(const std::string& fname, int layer, bool isloop);
    void PlayEffect(std::shared_ptr<engine::AudioClip> clip, int layer, bool isloop);
    // Plays once on the layer, on top of whatever the layer plays, with the layer's settings.
    void PlayEffectOneShot(const std::string& fname, int layer, bool isloop);
    void PlayEffectOneShot(std::shared_ptr<engine::AudioClip> clip, int layer, bool isloop);
    void PlayMusic(const std::string& fname);
    void PlaySound(const std::string& fname);

    void Stop(int layer);
    void StopMusic();
    void StopSound();

    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    void SetVolumeByLayer(int layer, float volume);
    // 0 for a layer that does not exist.
    float GetVolumeByLayer(int layer);
    void SetPitchByLayer(int layer, float pitch);
    // -1 (left) to +1 (right).
    void SetPanStereoByLayer(int layer, float val);

    float GetPitchByLayer(int layer) const;
    float GetPanStereoByLayer(int layer) const;
    // The layer's source (tests and diagnostics); null for a layer that does not exist.
    const engine::AudioSource* GetLayerSource(int layer) const;

    // A scene load drops the cached clips.
    void OnSceneLoaded();
    std::size_t CachedClipCount() const { return effclips.size(); }

private:
    // False (with a warning naming the operation) for a layer outside 0 to 6.
    static bool CheckLayer(int layer, const char* operation);

    std::array<engine::AudioSource, layerCount> effPlyers;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> effclips;
    engine::Connection sceneLoad;
};

void RegisterSoundManager();
