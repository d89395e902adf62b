/*
 * Shows and hides a sub-panel that starts closed on each enable. Asking for a video while the
 * network is out of reach opens an alert instead. The countdown is a separate routine that works
 * out the time left from ballnum and lastball and writes it to text_num.
 */
#include "screens/GetBallPanel.h"

#include "engine/core/Format.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"
#include "framework/UIPanelManager.h"
#include "platform/GameADManager.h"
#include "platform/InlandSdkTools.h"

#include <cstdio>

void GetBallPanel::OnEnable()
{
    SetActive(obj_panel, false);
}

void GetBallPanel::OnClickedOpenPanel()
{
    SetActive(obj_panel, true);
}

void GetBallPanel::OnClickedClosePanel()
{
    SetActive(obj_panel, false);
}

bool GetBallPanel::OnBackBtn()
{
    // A missing or hidden sub-panel gives false, which tells the caller that the key was not used
    // here.
    engine::SceneObject* panel = obj_panel.Get();
    if (panel != nullptr && panel->ActiveSelf())
    {
        panel->SetActive(false);
        return true;
    }
    return false;
}

void GetBallPanel::OnClickedPlayAD()
{
    if (!GameADManager::NetworkReachable())
    {
        UIPanelManager::instance().OpenPanel(PanelName::Alert, {LanguageManager::instance().GetTextById(kTextNoNetwork)});
    }
}

void GetBallPanel::SetButtonColor(const engine::Colour& colour, engine::Button* button)
{
    if (button == nullptr)
    {
        return;
    }
    engine::SceneObject* root = button->GetObject();
    for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(true))
    {
        image->SetColor(colour);
    }
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true))
    {
        text->SetColor(colour);
    }
}

engine::Routine GetBallPanel::UpdateBallTime()
{
    while (ballnum < kMaxBalls)
    {
        const auto since = std::chrono::duration_cast<std::chrono::seconds>(InlandSdkTools::NowTime() - lastball);
        // With 300 seconds to a refill, 65 seconds after lastball leave 235, shown as 03:55.
        const long long remaining = kRefillSeconds - since.count();
        if (remaining <= 0)
        {
            co_return;
        }
        if (engine::Text* text = text_num.Get())
        {
            // Two long long values take at most 20 characters each, so with the colon and the
            // terminator 42 bytes are enough.
            char clock[48];
            std::snprintf(clock, sizeof clock, "%02lld:%02lld", remaining / 60, remaining % 60);
            text->SetText(engine::Format("{0}/{1}\n<size=10>{2}</size>", ballnum, kMaxBalls, clock));
        }
        // The time left is worked out from the clock again on each pass, so a late wake-up does
        // not add up to drift.
        co_await engine::WaitRealSeconds{1.0f};
    }
}

void RegisterGetBallPanel()
{
    using G = GetBallPanel;
    engine::TypeRegistry::Register<GetBallPanel>("GetBallPanel")
        .Field("obj_panel", &G::obj_panel)
        .Field("text_num", &G::text_num)
        .Field("btn_buy", &G::btn_buy)
        .Method("OnClickedOpenPanel", &G::OnClickedOpenPanel)
        .Method("OnClickedClosePanel", &G::OnClickedClosePanel)
        .Method("OnClickedPlayAD", &G::OnClickedPlayAD);
}
