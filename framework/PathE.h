#pragma once

#include <string>

// Resource paths of sounds, music and templates from their short names.
class PathE
{
public:
    static std::string toSoundPath(const std::string& name);
    static std::string toMusicPath(const std::string& name);
    static std::string toPrefabPath(const std::string& name);
    static std::string toEffectDir(const std::string& name);
    static std::string toCharactorDir(const std::string& name);
};
