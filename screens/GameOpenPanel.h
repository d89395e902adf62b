#pragma once

#include "engine/scene/Component.h"
#include "framework/PanelName.h"

// A button that opens a panel (or, with IsTips, only says that it is coming soon). It binds itself
// to the button on its own object.
class GameOpenPanel : public engine::Component
{
public:
    PanelName panelname = PanelName::None;
    bool IsTips = false;

    void OnStart() override;
    void OnClicked();
};

void RegisterGameOpenPanel();
