#pragma once

#include "AudioBuffer.h"

#include <functional>
#include <string>

namespace soundsynth
{

enum class SoundKind
{
    Effect, // Sound/sfx/: mono, so the game can pan it left or right
    Music,  // Sound/bgm/: stereo loop
};

struct SoundRecipe
{
    std::string name;
    SoundKind kind = SoundKind::Effect;
    std::function<AudioBuffer()> render;
};

}
