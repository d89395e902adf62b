#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <string>

// Receives the events of the centre-break clips ("next" between stages, "end" after the last):
// clears the rings, hides the play interface, drives the grid effects and reports the end.
class CenterBreak : public engine::Component
{
public:
    static inline engine::Event<> eventCloseGameUI;
    static inline engine::Event<> eventCenterBreakEnd;

    // The gold pieces of a gold centre belong to the presentation layer, which installs how they
    // start: the pooled effect, the object they burst from and their count.
    static inline std::function<void(engine::SceneObject* effect, engine::SceneObject* from, int pieces)>
        startGoldBreak;

    std::string sound_explode = "break_center";
    engine::ObjectRef eff_NomalCenter;

    // Clip events.
    void ClearCircle();
    void PlayBodong();
    void PlayCreateGrid();
    void PlayHuifu();
    void PlayWin();
    void CloseUI() {}

    static void RegisterType();
};

void RegisterCenterBreak();
