/*
 * Runs the game's advertising: it starts the banner cycle, asks the host for interstitials and
 * rewarded videos, and counts down the waits between reward ads. Requests go out through
 * InlandSdkTools, and video answers come back as its events, which OnCreate connects and OnDestroy
 * drops. A rewarded video's scene waits in pendingRewardScene_ between request and answer, so a
 * completion can be matched to what was asked for. Banners alternate between a show step and a
 * hide step, each scheduling the other, with bannerstate_ deciding whether the next show goes
 * ahead. A coroutine started by Initialize ticks the cooldowns kept in PlayerData.
 */
#include "platform/GameADManager.h"

#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "framework/LanguageManager.h"
#include "framework/PanelName.h"
#include "framework/Scheduler.h"
#include "framework/UIPanelManager.h"
#include "platform/InlandSdkTools.h"

namespace
{
// Returns a reference to one function-local static, so the check can be set before any manager
// exists and is shared by the whole program.
std::function<bool()>& NetworkCheck()
{
    static std::function<bool()> check;
    return check;
}
} // namespace

void GameADManager::OnCreate()
{
    SingletonMono<GameADManager>::OnCreate();
    // The bridge hands the host's video answers to whoever listens; this is the listener.
    videoDone_ = InlandSdkTools::eventShowAwardVideoCallBack.Connect([this](const std::string&)
                                                                     { ShowAwardVideoCallBack(); });
    videoFailed_ = InlandSdkTools::eventShowAwardVideoFailedCallBack.Connect(
        [this](const std::string& msg) { ShowAwardVideoFailedCallBack(msg); });
}

void GameADManager::OnDestroy()
{
    // Either step may be waiting, depending on the phase of the banner cycle, so both timers are
    // removed; each is bound to this object, as are the two event handlers.
    Scheduler& scheduler = Scheduler::Instance();
    scheduler.RemoveTimer(Scheduler::OnScheduler::Of<&GameADManager::BannerShowStep>(this));
    scheduler.RemoveTimer(Scheduler::OnScheduler::Of<&GameADManager::BannerHideStep>(this));
    videoDone_.Disconnect();
    videoFailed_.Disconnect();
    SingletonMono<GameADManager>::OnDestroy();
}

// --- switches and queries ----------------------------------------------------------------------

bool GameADManager::IncludeAD()
{
    return InlandSdkTools::instance().IncludeAD();
}

bool GameADManager::IncentiveAd()
{
    return InlandSdkTools::instance().ShowState("incentive_ad_2");
}

bool GameADManager::HasAwardVideoAD(const std::string& eventtype)
{
    // The scene plays no part in the answer: one readiness state serves every eventtype.
    return InlandSdkTools::instance().isReadyRewardVideo();
}

int GameADManager::AwardADWaitTime()
{
    return PlayerData::instance().GetCoinAdNeedTime();
}

int GameADManager::AwardShopADWaitTime()
{
    return PlayerData::instance().GetCoinShopAdNeedTime();
}

bool GameADManager::AdHostPresent()
{
    // A transport named "none" means there is no host; the desktop host answers "desktop" and so
    // counts as present.
    return InlandSdkTools::Transport().Name() != "none";
}

void GameADManager::SetNetworkCheck(std::function<bool()> check)
{
    NetworkCheck() = std::move(check);
}

bool GameADManager::NetworkReachable()
{
    const auto& check = NetworkCheck();
    // With no check installed the network counts as reachable.
    return !check || check();
}

// --- set-up ------------------------------------------------------------------------------------

void GameADManager::isOpenAd(bool value)
{
    isOpenAd_ = value;
    eventUpdateAdState.Raise();
}

void GameADManager::Initialize()
{
    IniAds(false);
    // Initialize may be called again: the ad set-up repeats, but a second ticker would update the
    // cooldowns twice per interval. The ticker starts even when IniAds found no host.
    if (!IsRoutineRunning("CooldownTicker"))
    {
        StartRoutine(CooldownTicker(), "CooldownTicker");
    }
}

void GameADManager::IniAds(bool isgdpr)
{
    if (!AdHostPresent())
    {
        engine::Log::Info("GameADManager: no ad host; ad set-up skipped");
        return;
    }
    isOpenAd(false);
    InlandSdkTools& sdk = InlandSdkTools::instance();
    sdk.loadRewardVideo();
    sdk.loadInterstitial();
    sdk.loadInterstitialVideoAd();
    UpdateBannerState();
}

void GameADManager::UpdateBannerState()
{
    // While ads are excluded the flag stays false, so a later call can still start the cycle; once
    // it is true, further calls leave the running cycle alone.
    if (!bannerstate_ && IncludeAD())
    {
        // Must be set first, because BannerShowStep returns at once while the flag is false.
        bannerstate_ = true;
        BannerShowStep();
    }
}

// --- banner cycle ------------------------------------------------------------------------------

void GameADManager::BannerShowStep()
{
    // Once ads are excluded at a show step the cycle ends for the run.
    if (!IncludeAD() || !bannerstate_)
    {
        return;
    }
    Scheduler& scheduler = Scheduler::Instance();
    scheduler.RemoveTimer(Scheduler::OnScheduler::Of<&GameADManager::BannerShowStep>(this));
    InlandSdkTools::instance().ShowBannerAd("main", true);
    scheduler.AddTimer(kBannerShownSeconds, false,
                       Scheduler::OnScheduler::Of<&GameADManager::BannerHideStep>(this));
}

