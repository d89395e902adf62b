/*
 * Pauses play while the settings dialog is open and passes its buttons on to the host, the save
 * and other panels. Opening raises eventGamePause with true and closing raises it with false, so
 * whoever listens relies on both calls arriving in turn. What the dialog offers is decided at each
 * opening from the host's answers and from which panels are open. Sharing runs in two halves: the
 * click notes the time and registers a callback, and the callback pays gold according to how long
 * the player was away.
 */
#include "screens/SettingPanel.h"

#include "data/ConstData.h"
#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/AppConst.h"
#include "framework/LanguageManager.h"
#include "framework/MainMono.h"
#include "framework/UIPanelManager.h"
#include "platform/GameADManager.h"
#include "screens/GameGoldPanel.h"

#include <chrono>

void SettingPanel::OnStart()
{
    BasePanel::OnStart();
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
    {
        canvas->overrideSorting = true;
    }
}

void SettingPanel::OnEnable()
{
    subscriptions_.push_back(PlayerData::eventUpdateRate.Connect([this] { UpdateRate(); }));
}

void SettingPanel::OnDisable()
{
    subscriptions_.clear();
}

void SettingPanel::OnOpenPanel(const PanelArgs& obj)
{
    BasePanel::OnOpenPanel(obj);
    // The subscription reports changes while the dialog is enabled; the state that already holds
    // at opening has to be read here.
    UpdateRate();
    if (engine::Text* version = text_versions.Get())
    {
        version->SetText(engine::Format("{0}:{1}", LanguageManager::instance().GetTextById(kTextVersion),
                                        AppConst::version));
    }
    eventGamePause.Raise(true);
    InlandSdkTools& host = InlandSdkTools::instance();
    SetActive(obj_share, host.ShowState("share"));
    UIPanelManager& panels = UIPanelManager::instance();
    const bool inGame = panels.PanelIsOpen(PanelName::NewGamePanel);
    // Home only leaves a game: over any other screen nobody would close what lies beneath.
    SetActive(obj_home, inGame && !panels.PanelIsOpen(PanelName::HomePanel));
    if (inGame)
    {
        // The counter is static, so it outlives a single panel object, and openings outside a game
        // do not move it. Starting from 0, the first opening gives 1 and no ad, the second gives 0
        // and asks for one.
        InGameClickedCount = (InGameClickedCount + 1) % 2;
        if (InGameClickedCount == 0)
        {
            GameADManager::instance().ShowInterstitialVideoAd(InterstitialVideoAdType::setting);
        }
    }
    SetActive(obj_aboutUs, host.ShowState("kefu"));
}

void SettingPanel::OnClosePanel(const PanelArgs& obj)
{
    BasePanel::OnClosePanel(obj);
    eventGamePause.Raise(false);
}

void SettingPanel::OnClickedHome()
{
    // Without a home screen the player keeps the settings and the level.
    if (HandOverTo(PanelName::HomePanel))
    {
        eventBackHome.Raise();
    }
}

void SettingPanel::OnClickedShare()
{
    // Taken before the share begins, because ShareCallBack measures the absence from this moment;
    // a second click restarts the count.
    share_opentime = InlandSdkTools::NowTime();
    MainMono::SetShareCallBack([this] { ShareCallBack(); });
    InlandSdkTools::instance().Share(AppConst::productName);
}

void SettingPanel::ShareCallBack()
{
    const auto away = InlandSdkTools::NowTime() - share_opentime;
    // An absence of exactly 5 seconds still pays nothing. This test comes before the gift check,
    // so a hurried return brings neither gold nor the alert.
    if (away <= std::chrono::seconds(kShareMinSeconds))
    {
        return;
    }
    PlayerData& save = PlayerData::instance();
    if (!save.GetShareGift())
    {
        UIPanelManager::instance().OpenPanel(PanelName::Alert,
                                             {LanguageManager::instance().GetTextById(kTextNoShares)});
        return;
    }
    const int gold = ConstData::Share_coin_num();
    // The gold goes into the save before the flight to the counter starts, so the payout does not
    // hang on the animation.
    save.SetPlayerGold(gold, true);
    GameGoldPanel::FlyGoldToCounter(gold, GameGoldPanel::centerTrans.Get());
}

void SettingPanel::OnClickedAboutUs()
{
    InlandSdkTools::instance().showUserCenter();
}

void SettingPanel::OnClickedCDKey()
{
    UIPanelManager::instance().OpenPanel(PanelName::CDKeyPanel, {});
}

void SettingPanel::UpdateRate()
{
    SetActive(obj_rate, PlayerData::instance().GetGotoMarket());
}

void RegisterSettingPanel()
{
    using S = SettingPanel;
    // Fields and handlers are registered under strings that the compiler does not compare with the
    // member names, so a rename has to be carried over here by hand.
    engine::TypeRegistry::Register<SettingPanel>("SettingPanel")
        .Base<BasePanel>()
        .Field("obj_home", &S::obj_home)
        .Field("obj_aboutUs", &S::obj_aboutUs)
        .Field("obj_cdkey", &S::obj_cdkey)
        .Field("obj_rate", &S::obj_rate)
        .Field("obj_share", &S::obj_share)
        .Field("text_versions", &S::text_versions)
        .Method("OnClickedHome", &S::OnClickedHome)
        .Method("OnClickedShare", &S::OnClickedShare)
        .Method("OnClickedAboutUs", &S::OnClickedAboutUs)
        .Method("OnClickedCDKey", &S::OnClickedCDKey)
        .Method("UpdateRate", &S::UpdateRate);
}
