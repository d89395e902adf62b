#pragma once

#include "SoundRecipe.h"

#include <string>
#include <string_view>
#include <vector>

namespace soundsynth
{

// Every sound the game plays, by the name the game asks for.
class SoundCatalogue
{
public:
    static const std::vector<SoundRecipe>& All();
    static const SoundRecipe* Find(std::string_view name);
    // Path under the assets folder: the game's resource name plus the ".ogg" its loader adds.
    static std::string RelativePath(const SoundRecipe& recipe);
};

}
