#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

// The one sound output of the process. When no device can be opened the null device takes its
// place: every sound call is accepted and nothing is heard, so the game runs on without sound.
// A loopback device renders into memory on demand instead of to a speaker, for tests.
class AudioDevice
{
public:
    // Opens the named output device, or the system's default for "". False (with one warning)
    // when it cannot be opened; the null device is then in use.
    static bool Open(const std::string& deviceName = "");
    // Opens a stereo loopback device at the rate given; false when the library lacks loopback.
    static bool OpenLoopback(int sampleRate = 48000);
    static void Close();

    // A real or loopback device is open; false for the null device.
    static bool IsOpen();
    static bool IsLoopback();
    static int SampleRate();

    // Loopback only: renders the next frames of everything playing, interleaved left, right.
    // Empty when no loopback device is open. Streams are refilled between slices of
    // kRefillFrames, as the frame loop does while a real device plays.
    static std::vector<float> Render(int frames);
    static constexpr int kRefillFrames = 1024;

    // Tops up what streams (once a frame, from the frame loop): the one refill set by the sources.
    static void Update();
    static void SetRefill(void (*refill)());

    // Changes each time a device opens or closes; sources and clips remake their device objects
    // when it differs from the one they were made under.
    static std::uint32_t Generation();
};

} // namespace engine
