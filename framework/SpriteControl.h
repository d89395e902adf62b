#pragma once

#include "framework/SingletonMono.h"

#include <memory>
#include <string>

namespace engine
{
class Sprite;
}

// The one loader of interface icons (store rows, rewards, skins, achievements, coin flights).
class SpriteControl : public SingletonMono<SpriteControl>
{
public:
    // The sprite under "Image/" of that name; null, with the resource manager's error line, when missing.
    std::shared_ptr<engine::Sprite> GetIconByName(const std::string& iconname);
};

void RegisterSpriteControl();
