/*
 * Drives the ad manager against a scripted, recording host: a test sets the host's answers, calls
 * GameADManager, then reads back the host calls, their times and the events raised. The fixture
 * installs the transport before it takes the bridge, and keeps settings in an in-memory store.
 * Time passes by stepping frames, and Run also advances the Scheduler, which the banner cycle
 * needs. Host answers enter through Inject and are handled on a later frame, so the reward tests
 * step before they count grants.
 */
#include "support/EngineFixture.h"
#include "support/TimedTransport.h"

#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "framework/Scheduler.h"
#include "framework/SingletonRegistry.h"
#include "platform/GameADManager.h"
#include "platform/InlandSdkTools.h"
#include "platform/RecordingTransport.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
class GameADManagerTest : public EngineFixture
{
  protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        SingletonRegistry::ResetAll();
        engine::KeyValueStore::Open(":memory:");
        host = std::make_shared<TimedTransport>();
        // Ads included and a video ready are the defaults; tests of the refusing paths override
        // these answers before the call they check.
        host->Answer("includeAD", true);
        host->Answer("isReadyRewardVideo", true);
        InlandSdkTools::SetTransport(host);
        InlandSdkTools::instance();
        adState = GameADManager::eventUpdateAdState.Connect([this] { ++adStateRaised; });
        granted = GameADManager::eventAwardVideoCallBack.Connect([this](const std::string& scene)
                                                                 { grants.push_back(scene); });
    }
    void TearDown() override
    {
        // The check is set on the class and not on an instance, so it is cleared here rather than
        // left for the next test.
        GameADManager::SetNetworkCheck(nullptr);
        SingletonRegistry::ResetAll();
        engine::KeyValueStore::Close();
        EngineFixture::TearDown();
    }

    // Frames of the game with the Scheduler advanced, as the start-up object does every frame.
    static void Run(float seconds)
    {
        // The small subtraction absorbs rounding in the summed frame times. At 60 frames a second
        // Run(40) should end after 2400 steps, even if the clock then reads a hair under 40.
        const double end = engine::Clock::Time() + seconds - 1e-6;
        while (engine::Clock::Time() < end)
        {
            Step();
            Scheduler::Instance().Update();
        }
    }

    // Counts the CustomEvent calls whose first argument equals id exactly. A call with no
    // argument, or with one that is not text, throws and so fails the test.
    std::size_t Analytics(const std::string& id) const
    {
        std::size_t count = 0;
        for (const auto& call : host->CallsOf("CustomEvent"))
        {
            count += std::get<std::string>(call.args.at(0)) == id ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<TimedTransport> host;
    int adStateRaised = 0;
    std::vector<std::string> grants;
    // The connections are declared after the counter and the list their handlers write to, so they
    // are destroyed before them.
    engine::Connection adState;
    engine::Connection granted;
};

TEST_F(GameADManagerTest, SetUpPreloadsInOrderAndStartsTheBanner)
{
    host->ClearCalls();
    GameADManager::instance().Initialize();
    std::vector<std::string> methods = host->Methods();
    // How often the ad switch is asked is not part of the contract, so every such query is removed
    // and only the order of the loads and the banner is compared.
    std::erase(methods, std::string("includeAD"));
    EXPECT_EQ(methods, (std::vector<std::string>{"loadRewardVideo", "loadInterstitial",
                                                 "loadInterstitialVideoAd", "openBannerADBottom"}));
    const auto banner = host->CallsOf("openBannerADBottom");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0].args, HostArgs{std::string("main")});
    EXPECT_EQ(adStateRaised, 1);
    EXPECT_FALSE(GameADManager::instance().isOpenAd());
}

