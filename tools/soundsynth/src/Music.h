#pragma once

#include "SoundRecipe.h"

#include <vector>

namespace soundsynth
{

// The music loops, stereo at 44.1 kHz.
std::vector<SoundRecipe> MusicRecipes();

// The calm loop "Armor": `bars` bars of four beats at 80 beats a minute (16 bars make 48 s).
AudioBuffer RenderArmor(int bars = 16);

}
