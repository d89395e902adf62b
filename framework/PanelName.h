#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every screen and dialog. The text name of a value is also the name of its template, "Prefab/{0}".
// old, Login, ChildLock and ChoosePanel have no panel class and are never opened.
enum class PanelName
{
    None = 0,
    Tips = 1,
    Alert = 2,
    Loading = 3,
    old = 4,
    Login = 5,
    SettingPanel = 6,
    HomePanel = 7,
    LogoLoadingPanel = 8,
    SkinPanel = 9,
    ChildLock = 10,
    LevelPanel = 11,
    GDPRPanel = 12,
    ChoosePanel = 13,
    NewGamePanel = 14,
    StorePanel = 15,
    GetMorePanel = 16,
    DailyRewardPanel = 17,
    AchievementPanel = 18,
    OnlineAwardPanel = 19,
    GetRewardPanel = 20,
    AchieveTipPanel = 21,
    GoldFlyPanel = 22,
    GameGoldPanel = 23,
    NewSkinPanel = 24,
    AboutUsPanel = 25,
    CDKeyPanel = 26,
    RateTipPanel = 27,
    GuidePanel = 28,
    AgeTipUI = 29,
};

inline constexpr int PanelNameCount = 30;

// "HomePanel" for PanelName::HomePanel; the number as text for a value outside the list.
std::string PanelNameText(PanelName name);
std::optional<PanelName> ParsePanelName(std::string_view text);
