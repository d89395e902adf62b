#pragma once

#include "engine/core/Handle.h"
#include "framework/BasePanel.h"
#include "framework/PanelArgs.h"
#include "framework/PanelName.h"
#include "framework/SingletonMono.h"
#include "framework/UITips.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine
{
class Camera;
class Transform;
} // namespace engine

// Owns every panel: creates one from its template "Prefab/<name>" under the interface root on its
// first opening, keeps it for reuse (closing hides it), and keeps the open ones in a list ordered
// by last opening. Screens change only through OpenPanel, ClosePanel and OpenTipPanel.
class UIPanelManager : public SingletonMono<UIPanelManager>
{
public:
    // Every panel created so far, in creation order, and the open list (most recently opened last).
    std::vector<engine::Handle<BasePanel>> allpanels;
    std::vector<engine::Handle<BasePanel>> openpanels;

    // The interface root: the scene object named "PanelParent" (null, logged, when there is none).
    engine::Transform* PanelParent();
    // The camera of PanelParent's child "Camera2d" (null when there is none).
    engine::Camera* camera2d();

    // Opens the panel, creating it on first use: it goes to the end of the open list and to the top
    // of the drawing order, then its OnOpenPanel runs with the arguments (again, when it was open).
    void OpenPanel(PanelName pname, const PanelArgs& obj = {});
    void OpenPanel(BasePanel* temppanel, const PanelArgs& obj = {});
    // Hands the screen over from `from` to pname: opens pname first and closes `from` only once pname
    // is open, so a missing or failing panel never leaves the player without a screen. When pname
    // does not open, `from` stays as it is and the failure is logged. True when the hand-over happened.
    bool HandOver(BasePanel* from, PanelName pname, const PanelArgs& obj = {});
    // Shows a panel without touching the open list: transform reset, last sibling, active, then
    // OnOpenPanel.
    void Open(BasePanel* temppanel, const PanelArgs& obj = {});
    // Instantiates "Prefab/<pname>" under PanelParent with the transform reset; null when missing.
    engine::Transform* IniPrefab(const std::string& pname);
    // Registers a panel once ("重复的panel = " and its name when it is there already).
    void AddPanel(BasePanel* panel);
    // Closes the first created panel of that name ("没有找到面板 = " and the name when none was created).
    void ClosePanel(PanelName pname, const PanelArgs& obj = {});
    // Takes the panel off the open list and runs its OnClosePanel (also for a panel that was not open).
    void ClosePanel(BasePanel* temppanel, const PanelArgs& obj = {});
    // OnClosePanel only; the open list is unchanged.
    void Close(BasePanel* temppanel, const PanelArgs& obj = {});
    // With more than one open panel: shows the second-to-last and closes the last.
    void BackPanel(const PanelArgs& obj = {});
    // Runs the last open panel's OnClosePanel (it stays in the list), then opens pname.
    void ChangePanel(PanelName pname, const PanelArgs& obj = {});
    // Takes the panel off both lists and destroys its object.
    void DestroyPanel(BasePanel* panel);

    bool PanelIsOpen(PanelName pname);
    // The first open panel of that name, else null (a created but closed panel is not returned).
    BasePanel* GetPanel(PanelName pname);
    template <typename T> T* GetPanel(PanelName pname) { return dynamic_cast<T*>(GetPanel(pname)); }

    // Shows the confirmation dialog (outside the open list) and hands it the layout, the callback and
    // the message.
    void OpenTipPanel(UITips::TipsType ttype, std::function<void(UITips::TipsBtnType)> func,
                      const std::string& content);

private:
    static void ResetTransform(engine::SceneObject& object);
    static void Prune(std::vector<engine::Handle<BasePanel>>& panels);
    BasePanel* FindCreated(PanelName pname);
    // Creates and registers the panel; null (logged) when its template is missing or broken.
    BasePanel* CreatePanel(PanelName pname);

    engine::ObjectRef _panelparent;
    engine::Handle<engine::Camera> _camera2d;
    // Names whose template is missing, has no panel or names another panel: not instantiated again.
    std::set<PanelName> brokenTemplates_;
};

void RegisterUIPanelManager();
