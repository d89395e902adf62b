/*
 * Creates panels from templates and opens, stacks and closes them, by name or by pointer.
 * allpanels holds the created panels and openpanels the opened ones, newest last; both store
 * handles that turn null when a panel is destroyed, so lookups prune them first. Opening by name
 * goes from FindCreated to CreatePanel if needed, then to the pointer overload, which records the
 * panel and calls Open to show it. Open and Close leave openpanels alone. A name whose template
 * failed goes into brokenTemplates_ and is not loaded again.
 */
#include "framework/UIPanelManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/ResourceManager.h"

#include <algorithm>

namespace
{
constexpr const char* kNotFound = "没有找到面板 = ";
}

void UIPanelManager::Prune(std::vector<engine::Handle<BasePanel>>& panels)
{
    // After this the loops may dereference each handle without a check of their own.
    std::erase_if(panels, [](const engine::Handle<BasePanel>& panel) { return panel.IsNull(); });
}

engine::Transform* UIPanelManager::PanelParent()
{
    // The object is cached and searched for again once it has been destroyed. A failed search is
    // not cached, so the next call looks, and logs, again.
    if (_panelparent.IsNull())
    {
        engine::SceneObject* found = engine::Scene::Current().FindObject("PanelParent");
        if (found == nullptr)
        {
            engine::Log::Error("UIPanelManager: the scene has no object named PanelParent; panels are made as roots");
            return nullptr;
        }
        _panelparent = engine::ObjectRef(found);
    }
    return &_panelparent->GetTransform();
}

engine::Camera* UIPanelManager::camera2d()
{
    if (_camera2d.IsNull())
    {
        engine::Transform* parent = PanelParent();
        engine::SceneObject* child = parent != nullptr ? parent->GetObject().FindChild("Camera2d") : nullptr;
        if (child == nullptr)
        {
            return nullptr;
        }
        // If the child has no Camera the handle stays null, and the next call repeats the search.
        _camera2d = engine::Handle<engine::Camera>(child->GetComponent<engine::Camera>());
    }
    return _camera2d.Get();
}

