/*
 * Joins the effect and music recipes into one list, effects first, which is built on first use and
 * then shared. Lookup scans it by name and returns a pointer into it, or null, so callers must not
 * free the result.
 */
#include "SoundCatalogue.h"

#include "Effects.h"
#include "Music.h"

namespace soundsynth
{

const std::vector<SoundRecipe>& SoundCatalogue::All()
{
    static const std::vector<SoundRecipe> recipes = [] {
        std::vector<SoundRecipe> all = EffectRecipes();
        for (SoundRecipe& music : MusicRecipes())
        {
            all.push_back(std::move(music));
        }
        return all;
    }();
    return recipes;
}

const SoundRecipe* SoundCatalogue::Find(std::string_view name)
{
    for (const SoundRecipe& recipe : All())
    {
        if (recipe.name == name)
        {
            return &recipe;
        }
    }
    return nullptr;
}

std::string SoundCatalogue::RelativePath(const SoundRecipe& recipe)
{
    const char* folder = recipe.kind == SoundKind::Music ? "Sound/bgm/" : "Sound/sfx/";
    return folder + recipe.name + ".ogg";
}

}
