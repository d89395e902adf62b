/*
 * Builds resource paths by putting a fixed folder before the given name, so "click" as a sound
 * becomes "Sound/sfx/click"; an empty name leaves the folder and its slash.
 */
#include "framework/PathE.h"

#include "engine/core/Format.h"

std::string PathE::toSoundPath(const std::string& name)
{
    return engine::Format("Sound/sfx/{0}", name);
}

std::string PathE::toMusicPath(const std::string& name)
{
    return engine::Format("Sound/bgm/{0}", name);
}

std::string PathE::toPrefabPath(const std::string& name)
{
    return engine::Format("Prefab/{0}", name);
}

std::string PathE::toEffectDir(const std::string& name)
{
    return engine::Format("Effects/{0}", name);
}

std::string PathE::toCharactorDir(const std::string& name)
{
    return engine::Format("Charactor/{0}", name);
}
