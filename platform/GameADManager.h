#pragma once

#include "engine/core/Event.h"
#include "engine/time/Routine.h"
#include "framework/SingletonMono.h"
#include "platform/AdTypes.h"

#include <functional>
#include <optional>
#include <string>

// Decides when ads are asked of the host and relays what the host reports back: preloads at
// start, an endless banner cycle (25 s shown, 5 s hidden), interstitials by kind, rewarded videos
// by scene with their completion passed to the screen that asked, and the once-a-second countdown
// of the two ad-offer cooldowns kept in the save.
class GameADManager : public SingletonMono<GameADManager>
{
  public:
    static constexpr float kBannerShownSeconds = 25.0f;
    static constexpr float kBannerHiddenSeconds = 5.0f;
    static constexpr int kTextNoNetwork = 1;
    static constexpr int kTextNoVideo = 56;

    // isOpenAd was assigned (ad set-up), a rewarded video went to the host, or one completed.
    static inline engine::Event<> eventUpdateAdState;
    // A rewarded video completed for this scene; each screen acts only on its own scene name.
    static inline engine::Event<const std::string&> eventAwardVideoCallBack;
    static inline engine::Event<> eventAwardADCountDown;
    static inline engine::Event<> eventAwardShopADCountDown;
    static inline engine::Event<const std::string&> eventAwardVideoFailed;

    void OnCreate() override;
    void OnDestroy() override;

    // Asked anew on every read.
    bool IncludeAD();
    bool IncentiveAd();
    bool HasAwardVideoAD(const std::string& eventtype);
    int AwardADWaitTime();
    int AwardShopADWaitTime();

    bool isOpenAd() const { return isOpenAd_; }

    // Ad set-up, then the cooldown ticker; the start-up object calls it once.
    void Initialize();
    // Ad set-up; the argument is not used. The consent dialog runs it again.
    void IniAds(bool isgdpr);
    void UpdateBannerState();

    void ShowInterstitialVideoAd(const std::string& eventtype);
    void ShowInterstitialVideoAd(InterstitialVideoAdType type) { ShowInterstitialVideoAd(AdTypeName(type)); }
    void ShowInterstitial(const std::string& eventtype);

    void PlayAwardVideo(const std::string& eventtype);
    void PlayAwardVideo(AwardAdType type) { PlayAwardVideo(AdTypeName(type)); }
    // The host's completion: relays the scene of the request it answers, once.
    void ShowAwardVideoCallBack();
    // The relay itself: analytics, ad-state event, completion event with the scene.
    void ShowAwardVideoCallBack(const std::string& msg);
    // A failed or early-closed video ends its request: a completion arriving after it grants nothing.
    void ShowAwardVideoFailedCallBack();
    void ShowAwardVideoFailedCallBack(const std::string& msg) { ShowAwardVideoFailedCallBack(); }

    // Both arguments are ignored: the banner is always the bottom one of type "main".
    void ShowBannerAd(const std::string& eventtype, bool isbottom);
    void HideBannerAd();

    const std::string& curShowRewardVideoScene() const { return curShowRewardVideoScene_; }
    bool bannerstate() const { return bannerstate_; }
    // The scene whose video the host is showing and has not yet reported complete.
    const std::optional<std::string>& PendingRewardScene() const { return pendingRewardScene_; }

    // Whether a host with ads is there at all (phones, and the desktop stand-in host); without
    // one the set-up does nothing.
    static bool AdHostPresent();
    // Whether the device is online; tests and platforms replace the default (always online).
    static void SetNetworkCheck(std::function<bool()> check);
    static bool NetworkReachable();

  private:
    void isOpenAd(bool value);
    void BannerShowStep();
    void BannerHideStep();
    engine::Routine CooldownTicker();
    static void OpenAlert(int textId);

    std::string curShowRewardVideoScene_;
    std::optional<std::string> pendingRewardScene_;
    bool isOpenAd_ = false;
    bool bannerstate_ = false;
    engine::Connection videoDone_;
    engine::Connection videoFailed_;
};

void RegisterGameADManager();
