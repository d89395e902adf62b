#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine
{
class Text;
} // namespace engine

enum class GameType
{
    CLASSIC = 0,
    TERMINATION = 1,
    EXPANSION = 2,
    ROUND = 3,
    Count = 4,
};

// A game-mode row of an older chooser; the game has one mode, so it shows nothing.
class GameTypeItem : public engine::Component
{
public:
    engine::Handle<engine::Text> text_rate;
    engine::Handle<engine::Text> text_progress;

    void SetValue(GameType type);
};

void RegisterGameTypeItem();
