#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "platform/HostTransport.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class HostMessageQueue;
struct HostMessage;

// The game's only way to the host platform's publishing SDK. Each operation passes its arguments
// to the host method of the same meaning, in the host's order, and returns the host's answer.
// Host callbacks arrive as one-text messages for the object "InlandSdk"; they wait in a queue and
// are handled on the main thread from the next frame on, and only the callbacks below are
// accepted. Receivers (ad controller, store, rating reward) subscribe to the callback events.
class InlandSdkTools : public engine::Component
{
public:
    using DateTime = std::chrono::system_clock::time_point;

    // The registered bridge: one found in the scene, or a new object "InlandSdk" (under "Main"
    // when that exists). Never null.
    static InlandSdkTools& instance();
    static bool HasInstance();

    // The host to talk to; set by the composition root before the first use (tests set a
    // recording transport). Without one, every query answers its neutral value.
    static void SetTransport(std::shared_ptr<HostTransport> transport);
    static HostTransport& Transport();
    // Where transports post their callbacks; it exists before any bridge does, so nothing the host
    // sends during "Initialize" is lost.
    static HostMessageQueue& Queue();

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    // Hands every due host message to its callback. Update does it each frame.
    void DeliverHostMessages();

    // Set-up.
    void Initialize();
    void IniAnroid();

    // Host calls the game makes.
    void ExitSDK();
    std::string GetChannelName();
    void LeisureGameSubject();
    void showUserCenter();
    void LevelStart(const std::string& lvid, const std::string& scene);
    void LevelFinish(const std::string& lvid);
    void LevelFail(const std::string& lvid);
    void CustomEvent(const std::string& eventid);
    bool ShowState(const std::string& key);
    bool IncludeAD();
    bool ShowMarket();
    void GotoMarket();
    void Share(const std::string& sharecontent);
    void CallPhone(const std::string& phonenumber);
    bool CopyContent(const std::string& content);
    bool skipQQChat(const std::string& number);
    // Always false, whatever the host does.
    bool joinQQGroup(const std::string& qqgroup);
    bool isReadyNative();
    void ShowNativeAd(const std::string& eventType, std::int32_t x, std::int32_t y, std::int32_t w,
                      std::int32_t h);
    void HideNativeAd();
    void ShowBannerAd(const std::string& eventtype, bool isbottom);
    void HideBannerAd();
    void loadRewardVideo();
    void loadInterstitial();
    void loadInterstitialVideoAd();
    bool isReadyRewardVideo();
    void LoadAndShowRewardVideoAD(const std::string& scene);
    void LoadAndShowInterstitialVideoAd(const std::string& eventtype);
    void LoadAndShowInterstitial(const std::string& eventtype);
    // A missing category goes to the host as a null text.
    void BuyProduct(std::int32_t price, const std::string& productId, const std::string& productName,
                    const std::string& productDesc, const std::optional<std::string>& productCategory);
    void reportOrderComplete(const std::string& productId, bool isReOrder);
    void UseCDKEY(const std::string& code);
    void UseCDKEY(const std::string& code, const std::string& extra);
    std::string GetConfigString(const std::string& key);
    std::int32_t GetConfigInt(const std::string& key);
    std::int64_t GetConfigLong(const std::string& key);
    float GetConfigFloat(const std::string& key);
    double GetConfigDouble(const std::string& key);
    bool GetConfigBoolean(const std::string& key);

    // The device's current date and time (no host call).
    static DateTime NowTime();
    // Tests fix the clock that NowTime reads; an empty function restores the system clock.
    static void SetNowSource(std::function<DateTime()> source);