void UIPanelManager::ResetTransform(engine::SceneObject& object)
{
    engine::Transform& transform = object.GetTransform();
    // The quaternion takes w first, so this is the identity: no offset, no rotation, scale 1.
    transform.SetLocal(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
    if (engine::RectTransform* rect = object.GetComponent<engine::RectTransform>())
    {
        rect->SetSizeDelta({0.0f, 0.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
}

BasePanel* UIPanelManager::FindCreated(PanelName pname)
{
    Prune(allpanels);
    for (const engine::Handle<BasePanel>& panel : allpanels)
    {
        // Matches the name the panel component itself carries, not the template it came from; the
        // earliest registered one wins.
        if (panel->panel_name == pname)
        {
            return panel.Get();
        }
    }
    return nullptr;
}

engine::Transform* UIPanelManager::IniPrefab(const std::string& pname)
{
    std::shared_ptr<TemplateAsset> asset = ResourceManager::instance().LoadUI(pname);
    if (!asset)
    {
        return nullptr;
    }
    engine::Transform* parent = PanelParent();
    // With no parent the instance becomes a root object.
    engine::SceneObject* instance = asset->Instantiate(parent != nullptr ? &parent->GetObject() : nullptr);
    if (instance == nullptr)
    {
        return nullptr;
    }
    ResetTransform(*instance);
    return &instance->GetTransform();
}

void UIPanelManager::AddPanel(BasePanel* panel)
{
    if (panel == nullptr)
    {
        return;
    }
    Prune(allpanels);
    // Duplicates are judged by object, not by name, so two different panels with the same
    // panel_name can both be registered.
    if (std::any_of(allpanels.begin(), allpanels.end(), [panel](const auto& p) { return p.Get() == panel; }))
    {
        engine::Log::Info("重复的panel = " + PanelNameText(panel->panel_name));
        return;
    }
    allpanels.emplace_back(panel);
}

BasePanel* UIPanelManager::CreatePanel(PanelName pname)
{
    const std::string name = PanelNameText(pname);
    // An earlier failure is final for this manager: the answer is null without another load or
    // error line.
    if (brokenTemplates_.count(pname) != 0)
    {
        return nullptr;
    }
    engine::Transform* root = IniPrefab(name);
    if (root == nullptr)
    {
        brokenTemplates_.insert(pname);
        return nullptr;
    }
    engine::SceneObject& object = root->GetObject();
    BasePanel* panel = object.GetComponent<BasePanel>();
    if (panel == nullptr)
    {
        engine::Log::Error(engine::Format("Prefab/{0} has no panel component; the instance is removed", name));
        engine::Scene::Current().Destroy(&object);
        brokenTemplates_.insert(pname);
        return nullptr;
    }
    AddPanel(panel);
    // Searches by the requested name instead of returning the new panel directly, which catches a
    // template whose component carries another panel_name.
    BasePanel* found = FindCreated(pname);
    if (found == nullptr)
    {
        // Kept registered under its own name, but hidden: it was not asked for.
        engine::Log::Error(engine::Format("Prefab/{0} names its panel {1}; it is kept hidden and not opened", name,
                                          PanelNameText(panel->panel_name)));
        object.SetActive(false);
        brokenTemplates_.insert(pname);
    }
    return found;
}

void UIPanelManager::OpenPanel(PanelName pname, const PanelArgs& obj)
{
    BasePanel* panel = FindCreated(pname);
    if (panel == nullptr)
    {
        panel = CreatePanel(pname);
    }
    if (panel == nullptr)
    {
        engine::Log::Info(kNotFound + PanelNameText(pname));
        return;
    }
    OpenPanel(panel, obj);
}

void UIPanelManager::OpenPanel(BasePanel* temppanel, const PanelArgs& obj)
{
    if (temppanel == nullptr)
    {
        return;
    }
    Prune(openpanels);
    // Reopening moves a panel to the end instead of listing it twice: with A, B, C open, opening A
    // gives B, C, A.
    std::erase_if(openpanels, [temppanel](const auto& p) { return p.Get() == temppanel; });
    // Recorded before Open runs, so a panel that closes itself through the manager inside
    // OnOpenPanel is properly taken out again.
    openpanels.emplace_back(temppanel);
    engine::Log::Info("panel opened: " + PanelNameText(temppanel->panel_name));
    Open(temppanel, obj);
}

bool UIPanelManager::HandOver(BasePanel* from, PanelName pname, const PanelArgs& obj)
{
    // Held as a handle because opening the next panel may destroy the current one.
    const engine::Handle<BasePanel> current(from);
    OpenPanel(pname, obj);
    BasePanel* next = GetPanel(pname);
    // Being listed is not enough, since a panel may have hidden itself while opening; its object
    // must also be active. Until that is certain the current panel is left open.
    if (next == nullptr || !next->GetObject()->ActiveSelf())
    {
        engine::Log::Error(engine::Format("{0} did not open; {1} stays", PanelNameText(pname),
                                          current.IsNull() ? std::string("the current screen")
                                                           : PanelNameText(current->panel_name)));
        return false;
    }
    // When a panel hands over to itself, live equals next and it must not be closed.
    if (BasePanel* live = current.Get(); live != nullptr && live != next)
    {
        ClosePanel(live, {});
    }
    return true;
}

void UIPanelManager::Open(BasePanel* temppanel, const PanelArgs& obj)
{
    if (temppanel == nullptr)
    {
        return;
    }
    const engine::Handle<BasePanel> panel(temppanel);
    engine::SceneObject* object = temppanel->GetObject();
    ResetTransform(*object);
    // Sibling order is set before activation, and OnOpenPanel comes last, so the panel is already
    // placed and active when it receives its arguments.
    object->SetAsLastSibling();
    object->SetActive(true);
    // The enable hooks may have destroyed it.
    if (BasePanel* live = panel.Get())
    {
        live->OnOpenPanel(obj);
    }
}

void UIPanelManager::ClosePanel(PanelName pname, const PanelArgs& obj)
{
    BasePanel* panel = FindCreated(pname);
    if (panel == nullptr)
    {
        engine::Log::Info(kNotFound + PanelNameText(pname));
        return;
    }
    ClosePanel(panel, obj);
}

void UIPanelManager::ClosePanel(BasePanel* temppanel, const PanelArgs& obj)
{
    if (temppanel == nullptr)
    {
        return;
    }
    // The entry goes before OnClosePanel is called, so a panel asking the manager during its
    // closing is no longer reported as open.
    std::erase_if(openpanels, [temppanel](const auto& p) { return p.IsNull() || p.Get() == temppanel; });
    engine::Log::Info("panel closed: " + PanelNameText(temppanel->panel_name));
    temppanel->OnClosePanel(obj);
}

void UIPanelManager::Close(BasePanel* temppanel, const PanelArgs& obj)
{
    // Unlike ClosePanel, this leaves the panel's entry in openpanels.
    if (temppanel != nullptr)
    {
        temppanel->OnClosePanel(obj);
    }
}

void UIPanelManager::BackPanel(const PanelArgs& obj)
{
    Prune(openpanels);
    // The last remaining panel is not closed by going back.
    if (openpanels.size() <= 1)
    {
        return;
    }
    // With A, B, C open, B is shown again, C is closed, and A, B remain. Both handles are copied
    // because the hooks run by Open may change the vector.
    const engine::Handle<BasePanel> below = openpanels[openpanels.size() - 2];
    const engine::Handle<BasePanel> last = openpanels.back();
    // B is shown before C is closed, and it receives no arguments; obj goes to the closing panel.
    Open(below.Get(), {});
    ClosePanel(last.Get(), obj);
}

void UIPanelManager::ChangePanel(PanelName pname, const PanelArgs& obj)
{
    Prune(openpanels);
    if (!openpanels.empty())
    {
        // Calls the panel directly instead of ClosePanel, so its entry stays below the new one and
        // BackPanel can return to it: A, B changed to C gives A, B, C.
        openpanels.back()->OnClosePanel({});
    }
    OpenPanel(pname, obj);
}

void UIPanelManager::DestroyPanel(BasePanel* panel)
{
    if (panel == nullptr)
    {
        return;
    }
    // Taken out of both lists first, so lookups stop finding the panel whenever its object
    // actually goes. The name is not marked as broken, so it can be created anew.
    std::erase_if(allpanels, [panel](const auto& p) { return p.IsNull() || p.Get() == panel; });
    std::erase_if(openpanels, [panel](const auto& p) { return p.IsNull() || p.Get() == panel; });
    engine::Scene::Current().Destroy(panel->GetObject());
}

bool UIPanelManager::PanelIsOpen(PanelName pname)
{
    // Tells whether the panel is listed, not whether it is visible: one set aside by ChangePanel
    // still counts as open.
    return GetPanel(pname) != nullptr;
}

BasePanel* UIPanelManager::GetPanel(PanelName pname)
{
    Prune(openpanels);
    for (const engine::Handle<BasePanel>& panel : openpanels)
    {
        if (panel->panel_name == pname)
        {
            return panel.Get();
        }
    }
    return nullptr;
}

void UIPanelManager::OpenTipPanel(UITips::TipsType ttype, std::function<void(UITips::TipsBtnType)> func,
                                  const std::string& content)
{
    BasePanel* panel = FindCreated(PanelName::Tips);
    if (panel == nullptr)
    {
        engine::Log::Info(kNotFound + PanelNameText(PanelName::Tips));
        panel = CreatePanel(PanelName::Tips);
        if (panel == nullptr)
        {
            return;
        }
    }
    // Uses Open and not OpenPanel, so the question is shown on top without entering openpanels,
    // and BackPanel does not step through it.
    Open(panel, {});
    // The general opening with no arguments comes first; only then are the type, callback and
    // content handed over. If the panel could not be created, func is dropped without being
    // called.
    if (auto* tips = dynamic_cast<UITips*>(panel))
    {
        tips->OnOpenTipsPanel(ttype, std::move(func), content);
    }
    else
    {
        engine::Log::Error("Prefab/Tips carries no UITips; the question cannot be asked");
    }
}

void RegisterUIPanelManager()
{
    engine::TypeRegistry::Register<UIPanelManager>("UIPanelManager");
}
