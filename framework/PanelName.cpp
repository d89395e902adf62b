/*
 * Converts panel values to text and back through one table indexed by the enumeration's number.
 */
#include "framework/PanelName.h"

#include <array>

namespace
{
// The order must follow the enumerators: entry 7 is "HomePanel" because HomePanel = 7. Too many
// names fail to compile, but a missing one leaves an empty text at the end.
constexpr std::array<std::string_view, PanelNameCount> kNames = {
    "None",         "Tips",           "Alert",          "Loading",          "old",
    "Login",        "SettingPanel",   "HomePanel",      "LogoLoadingPanel", "SkinPanel",
    "ChildLock",    "LevelPanel",     "GDPRPanel",      "ChoosePanel",      "NewGamePanel",
    "StorePanel",   "GetMorePanel",   "DailyRewardPanel", "AchievementPanel", "OnlineAwardPanel",
    "GetRewardPanel", "AchieveTipPanel", "GoldFlyPanel", "GameGoldPanel",    "NewSkinPanel",
    "AboutUsPanel", "CDKeyPanel",     "RateTipPanel",   "GuidePanel",       "AgeTipUI",
};
} // namespace

std::string PanelNameText(PanelName name)
{
    const int index = static_cast<int>(name);
    if (index < 0 || index >= PanelNameCount)
    {
        return std::to_string(index);
    }
    return std::string(kNames[static_cast<std::size_t>(index)]);
}

// The match is exact and case-sensitive; number text such as "30" from PanelNameText does not
// parse back.
std::optional<PanelName> ParsePanelName(std::string_view text)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
    {
        if (kNames[i] == text)
        {
            return static_cast<PanelName>(i);
        }
    }
    return std::nullopt;
}
