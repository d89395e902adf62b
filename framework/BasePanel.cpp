/*
 * Forwards a panel's close, hand-over and destroy requests to UIPanelManager, and registers the
 * type so that its name can be loaded from JSON and two of its methods are registered by name.
 * Closing identifies the panel by panel_name, while the other two requests pass the panel itself.
 */
#include "framework/BasePanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "framework/UIPanelManager.h"

#include <nlohmann/json.hpp>

void BasePanel::ClosePanel()
{
    UIPanelManager::instance().ClosePanel(panel_name, {});
}

bool BasePanel::HandOverTo(PanelName pname, const PanelArgs& obj)
{
    return UIPanelManager::instance().HandOver(this, pname, obj);
}

void BasePanel::OnOpenPanel(const PanelArgs& obj) {}

void BasePanel::OnClosePanel(const PanelArgs& obj)
{
    // Deactivating keeps the object and its components alive.
    GetObject()->SetActive(false);
}

void BasePanel::DestroyPanel()
{
    UIPanelManager::instance().DestroyPanel(this);
}

void RegisterBasePanel()
{
    engine::TypeRegistry::Register<BasePanel>("BasePanel")
        .Field(
            "panel_name", engine::FieldKind::String,
            [](BasePanel& panel, const nlohmann::json& value, const engine::ReferenceContext&) {
                if (value.is_string())
                {
                    // Text that names no panel skips the integer branch and ends at the warning
                    // below.
                    if (std::optional<PanelName> name = ParsePanelName(value.get<std::string>()))
                    {
                        panel.panel_name = *name;
                        return true;
                    }
                }
                else if (value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() < PanelNameCount)
                {
                    // The range check makes this cast valid: -1 and PanelNameCount itself are both
                    // refused.
                    panel.panel_name = static_cast<PanelName>(value.get<int>());
                    return true;
                }
                // On refusal panel_name keeps its earlier value.
                engine::detail::WarnField("panel_name", "a PanelName", value);
                return false;
            },
            [](const BasePanel& panel, const engine::ReferenceContext&) {
                // Saved as text, so a name loaded from a number is written back in its string
                // form.
                return nlohmann::json(PanelNameText(panel.panel_name));
            })
        .Method("ClosePanel", &BasePanel::ClosePanel)
        .Method("DestroyPanel", &BasePanel::DestroyPanel);
}
