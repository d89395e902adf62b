/*
 * Turns each opening that carries a text into a new toast: the template is cloned, reset, switched
 * on and given the text through its UIAlertItem. The panel keeps no list of toasts, so several may
 * be up at once, and each item sees to its own removal.
 */
#include "framework/UIAlertPanel.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "framework/UIAlertItem.h"

void UIAlertPanel::OnStart()
{
    BasePanel::OnStart();
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
    {
        canvas->overrideSorting = true;
    }
}

void UIAlertPanel::OnOpenPanel(const PanelArgs& obj)
{
    BasePanel::OnOpenPanel(obj);
    // An opening without arguments just shows the panel and is no error, unlike one whose argument
    // 0 is nothing.
    if (obj.empty())
    {
        return;
    }
    const std::optional<std::string> text = TryArgText(obj, 0);
    if (!text)
    {
        engine::Log::Warning("UIAlertPanel: the toast's text is missing (argument 0 is nothing); no toast");
        return;
    }
    const engine::SceneObject* original = obj_item.Get();
    if (original == nullptr)
    {
        engine::Log::Error("UIAlertPanel: obj_item is not set; no toast");
        return;
    }
    engine::SceneObject* toast = engine::Templates::Clone(*original, original->Parent());
    if (toast == nullptr)
    {
        return;
    }
    toast->GetTransform().SetLocal(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
    // The template stays inactive, so the copy has to be switched on itself.
    toast->SetActive(true);
    if (UIAlertItem* item = toast->GetComponent<UIAlertItem>())
    {
        item->SetValue(*text);
    }
}

void RegisterUIAlertPanel()
{
    engine::TypeRegistry::Register<UIAlertPanel>("UIAlertPanel").Base<BasePanel>().Field("obj_item", &UIAlertPanel::obj_item);
}