void GameADManager::BannerHideStep()
{
    Scheduler& scheduler = Scheduler::Instance();
    scheduler.RemoveTimer(Scheduler::OnScheduler::Of<&GameADManager::BannerHideStep>(this));
    InlandSdkTools::instance().HideBannerAd();
    scheduler.AddTimer(kBannerHiddenSeconds, false,
                       Scheduler::OnScheduler::Of<&GameADManager::BannerShowStep>(this));
}

void GameADManager::ShowBannerAd(const std::string& eventtype, bool isbottom)
{
    if (IncludeAD())
    {
        bannerstate_ = true;
        BannerShowStep();
    }
}

void GameADManager::HideBannerAd()
{
    // The hide step also schedules the next show. Clearing the flag afterwards makes that show
    // return without displaying or scheduling anything, which ends the cycle until ShowBannerAd
    // sets the flag again.
    BannerHideStep();
    bannerstate_ = false;
}

// --- interstitials -----------------------------------------------------------------------------

void GameADManager::ShowInterstitialVideoAd(const std::string& eventtype)
{
    if (IncludeAD())
    {
        InlandSdkTools::instance().LoadAndShowInterstitialVideoAd(eventtype);
    }
}

void GameADManager::ShowInterstitial(const std::string& eventtype)
{
    if (IncludeAD())
    {
        InlandSdkTools::instance().LoadAndShowInterstitial(eventtype);
    }
}

// --- rewarded videos ---------------------------------------------------------------------------

void GameADManager::PlayAwardVideo(const std::string& eventtype)
{
    if (!NetworkReachable())
    {
        OpenAlert(kTextNoNetwork);
    }
    if (HasAwardVideoAD(eventtype))
    {
        curShowRewardVideoScene_ = eventtype;
        eventUpdateAdState.Raise();
        if (IncludeAD())
        {
            // Only a video actually asked for may be answered with a reward.
            pendingRewardScene_ = eventtype;
            InlandSdkTools::instance().LoadAndShowRewardVideoAD(eventtype);
        }
        return;
    }
    // Nothing becomes pending on this path; the load is requested so that a later attempt may find
    // a video ready.
    InlandSdkTools::instance().loadRewardVideo();
    OpenAlert(kTextNoVideo);
}

void GameADManager::ShowAwardVideoCallBack()
{
    // One reward per video: a repeated or unasked completion grants nothing.
    if (!pendingRewardScene_)
    {
        engine::Log::Info("GameADManager: video completion with no video pending; nothing granted");
        return;
    }
    // Copied before the reset destroys the stored string. Resetting before the reward is raised
    // also lets a listener request another video without its new scene being wiped. If a host
    // completes "shop" twice, the first call grants "shop" and the second finds nothing pending.
    const std::string scene = *pendingRewardScene_;
    pendingRewardScene_.reset();
    ShowAwardVideoCallBack(scene);
}

void GameADManager::ShowAwardVideoFailedCallBack()
{
    // Dropping the scene means a completion arriving after the failure grants nothing.
    if (pendingRewardScene_)
    {
        engine::Log::Info("GameADManager: video for \"" + *pendingRewardScene_ + "\" not completed; nothing granted");
        pendingRewardScene_.reset();
    }
}

// Announces the reward without checking for a pending video; that check belongs to the overload
// without arguments. For scene "shop" it logs the custom event "AD_Finish_shop", then raises the
// reward event with "shop".
void GameADManager::ShowAwardVideoCallBack(const std::string& msg)
{
    InlandSdkTools::instance().CustomEvent("AD_Finish_" + msg);
    eventUpdateAdState.Raise();
    eventAwardVideoCallBack.Raise(msg);
}

void GameADManager::OpenAlert(int textId)
{
    UIPanelManager::instance().OpenPanel(PanelName::Alert, {LanguageManager::instance().GetTextById(textId)});
}

// --- cooldowns ---------------------------------------------------------------------------------

engine::Routine GameADManager::CooldownTicker()
{
    for (;;)
    {
        co_await engine::WaitRealSeconds{1.0f};
        // Testing for a positive wait before the update makes the event fire only on the step that
        // reaches zero. A wait of 1 that becomes 0 raises it once; the next pass reads 0 and skips
        // the block. The wait must land exactly on 0, as a negative value would raise nothing.
        if (AwardADWaitTime() > 0)
        {
            PlayerData::instance().UpdateNeedTime();
            if (AwardADWaitTime() == 0)
            {
                eventAwardADCountDown.Raise();
            }
        }
        // The shop cooldown runs independently, so both events can be raised in the same pass.
        if (AwardShopADWaitTime() > 0)
        {
            PlayerData::instance().UpdateShopNeedTime();
            if (AwardShopADWaitTime() == 0)
            {
                eventAwardShopADCountDown.Raise();
            }
        }
    }
}

void RegisterGameADManager()
{
    engine::TypeRegistry::Register<GameADManager>("GameADManager");
}
