#pragma once

// The mode of the home view: the idle title view, the move into a level, and a mode nothing passes.
enum class PanelType
{
    Home = 0,
    GameModel = 1,
    Level = 2,
};
