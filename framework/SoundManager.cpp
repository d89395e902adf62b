/*
 * Turns a resource path and a layer number into playback on that layer's source. The path
 * overloads check the layer, get the clip from the cache or from disk, and pass it to the clip
 * overloads, which set up the source and start it. The music and sound helpers convert the name to
 * a path and use fixed layers. Volume, pitch and pan go straight to the source, and a scene load
 * empties the cache while the component is enabled.
 */
#include "framework/SoundManager.h"

#include "engine/scene/SceneEvents.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/AppFolders.h"
#include "framework/PathE.h"
#include "framework/SoundLayer.h"

void SoundManager::OnCreate()
{
    // Deliberately not the base hook: the manager registers at its first use.
    effclips.clear();
}

// Guards the array access in its callers, which skip their work on false, so a bad layer costs a
// warning and nothing else.
bool SoundManager::CheckLayer(int layer, const char* operation)
{
    if (layer >= 0 && layer < layerCount)
    {
        return true;
    }
    engine::Log::Warning(engine::Format("SoundManager::{0}: there is no sound layer {1}", operation, layer));
    return false;
}

// The first request for a path loads and stores the clip; a second one before the next scene load
// returns the same shared clip without touching the disk.
std::shared_ptr<engine::AudioClip> SoundManager::GetClip(const std::string& fname)
{
    if (auto it = effclips.find(fname); it != effclips.end())
    {
        return it->second;
    }
    auto clip = Load(fname);
    // A missing clip is not cached, so it is looked up (and warned about) again at the next play.
    if (clip)
    {
        effclips[fname] = clip;
    }
    return clip;
}

// Null means either that no file was found or that it did not decode; GetClip handles both the
// same way.
std::shared_ptr<engine::AudioClip> SoundManager::Load(const std::string& fname)
{
    if (auto path = engine::AppFolders::FindAsset(fname, {".ogg", ".wav"}))
    {
        // A file that does not decode has been logged by the loader.
        return engine::AudioClip::Load(*path);
    }
    engine::Log::Warning(engine::Format("没有找到音效{0}", fname));
    return nullptr;
}

// The layer is checked before GetClip so that a bad number neither loads nor caches a clip.
void SoundManager::PlayEffect(const std::string& fname, int layer, bool isloop)
{
    if (CheckLayer(layer, "PlayEffect"))
    {
        PlayEffect(GetClip(fname), layer, isloop);
    }
}

void SoundManager::PlayEffect(std::shared_ptr<engine::AudioClip> clip, int layer, bool isloop)
{
    if (!CheckLayer(layer, "PlayEffect"))
    {
        return;
    }
    // The check has to come before this cast: a layer of -1 would turn into a huge index.
    engine::AudioSource& source = effPlyers[static_cast<size_t>(layer)];
    source.SetClip(std::move(clip));
    source.SetLoop(isloop);
    source.Play();
}

void SoundManager::PlayEffectOneShot(const std::string& fname, int layer, bool isloop)
{
    if (CheckLayer(layer, "PlayEffectOneShot"))
    {
        PlayEffectOneShot(GetClip(fname), layer, isloop);
    }
}

// The loop flag stays on the source after the call, so a one-shot with isloop false also clears it
// for a looping clip on the same layer.
void SoundManager::PlayEffectOneShot(std::shared_ptr<engine::AudioClip> clip, int layer, bool isloop)
{
    if (!CheckLayer(layer, "PlayEffectOneShot"))
    {
        return;
    }
    engine::AudioSource& source = effPlyers[static_cast<size_t>(layer)];
    // The flag is the layer's; the one-shot itself always plays once.
    source.SetLoop(isloop);
    source.PlayOneShot(std::move(clip));
}

// The converted path is what PlayEffect looks up, so the clip is cached under that path and not
// under fname.
void SoundManager::PlayMusic(const std::string& fname)
{
    PlayEffect(PathE::toMusicPath(fname), SoundLayer::BGM, true);
}

void SoundManager::PlaySound(const std::string& fname)
{
    PlayEffect(PathE::toSoundPath(fname), SoundLayer::Sound, false);
}

void SoundManager::Stop(int layer)
{
    if (CheckLayer(layer, "Stop"))
    {
        effPlyers[static_cast<size_t>(layer)].Stop();
    }
}

void SoundManager::StopMusic()
{
    Stop(SoundLayer::BGM);
}

void SoundManager::StopSound()
{
    Stop(SoundLayer::Sound);
}

void SoundManager::SetMusicVolume(float volume)
{
    SetVolumeByLayer(SoundLayer::BGM, volume);
}

void SoundManager::SetSoundVolume(float volume)
{
    SetVolumeByLayer(SoundLayer::Sound, volume);
}

void SoundManager::SetVolumeByLayer(int layer, float volume)
{
    if (CheckLayer(layer, "SetVolumeByLayer"))
    {
        effPlyers[static_cast<size_t>(layer)].SetVolume(volume);
    }
}

float SoundManager::GetVolumeByLayer(int layer)
{
    // An unknown layer is answered quietly here, without the warning the setters give.
    if (layer < 0 || layer >= layerCount)
    {
        return 0.0f;
    }
    return effPlyers[static_cast<size_t>(layer)].Volume();
}

void SoundManager::SetPitchByLayer(int layer, float pitch)
{
    if (CheckLayer(layer, "SetPitchByLayer"))
    {
        effPlyers[static_cast<size_t>(layer)].SetPitch(pitch);
    }
}

void SoundManager::SetPanStereoByLayer(int layer, float val)
{
    if (CheckLayer(layer, "SetPanStereoByLayer"))
    {
        effPlyers[static_cast<size_t>(layer)].SetPan(val);
    }
}

float SoundManager::GetPitchByLayer(int layer) const
{
    const engine::AudioSource* source = GetLayerSource(layer);
    return source != nullptr ? source->Pitch() : 0.0f;
}

float SoundManager::GetPanStereoByLayer(int layer) const
{
    const engine::AudioSource* source = GetLayerSource(layer);
    return source != nullptr ? source->Pan() : 0.0f;
}

// The pitch and pan getters rely on this null to return 0 for an unknown layer.
const engine::AudioSource* SoundManager::GetLayerSource(int layer) const
{
    return layer >= 0 && layer < layerCount ? &effPlyers[static_cast<size_t>(layer)] : nullptr;
}

void SoundManager::OnSceneLoaded()
{
    // This drops only the cache's own references; a clip still held elsewhere stays alive.
    effclips.clear();
}

void SoundManager::OnEnable()
{
    // The callback captures this, so the connection is kept for OnDisable to cut.
    sceneLoad = engine::SceneEvents::sceneLoaded.Connect([this] { OnSceneLoaded(); });
}

void SoundManager::OnDisable()
{
    sceneLoad.Disconnect();
}

void RegisterSoundManager()
{
    engine::TypeRegistry::Register<SoundManager>("SoundManager");
}
