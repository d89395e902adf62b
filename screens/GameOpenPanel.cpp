/*
 * Turns a click on the object's own button into an opened panel. OnStart connects the button to
 * OnClicked, which shows either the alert or the panel chosen by panelname. Registration supplies
 * its own reader and writer for panelname, since the value may come as a name or as a number.
 */
#include "screens/GameOpenPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "framework/LanguageManager.h"
#include "framework/UIPanelManager.h"
#include "platform/InlandSdkTools.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace
{
constexpr int kTextComingSoon = 55;
}

void GameOpenPanel::OnStart()
{
    if (auto* button = GetComponent<engine::Button>())
    {
        button->onClick.AddListener([this] { OnClicked(); });
    }
}

void GameOpenPanel::OnClicked()
{
    UIPanelManager& panels = UIPanelManager::instance();
    // IsTips wins over panelname: the alert opens and the chosen panel is not touched.
    if (IsTips)
    {
        panels.OpenPanel(PanelName::Alert, {LanguageManager::instance().GetTextById(kTextComingSoon)});
        return;
    }
    if (panelname == PanelName::AchievementPanel)
    {
        InlandSdkTools::instance().CustomEvent("Game_Panel_AchievementPanel");
    }
    panels.OpenPanel(panelname, {});
}

void RegisterGameOpenPanel()
{
    engine::TypeRegistry::Register<GameOpenPanel>("GameOpenPanel")
        .Field(
            "panelname", engine::FieldKind::String,
            [](GameOpenPanel& button, const nlohmann::json& value, const engine::ReferenceContext&) {
                // A string goes through ParsePanelName; an integer must lie between 0 and
                // PanelNameCount - 1, so PanelNameCount itself is refused. A refused value is
                // reported and leaves the button's earlier panelname in place.
                std::optional<PanelName> name;
                if (value.is_string())
                {
                    name = ParsePanelName(value.get<std::string>());
                }
                else if (value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() < PanelNameCount)
                {
                    name = static_cast<PanelName>(value.get<int>());
                }
                if (!name)
                {
                    engine::detail::WarnField("panelname", "a PanelName", value);
                    return false;
                }
                button.panelname = *name;
                return true;
            },
            [](const GameOpenPanel& button, const engine::ReferenceContext&) {
                // Written back as the name, even when it was read as a number.
                return nlohmann::json(PanelNameText(button.panelname));
            })
        .Field("IsTips", &GameOpenPanel::IsTips)
        .Method("OnClicked", &GameOpenPanel::OnClicked);
}
