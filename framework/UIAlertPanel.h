#pragma once

#include "engine/scene/SceneObject.h"
#include "framework/BasePanel.h"

// The toast panel: every opening with a text adds a toast, a clone of the inactive obj_item beside
// it; toasts stand at the same place, the newest above. The panel itself stays open.
class UIAlertPanel : public BasePanel
{
public:
    engine::ObjectRef obj_item;

    // Turns on its own sorting, so toasts draw above ordinary panels.
    void OnStart() override;
    void OnOpenPanel(const PanelArgs& obj) override;
};

void RegisterUIAlertPanel();
