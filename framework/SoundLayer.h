#pragma once

// The seven sound layers; each has its own volume, pitch and pan. The values read
// SoundLayer::SoundOnce and pass as the layer numbers that SoundManager takes.
struct SoundLayer
{
    enum Value : int
    {
        BGM = 0,         // music, looping
        Sound = 1,       // SoundManager::PlaySound
        SoundLoop = 2,   // volume only
        SoundOnce = 3,   // ordinary effects, and break sounds in the centre
        SoundEffVol = 4, // volume only
        SoundLeft = 5,   // break sounds on the left
        SoundRight = 6,  // break sounds on the right
    };
};
