#pragma once

#include "SoundRecipe.h"

#include <vector>

namespace soundsynth
{

// The one-shot effects, mono at 44.1 kHz.
std::vector<SoundRecipe> EffectRecipes();

}
