#pragma once

#include <string>

namespace soundsynth
{

class AudioBuffer;

// Encodes a buffer as an OGG Vorbis file (variable bit rate at a quality from -0.1 to 1).
class OggWriter
{
public:
    // A fixed stream serial keeps the file's bytes the same on every run. Returns false with a
    // reason in `error` when the encoder refuses the settings or the file cannot be written.
    static bool Write(const std::string& path, const AudioBuffer& buffer, float quality, int serial,
                      const std::string& title, std::string& error);
};

}
