#pragma once

#include "engine/scene/Component.h"
#include "framework/PanelArgs.h"
#include "framework/PanelName.h"

// The component on the root of every panel template. The manager finds panels only by panel_name,
// which the template sets to the value whose name is the template's name.
//
// Panel classes register with .Base<BasePanel>() so that templates can set panel_name and buttons
// can call ClosePanel:
//   engine::TypeRegistry::Register<HomePanel>("HomePanel").Base<BasePanel>().Method("OnClickedPlay", ...);
class BasePanel : public engine::Component
{
public:
    PanelName panel_name = PanelName::None;

    // Asks the manager to close this panel with no arguments.
    virtual void ClosePanel();
    // Opens pname and closes this panel once pname is open; when it does not open, this panel stays
    // (see UIPanelManager::HandOver).
    bool HandOverTo(PanelName pname, const PanelArgs& obj = {});
    // After the panel is shown, with the opening's arguments. Empty by default.
    virtual void OnOpenPanel(const PanelArgs& obj);
    // When the panel closes, with the closing's arguments. Hides the panel's object by default.
    virtual void OnClosePanel(const PanelArgs& obj);
    // Asks the manager to destroy this panel.
    virtual void DestroyPanel();
    void ClearSound() {}
};

void RegisterBasePanel();
