/*
 * Holds the process's single OpenAL device and context in one shared state, which the static
 * methods read or replace. Both ways of opening close the current device first, then hand the new
 * one to a common start step that makes its context current. With no device open, the queries
 * report the empty state and the refill is not called. Rendering a loopback device alternates
 * refills with short slices, so streamed voices get new data as they play.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

namespace engine
{
namespace
{
struct DeviceState
{
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int sampleRate = 0;
    // Starts at 1, so an object whose stored generation is still 0 never matches. Opening from the
    // start gives 2; reopening then closes (3) and starts (4).
    std::uint32_t generation = 1;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};

DeviceState& State()
{
    static DeviceState state;
    return state;
}

// Kept outside DeviceState so that Close, which resets that state, leaves the refill set for the
// next device.
void (*g_refill)() = nullptr;

// Takes an opened device into use; on failure the device is closed and the null device stays.
bool Start(ALCdevice* device, const ALCint* attributes, bool loopback)
{
    DeviceState& state = State();
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE)
    {
        if (context != nullptr)
        {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return false;
    }
    state.device = device;
    state.context = context;
    state.loopback = loopback;
    // Asks the device for its rate, which may differ from a requested one.
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    state.sampleRate = rate;
    ++state.generation;
    // Pan places each source on a circle around the listener; distance must not change the level.
    alDistanceModel(AL_NONE);
    return true;
}
} // namespace

bool AudioDevice::Open(const std::string& deviceName)
{
    // A failed open therefore leaves no device, even if one was open before.
    Close();
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (device == nullptr || !Start(device, nullptr, false))
    {
        Log::Warning(Format("No sound device could be opened{0}; the game runs without sound",
                            deviceName.empty() ? std::string() : " (" + deviceName + ")"));
        return false;
    }
    return true;
}

bool AudioDevice::OpenLoopback(int sampleRate)
{
    Close();
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE)
    {
        Log::Warning("The sound library has no loopback device");
        return false;
    }
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openLoopback != nullptr ? openLoopback(nullptr) : nullptr;
    if (device == nullptr || renderSamples == nullptr)
    {
        Log::Warning("The loopback sound device could not be opened");
        return false;
    }
    // Key and value pairs ended by 0. Stereo float must match Render, which allots two floats per
    // frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    if (!Start(device, attributes, true))
    {
        Log::Warning("The loopback sound device could not be started");
        return false;
    }
    State().renderSamples = renderSamples;
    return true;
}

void AudioDevice::Close()
{
    DeviceState& state = State();
    if (state.device == nullptr)
    {
        return;
    }
    // The context must stop being current before it is destroyed, and be destroyed before its
    // device closes.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(state.context);
    alcCloseDevice(state.device);
    // Carries the generation on, one higher, so handles made under the closed device count as
    // stale.
    state = DeviceState{nullptr, nullptr, false, 0, state.generation + 1, nullptr};
}

bool AudioDevice::IsOpen()
{
    return State().device != nullptr;
}

bool AudioDevice::IsLoopback()
{
    return State().loopback;
}

int AudioDevice::SampleRate()
{
    return State().sampleRate;
}

std::vector<float> AudioDevice::Render(int frames)
{
    DeviceState& state = State();
    if (!state.loopback || state.renderSamples == nullptr || frames <= 0)
    {
        return {};
    }
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    // For 2500 frames the slices are 1024, 1024 and 452, written at float offsets 0, 2048 and
    // 4096.
    for (int done = 0; done < frames; done += kRefillFrames)
    {
        Update();
        state.renderSamples(state.device, samples.data() + static_cast<std::size_t>(done) * 2,
                            std::min(kRefillFrames, frames - done));
    }
    return samples;
}

void AudioDevice::Update()
{
    if (g_refill != nullptr && IsOpen())
    {
        g_refill();
    }
}

void AudioDevice::SetRefill(void (*refill)())
{
    g_refill = refill;
}

std::uint32_t AudioDevice::Generation()
{
    return State().generation;
}

} // namespace engine
