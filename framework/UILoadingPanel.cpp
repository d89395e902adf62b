/*
 * Schedules the panel's own closing as a delayed call named "ClosePanel" on each opening and
 * cancels it on closing. The cancel matters when the panel is closed early: the old call would
 * otherwise cut short the next opening.
 */
#include "framework/UILoadingPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

#include <charconv>

namespace
{
// Invariant decimal notation; 0 for anything else.
float ReadSeconds(const std::string& text)
{
    float value = 0.0f;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin != end && *begin == ' ')
    {
        ++begin;
    }
    // from_chars takes no plus sign, so it is skipped here: "+2.5" gives 2.5, while "5s" leaves a
    // rest unread and gives 0.
    if (begin != end && *begin == '+')
    {
        ++begin;
    }
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end ? value : 0.0f;
}
} // namespace

void UILoadingPanel::OnStart()
{
    BasePanel::OnStart();
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
    {
        canvas->overrideSorting = true;
    }
}

void UILoadingPanel::OnOpenPanel(const PanelArgs& obj)
{
    BasePanel::OnOpenPanel(obj);
    float seconds = closetime;
    // closetime applies only when there are no arguments at all; an unreadable argument means 0
    // seconds, not the default.
    if (!obj.empty())
    {
        seconds = ReadSeconds(TryArgText(obj, 0).value_or(""));
    }
    Invoke("ClosePanel", seconds);
}

void UILoadingPanel::OnClosePanel(const PanelArgs& obj)
{
    BasePanel::OnClosePanel(obj);
    CancelInvoke("ClosePanel");
}

void RegisterUILoadingPanel()
{
    engine::TypeRegistry::Register<UILoadingPanel>("UILoadingPanel")
        .Base<BasePanel>()
        .Field("closetime", &UILoadingPanel::closetime);
}