TEST_F(GameADManagerTest, BannerShowsFor25AndHidesFor5SecondsWithOneCycleAfterASecondSetUp)
{
    GameADManager& ads = GameADManager::instance();
    ads.Initialize();
    // The second set-up repeats the preload and the ad state event, hence the two counts of 2, but
    // a second banner cycle would double the times below.
    ads.IniAds(false);
    // 65 seconds cover two full cycles of 25 + 5 and the start of a third: shows at 0, 30 and 60,
    // hides at 25 and 55. The next hide would fall at 85.
    Run(65.0f);
    EXPECT_EQ(adStateRaised, 2);
    EXPECT_EQ(host->CountOf("loadRewardVideo"), 2u);
    const std::vector<double> shown = host->TimesOf("openBannerADBottom");
    const std::vector<double> hidden = host->TimesOf("closeBannerAD");
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_EQ(hidden.size(), 2u);
    constexpr double frame = 1.0 / 60.0;
    const double expectedShown[] = {0.0, 30.0, 60.0};
    const double expectedHidden[] = {25.0, 55.0};
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        EXPECT_NEAR(shown[i], expectedShown[i], 2 * frame) << "show " << i;
    }
    for (std::size_t i = 0; i < hidden.size(); ++i)
    {
        EXPECT_NEAR(hidden[i], expectedHidden[i], 2 * frame) << "hide " << i;
    }
}

TEST_F(GameADManagerTest, AdsExcludedAtAShowStepEndTheCycleForTheRun)
{
    GameADManager& ads = GameADManager::instance();
    ads.Initialize();
    // Switched off after the show at 0, so the hide at 25 still happens and the show due at 30
    // finds ads excluded.
    host->Answer("includeAD", false);
    Run(40.0f);
    host->Answer("includeAD", true);
    ads.IniAds(false);
    Run(40.0f);
    EXPECT_EQ(host->CountOf("openBannerADBottom"), 1u);
    EXPECT_EQ(host->CountOf("closeBannerAD"), 1u);
    // The flag stays true although the last banner call was a close, so it does not tell whether a
    // banner is on screen.
    EXPECT_TRUE(ads.bannerstate());
}

TEST_F(GameADManagerTest, WithoutAnAdHostTheSetUpDoesNothingButTheTickerRuns)
{
    InlandSdkTools::SetTransport(std::make_shared<NullHostTransport>());
    engine::KeyValueStore::SetInt("key_GetCoinAdNeedTime", 2);
    GameADManager::instance().Initialize();
    // Half a second past the second tick, so the stored wait of 2 has reached 0.
    Run(2.5f);
    EXPECT_EQ(adStateRaised, 0);
    EXPECT_FALSE(GameADManager::instance().bannerstate());
    EXPECT_EQ(GameADManager::instance().AwardADWaitTime(), 0);
}

struct RewardCase
{
    const char* name;
    // Both switches describe the host while the requests are made; includeAD is turned on again
    // before the answers.
    bool ready;
    bool includeAd;
    int requests;    // PlayAwardVideo("failed") calls
    // The host's answers after them, in order: C completed, F failed, X closed early.
    const char* answers;
    int grants;      // completion events that reach the screens
    std::size_t shows;
    // Expected loadRewardVideo calls: a request that finds no video ready asks for a load instead
    // of a show.
    std::size_t preloads;
};

class RewardedVideoRelay : public GameADManagerTest, public ::testing::WithParamInterface<RewardCase>
{
};