    // Host calls nothing in the game makes; offered with the same convention.
    bool isSupportBindAccount();
    void BindAccount();
    void login();
    void ShowPrivacyPolicy();
    bool isAgreePolicy();
    void setIsCustomPolicy(bool isCustomPolicy);
    void setAgreePolicy(bool isAgree);
    void showUserProtocolDetail();
    void showPrivacyPolicyDetail();
    std::string getUserProtocolUrl();
    std::string getPrivacyPolicyUrl();
    bool isRealNameCertification();
    void realNameCertification();
    std::int32_t getAge();
    bool isSupportGameLaunchPrivilege();
    void addGameCenterLaunchListener();
    void launchGameCenter();
    void LevelGiveUp(const std::string& lvid);
    void OnUnlockLevel(const std::string& levelId);
    void SetPlayingGame(bool state);
    void OnUnlockStage(const std::string& stage);
    void OnRoundNum(std::int32_t num);
    void OnPlayerLevel(std::int32_t level);
    void CustomEventMap(const std::string& eventid, const std::string& key, const std::string& val);
    void CustomEventMapString(const std::string& eventid, const std::string& val_str);
    void CustomEventObject(const std::string& eventid, const std::string& val_str, const std::string& val_int,
                           const std::string& val_long, const std::string& val_float,
                           const std::string& val_double, const std::string& val_short);
    void RewardBtnShow(const std::string& eventType);
    void RewardBtnClick(const std::string& eventType);
    // Stores the host's standard time (UTC) in curdateTime.
    void GetStandardTime();
    bool isTestEnv();
    void GameFourum();
    void GameRecommend();
    void skipWeiChat(const std::string& content);
    std::string getOrrinSdkVersionName();
    std::int32_t getOrrinSdkVersionCode();
    bool ShowBuy();
    void GetGiftBagList(const std::string& roleid, const std::string& serverid);
    void GiveGold(const std::string& aid, std::int32_t num);
    void CheckPay();
    void SetBlockAd(bool isBlockAd, bool isBlockSplashAd);
    void SetBlockAd(bool isBlockAd);
    void loadNative();
    bool isReadyInterstitial();
    bool isReadyInterstitialVideoAd();
    void ShowInterstitial(const std::string& eventtype);
    void ShowInterstitialVideoAd(const std::string& eventtype);
    void ShowRewardVideoAD(const std::string& scene);
    void showSplash(const std::string& eventtype);
    void SensitiveWordsCheckNickName(const std::string& content, std::function<void(const std::string&, bool)> func);

    // Local helpers.
    // 1970-01-01 00:00 UTC plus dtVal milliseconds.
    static DateTime dtVal2Bcd(std::int64_t dtVal);
    // Whole seconds since 1970-01-01 00:00 UTC; 0 (with a log line) for a time before it.
    static std::uint64_t GetDateTime(DateTime dt);
    void cashOut() {}
    void queryCashOutHistoryList() {}
    void queryCashOutOrderResult() {}
    void addOnCashOutStateListener() {}
    void showCashOutUI() {}

    // Host callbacks, each with its one text.
    void ShowAwardVideoCallBack(const std::string& msg);
    void ShowAwardVideoFailedCallBack(const std::string& msg);
    void ShareCallBack(const std::string& text);
    void OnPurchaseSuccess(const std::string& productId);
    void OnPurchaseFailed(const std::string& msg);
    void CheckPayCallBack(const std::string& productId);
    void UseRedemptionSuccess(const std::string& productId);
    void UseRedemptionFailed(const std::string& msg);
    void GotoMarketCallBack(const std::string& text);
    void sensitiveWordsCheckNickNameCallBackSuccess(const std::string& content);
    void sensitiveWordsCheckNickNameCallBackFailed(const std::string& content);

    // Where the callbacks go. A callback that arrives with no subscriber is logged and dropped.
    static inline engine::Event<const std::string&> eventShowAwardVideoCallBack;
    static inline engine::Event<const std::string&> eventShowAwardVideoFailedCallBack;
    static inline engine::Event<const std::string&> eventOnPurchaseSuccess;
    static inline engine::Event<const std::string&> eventOnPurchaseFailed;
    static inline engine::Event<const std::string&> eventCheckPayCallBack;
    static inline engine::Event<const std::string&> eventUseRedemptionSuccess;
    static inline engine::Event<const std::string&> eventUseRedemptionFailed;
    // The player came back from a rating page the game opened (the rating reward listens).
    static inline engine::Event<const std::string&> eventGotoMarketCallBack;

    DateTime curdateTime{};
    bool IsGotoMarket = false;
    std::map<std::string, std::function<void(const std::string&, bool)>> CheckNickNameDic;

private:
    void Dispatch(const HostMessage& message);
    static void Relay(engine::Event<const std::string&>& event, const char* callback, const std::string& text);

    HostValue CallHost(const std::string& method, const HostArgs& args, HostResult expected);
    void Send(const std::string& method, const HostArgs& args = {});
    template <typename T> T Ask(const std::string& method, const HostArgs& args, HostResult expected);
};

// The host callbacks are not registered as methods callable by name: only the bridge's own
// dispatch table may run them.
void RegisterInlandSdkTools();
