#pragma once

#include "framework/BasePanel.h"

// A blocking panel that closes itself after closetime seconds, or after the number its opening
// passes as argument 0 (a text that is no number closes it at the next frame).
class UILoadingPanel : public BasePanel
{
public:
    float closetime = 30.0f;

    void OnStart() override;
    void OnOpenPanel(const PanelArgs& obj) override;
    // Hides, then cancels a pending self-close.
    void OnClosePanel(const PanelArgs& obj) override;
};

void RegisterUILoadingPanel();