// A grant needs a request that led to a show, and the first answer of either kind uses that
// request up. With "CC" the second completion finds nothing pending; with "FC" the failure has
// already taken it.
TEST_P(RewardedVideoRelay, GrantsOncePerVideoActuallyShown)
{
    const RewardCase& c = GetParam();
    host->Answer("isReadyRewardVideo", c.ready);
    host->Answer("includeAD", c.includeAd);
    GameADManager& ads = GameADManager::instance();
    host->ClearCalls();
    for (int i = 0; i < c.requests; ++i)
    {
        ads.PlayAwardVideo(AwardAdType::failed);
    }
    // With ads back on, the stray completion of the excluded case must be refused because nothing
    // is pending, not because ads are off.
    host->Answer("includeAD", true);
    for (const char* answer = c.answers; *answer != '\0'; ++answer)
    {
        // The host's text is ignored: the scene of the request is relayed.
        if (*answer == 'C')
        {
            host->Inject("ShowAwardVideoCallBack", "whatever");
        }
        else
        {
            host->Inject("ShowAwardVideoFailedCallBack", *answer == 'F' ? "err" : "closed");
        }
    }
    Step(2);
    EXPECT_EQ(static_cast<int>(grants.size()), c.grants);
    for (const std::string& scene : grants)
    {
        EXPECT_EQ(scene, "failed");
    }
    EXPECT_EQ(Analytics("AD_Finish_failed"), static_cast<std::size_t>(c.grants));
    // A completion reported after its scene was lost would carry this bare prefix.
    EXPECT_EQ(Analytics("AD_Finish_"), 0u);
    EXPECT_EQ(host->CountOf("loadAndShowRewardVideoAD"), c.shows);
    EXPECT_EQ(host->CountOf("loadRewardVideo"), c.preloads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedVideoRelay,
    ::testing::Values(RewardCase{"OneRequestOneCompletion", true, true, 1, "C", 1, 1, 0},
                      RewardCase{"TwoCompletionsForOneRequest", true, true, 1, "CC", 1, 1, 0},
                      RewardCase{"CompletionWithoutRequest", true, true, 0, "C", 0, 0, 0},
                      RewardCase{"AdsExcludedThenStrayCompletion", true, false, 1, "C", 0, 0, 0},
                      RewardCase{"NoVideoReady", false, true, 1, "C", 0, 0, 1},
                      RewardCase{"FailedThenLateCompletion", true, true, 1, "FC", 0, 1, 0},
                      RewardCase{"ClosedEarlyThenLateCompletion", true, true, 1, "XC", 0, 1, 0},
                      RewardCase{"CompletionThenStrayFailure", true, true, 1, "CF", 1, 1, 0}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST_F(GameADManagerTest, RequestStoresTheSceneAndRaisesTheAdStateEvenWhenAdsAreExcluded)
{
    host->Answer("includeAD", false);
    GameADManager& ads = GameADManager::instance();
    ads.PlayAwardVideo(AwardAdType::shop);
    EXPECT_EQ(ads.curShowRewardVideoScene(), "shop");
    EXPECT_EQ(adStateRaised, 1);
    // The scene is remembered but not pending, so a later completion has nothing to grant.
    EXPECT_FALSE(ads.PendingRewardScene().has_value());
}

TEST_F(GameADManagerTest, NoNetworkStillRequestsAReadyVideo)
{
    GameADManager::SetNetworkCheck([] { return false; });
    GameADManager::instance().PlayAwardVideo("signin");
    const auto shows = host->CallsOf("loadAndShowRewardVideoAD");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].args, HostArgs{std::string("signin")});
}

TEST_F(GameADManagerTest, InterstitialsGoToTheHostOnlyWithAdsIncluded)
{
    GameADManager& ads = GameADManager::instance();
    ads.ShowInterstitialVideoAd(InterstitialVideoAdType::noaction);
    host->Answer("includeAD", false);
    ads.ShowInterstitialVideoAd(InterstitialVideoAdType::end);
    const auto shown = host->CallsOf("loadAndShowInterstitialVideoAd");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].args, HostArgs{std::string("noaction")});
}

TEST_F(GameADManagerTest, CooldownCountsDownEachRealSecondAndRaisesOnceAtZero)
{
    engine::KeyValueStore::SetInt("key_GetCoinAdNeedTime", 3);
    engine::KeyValueStore::SetInt("key_GetCoinShopAdNeedTime", 1);
    // Declared before the connections, whose handlers hold references to these counters.
    int freeDone = 0;
    int shopDone = 0;
    engine::Connection freeEvent = GameADManager::eventAwardADCountDown.Connect([&] { ++freeDone; });
    engine::Connection shopEvent = GameADManager::eventAwardShopADCountDown.Connect([&] { ++shopDone; });
    GameADManager& ads = GameADManager::instance();
    ads.Initialize();
    // Game time runs slow: the ticker counts real seconds.
    engine::Clock::SetTimeScale(0.25f);
    // Readings half-way between two ticks.
    Step(30);
    std::vector<int> readings;
    for (int second = 0; second < 5; ++second)
    {
        for (int frame = 0; frame < 60; ++frame)
        {
            Step();
        }
        readings.push_back(ads.AwardADWaitTime());
    }
    EXPECT_EQ(readings, (std::vector<int>{2, 1, 0, 0, 0}));
    EXPECT_EQ(freeDone, 1);
    EXPECT_EQ(shopDone, 1);
}

} // namespace
