/*
 * Puts the logo on its own sorting layer order at start, then, when LoadMain is called, starts the
 * music and opens the first panels.
 */
#include "screens/LogoLoadingPanel.h"

#include "data/PlayerData.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "framework/SoundManager.h"
#include "framework/UIPanelManager.h"

void LogoLoadingPanel::OnStart()
{
    BasePanel::OnStart();
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
    {
        canvas->overrideSorting = true;
    }
}

void LogoLoadingPanel::LoadMain()
{
    SoundManager::instance().PlayMusic("Armor");
    UIPanelManager& panels = UIPanelManager::instance();
    panels.OpenPanel(PanelName::HomePanel, {});
    panels.OpenPanel(PanelName::GameGoldPanel, {});
    PlayerData& player = PlayerData::instance();
    // The reward panel needs both answers to be yes, and it is opened last, after the home and
    // gold panels have been requested.
    if (player.CanShowDailyReward() && player.CanGetSign())
    {
        panels.OpenPanel(PanelName::DailyRewardPanel, {});
    }
}

void RegisterLogoLoadingPanel()
{
    engine::TypeRegistry::Register<LogoLoadingPanel>("LogoLoadingPanel")
        .Base<BasePanel>()
        .Method("LoadMain", &LogoLoadingPanel::LoadMain);
}
