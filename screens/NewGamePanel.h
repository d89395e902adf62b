#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class NewGamePanel : public engine::Component
{
public:
    static inline int CurBigLevel = 1;
    static inline int CurLevelIdx = 0;
    static inline engine::Event<bool> eventGamePause;
    static inline engine::Event<> eventClearData;

    static bool IsOpen();
};
