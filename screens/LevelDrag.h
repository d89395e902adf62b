#pragma once

#include "engine/core/Event.h"
#include "framework/DragOnePage.h"

// The pager of the level list: the shared page snap, announcing its drag ends and snap ends to
// whoever listens (the level list) instead of through callbacks.
class LevelDrag : public DragOnePage
{
public:
    static inline engine::Event<> OnDragEnd;
    static inline engine::Event<> OnMoveEnd;

    void OnCreate() override;
};

void RegisterLevelDrag();
