/*
 * Pins both directions of the bridge between the game and its platform host. Outward, a table runs
 * the bridge operations against a recording transport and compares host method, arguments and
 * requested kind of answer; further tests cover how answers become return values. Inward,
 * callbacks are injected by name, wait in a queue until a frame is stepped, and are then raised as
 * static events the tests listen to. The transport must be set before the bridge is first taken,
 * because creating the bridge already calls Initialize on the host.
 */
#include "support/EngineFixture.h"

#include "engine/core/Log.h"
#include "framework/SingletonRegistry.h"
#include "platform/DesktopHost.h"
#include "platform/HostMessageQueue.h"
#include "platform/InlandSdkTools.h"
#include "platform/RecordingTransport.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using S = std::string;
using I = std::int32_t;

class InlandSdkToolsTest : public EngineFixture
{
protected:
    // Leaves the bridge uncreated, so that a test can still arrange the scene, script an answer to
    // Initialize or swap the transport before the first instance() call.
    void SetUp() override
    {
        EngineFixture::SetUp();
        SingletonRegistry::ResetAll();
        host = std::make_shared<RecordingTransport>();
        InlandSdkTools::SetTransport(host);
    }
    void TearDown() override
    {
        SingletonRegistry::ResetAll();
        EngineFixture::TearDown();
    }

    // Creates the bridge on first use and drops the calls recorded so far, such as the Initialize
    // made by creation, so a test counts only its own. Calling it again also wipes what was
    // recorded in between.
    InlandSdkTools& Bridge()
    {
        InlandSdkTools& bridge = InlandSdkTools::instance();
        host->ClearCalls();
        return bridge;
    }

    // Collects what reaches a callback event.
    struct Received
    {
        std::vector<std::string> texts;
        // Declared after the texts, so it is destroyed before the list its handler writes to.
        engine::Connection connection;
    };
    // Starts collecting the texts of one event. The caller has to hold the result for as long as
    // it wants to receive, since the list lives inside it.
    static std::unique_ptr<Received> Listen(engine::Event<const std::string&>& event)
    {
        auto received = std::make_unique<Received>();
        // The handler keeps this raw address. It stays valid when the owner is returned, because
        // moving a unique_ptr does not move the object it points to.
        Received* raw = received.get();
        received->connection = event.Connect([raw](const std::string& text) { raw->texts.push_back(text); });
        return received;
    }

    std::shared_ptr<RecordingTransport> host;
};

// One row of the outgoing contract. The value the bridge returns is discarded; only what reaches
// the host is compared.
struct ContractCase
{
    // The host's own spelling, which can differ from the bridge's: ExitSDK calls "exit" and
    // GameFourum calls "GameForum". ShowBannerAd picks the method by its flag, true for
    // openBannerADBottom and false for openBannerADTop, and does not pass the flag on.
    const char* method;
    std::function<void(InlandSdkTools&)> call;
    // Types count as well as values: 600 must arrive as a 32-bit integer and not as text. An
    // absent optional is still sent, as the HostNull at the end of "pay", while the shorter forms
    // of UseCDKEY and SetBlockAd send fewer arguments.
    HostArgs args;
    // The kind of answer asked of the host, not the bridge's return type: joinQQGroup is Void here
    // although the bridge method returns a bool.
    HostResult result;
};

// Every bridge operation: the host method it calls, its arguments in order and the kind of answer.
const ContractCase kContract[] = {
    {"Initialize", [](InlandSdkTools& b) { b.Initialize(); }, {}, HostResult::Void},
    {"exit", [](InlandSdkTools& b) { b.ExitSDK(); }, {}, HostResult::Void},
    {"getChannelName", [](InlandSdkTools& b) { b.GetChannelName(); }, {}, HostResult::Text},
    {"LeisureGameSubject", [](InlandSdkTools& b) { b.LeisureGameSubject(); }, {}, HostResult::Void},
    {"showUserCenter", [](InlandSdkTools& b) { b.showUserCenter(); }, {}, HostResult::Void},
    {"startLevel", [](InlandSdkTools& b) { b.LevelStart("level_2_3", "nomal"); }, {S("level_2_3"), S("nomal")},
     HostResult::Void},
    {"finishLevel", [](InlandSdkTools& b) { b.LevelFinish("level_2_3"); }, {S("level_2_3")}, HostResult::Void},
    {"failLevel", [](InlandSdkTools& b) { b.LevelFail("level_2_3"); }, {S("level_2_3")}, HostResult::Void},
    {"CustomEvent", [](InlandSdkTools& b) { b.CustomEvent("use_item"); }, {S("use_item")}, HostResult::Void},
    {"showState", [](InlandSdkTools& b) { b.ShowState("share"); }, {S("share")}, HostResult::Bool},
    {"includeAD", [](InlandSdkTools& b) { b.IncludeAD(); }, {}, HostResult::Bool},
    {"showMarket", [](InlandSdkTools& b) { b.ShowMarket(); }, {}, HostResult::Bool},
    {"gotoMarket", [](InlandSdkTools& b) { b.GotoMarket(); }, {}, HostResult::Void},
    {"share", [](InlandSdkTools& b) { b.Share("Ringshot"); }, {S("Ringshot")}, HostResult::Void},
    {"callPhone", [](InlandSdkTools& b) { b.CallPhone("123"); }, {S("123")}, HostResult::Void},
    {"copyContent", [](InlandSdkTools& b) { b.CopyContent("abc"); }, {S("abc")}, HostResult::Bool},
    {"skipQQChat", [](InlandSdkTools& b) { b.skipQQChat("42"); }, {S("42")}, HostResult::Bool},
    {"joinQQGroup", [](InlandSdkTools& b) { b.joinQQGroup("99"); }, {S("99")}, HostResult::Void},
    {"isReadyNative", [](InlandSdkTools& b) { b.isReadyNative(); }, {}, HostResult::Bool},
    {"showNativeAd", [](InlandSdkTools& b) { b.ShowNativeAd("achievement", 1, 2, 3, 4); },
     {S("achievement"), I{1}, I{2}, I{3}, I{4}}, HostResult::Void},
    {"hideNativeAd", [](InlandSdkTools& b) { b.HideNativeAd(); }, {}, HostResult::Void},
    {"openBannerADBottom", [](InlandSdkTools& b) { b.ShowBannerAd("main", true); }, {S("main")}, HostResult::Void},
    {"openBannerADTop", [](InlandSdkTools& b) { b.ShowBannerAd("main", false); }, {S("main")}, HostResult::Void},
    {"closeBannerAD", [](InlandSdkTools& b) { b.HideBannerAd(); }, {}, HostResult::Void},
    {"loadRewardVideo", [](InlandSdkTools& b) { b.loadRewardVideo(); }, {}, HostResult::Void},
    {"loadInterstitial", [](InlandSdkTools& b) { b.loadInterstitial(); }, {}, HostResult::Void},
    {"loadInterstitialVideoAd", [](InlandSdkTools& b) { b.loadInterstitialVideoAd(); }, {}, HostResult::Void},
    {"isReadyRewardVideo", [](InlandSdkTools& b) { b.isReadyRewardVideo(); }, {}, HostResult::Bool},
    {"loadAndShowRewardVideoAD", [](InlandSdkTools& b) { b.LoadAndShowRewardVideoAD("failed"); }, {S("failed")},
     HostResult::Void},
    {"loadAndShowInterstitialVideoAd", [](InlandSdkTools& b) { b.LoadAndShowInterstitialVideoAd("end"); },
     {S("end")}, HostResult::Void},
    {"loadAndShowInterstitialAD", [](InlandSdkTools& b) { b.LoadAndShowInterstitial("end"); }, {S("end")},
     HostResult::Void},
    {"pay", [](InlandSdkTools& b) { b.BuyProduct(600, "gold_1", "Gold", "600 gold", std::nullopt); },
     {I{600}, S("gold_1"), S("Gold"), S("600 gold"), HostNull{}}, HostResult::Void},
    {"reportOrderComplete", [](InlandSdkTools& b) { b.reportOrderComplete("gold_1", true); },
     {S("gold_1"), true}, HostResult::Void},
    {"useCDKEY", [](InlandSdkTools& b) { b.UseCDKEY("CODE"); }, {S("CODE")}, HostResult::Void},
    {"useCDKEY", [](InlandSdkTools& b) { b.UseCDKEY("CODE", "x"); }, {S("CODE"), S("x")}, HostResult::Void},
    {"GetConfigString", [](InlandSdkTools& b) { b.GetConfigString("test6"); }, {S("test6")}, HostResult::Text},
    {"GetConfigInt", [](InlandSdkTools& b) { b.GetConfigInt("test4"); }, {S("test4")}, HostResult::Int},
    {"GetConfigLong", [](InlandSdkTools& b) { b.GetConfigLong("test5"); }, {S("test5")}, HostResult::Long},
    {"GetConfigFloat", [](InlandSdkTools& b) { b.GetConfigFloat("test3"); }, {S("test3")}, HostResult::Float},
    {"GetConfigDouble", [](InlandSdkTools& b) { b.GetConfigDouble("test2"); }, {S("test2")}, HostResult::Double},
    {"GetConfigBoolean", [](InlandSdkTools& b) { b.GetConfigBoolean("test1"); }, {S("test1")}, HostResult::Bool},
    {"isSupportBindAccount", [](InlandSdkTools& b) { b.isSupportBindAccount(); }, {}, HostResult::Bool},
    {"BindAccount", [](InlandSdkTools& b) { b.BindAccount(); }, {}, HostResult::Void},
    {"login", [](InlandSdkTools& b) { b.login(); }, {}, HostResult::Void},
    {"showPrivacyPolicy", [](InlandSdkTools& b) { b.ShowPrivacyPolicy(); }, {}, HostResult::Void},
    {"isAgreePolicy", [](InlandSdkTools& b) { b.isAgreePolicy(); }, {}, HostResult::Bool},
    {"setIsCustomPolicy", [](InlandSdkTools& b) { b.setIsCustomPolicy(true); }, {true}, HostResult::Void},
    {"setAgreePolicy", [](InlandSdkTools& b) { b.setAgreePolicy(false); }, {false}, HostResult::Void},
    {"showUserProtocolDetail", [](InlandSdkTools& b) { b.showUserProtocolDetail(); }, {}, HostResult::Void},
    {"showPrivacyPolicyDetail", [](InlandSdkTools& b) { b.showPrivacyPolicyDetail(); }, {}, HostResult::Void},
    {"getUserProtocolUrl", [](InlandSdkTools& b) { b.getUserProtocolUrl(); }, {}, HostResult::Text},
    {"getPrivacyPolicyUrl", [](InlandSdkTools& b) { b.getPrivacyPolicyUrl(); }, {}, HostResult::Text},
    {"isRealNameCertification", [](InlandSdkTools& b) { b.isRealNameCertification(); }, {}, HostResult::Bool},
    {"realNameCertification", [](InlandSdkTools& b) { b.realNameCertification(); }, {}, HostResult::Void},
    {"getAge", [](InlandSdkTools& b) { b.getAge(); }, {}, HostResult::Int},
    {"isSupportGameLaunchPrivilege", [](InlandSdkTools& b) { b.isSupportGameLaunchPrivilege(); }, {},
     HostResult::Bool},
    {"addGameCenterLaunchListener", [](InlandSdkTools& b) { b.addGameCenterLaunchListener(); }, {},
     HostResult::Void},
    {"launchGameCenter", [](InlandSdkTools& b) { b.launchGameCenter(); }, {}, HostResult::Void},
    {"giveUpLevel", [](InlandSdkTools& b) { b.LevelGiveUp("level_1_1"); }, {S("level_1_1")}, HostResult::Void},
    {"OnUnlockLevel", [](InlandSdkTools& b) { b.OnUnlockLevel("7"); }, {S("7")}, HostResult::Void},
    {"SetPlayingGame", [](InlandSdkTools& b) { b.SetPlayingGame(true); }, {true}, HostResult::Void},
    {"OnUnlockStage", [](InlandSdkTools& b) { b.OnUnlockStage("3"); }, {S("3")}, HostResult::Void},
    {"OnRoundNum", [](InlandSdkTools& b) { b.OnRoundNum(5); }, {I{5}}, HostResult::Void},
    {"OnPlayerLevel", [](InlandSdkTools& b) { b.OnPlayerLevel(9); }, {I{9}}, HostResult::Void},
    {"CustomEventMap", [](InlandSdkTools& b) { b.CustomEventMap("e", "k", "v"); }, {S("e"), S("k"), S("v")},
     HostResult::Void},
    {"CustomEventMapString", [](InlandSdkTools& b) { b.CustomEventMapString("e", "v"); }, {S("e"), S("v")},
     HostResult::Void},
    {"CustomEventObject", [](InlandSdkTools& b) { b.CustomEventObject("e", "s", "i", "l", "f", "d", "h"); },
     {S("e"), S("s"), S("i"), S("l"), S("f"), S("d"), S("h")}, HostResult::Void},
    {"RewardBtnShow", [](InlandSdkTools& b) { b.RewardBtnShow("free"); }, {S("free")}, HostResult::Void},
    {"RewardBtnClick", [](InlandSdkTools& b) { b.RewardBtnClick("free"); }, {S("free")}, HostResult::Void},
    {"getStandardTime", [](InlandSdkTools& b) { b.GetStandardTime(); }, {}, HostResult::Long},
    {"isTestEnv", [](InlandSdkTools& b) { b.isTestEnv(); }, {}, HostResult::Bool},
    {"GameForum", [](InlandSdkTools& b) { b.GameFourum(); }, {}, HostResult::Void},
    {"GameRecommend", [](InlandSdkTools& b) { b.GameRecommend(); }, {}, HostResult::Void},
    {"skipWeiChat", [](InlandSdkTools& b) { b.skipWeiChat("c"); }, {S("c")}, HostResult::Void},
    {"getOrrinSdkVersionName", [](InlandSdkTools& b) { b.getOrrinSdkVersionName(); }, {}, HostResult::Text},
    {"getOrrinSdkVersionCode", [](InlandSdkTools& b) { b.getOrrinSdkVersionCode(); }, {}, HostResult::Int},
    {"showBuy", [](InlandSdkTools& b) { b.ShowBuy(); }, {}, HostResult::Bool},
    {"GetGiftBagList", [](InlandSdkTools& b) { b.GetGiftBagList("r", "s"); }, {S("r"), S("s")}, HostResult::Void},
    {"GiveGold", [](InlandSdkTools& b) { b.GiveGold("a", 30); }, {S("a"), I{30}}, HostResult::Void},
    {"checkPay", [](InlandSdkTools& b) { b.CheckPay(); }, {}, HostResult::Void},
    {"SetBlockAd", [](InlandSdkTools& b) { b.SetBlockAd(true, false); }, {true, false}, HostResult::Void},
    {"SetBlockAd", [](InlandSdkTools& b) { b.SetBlockAd(true); }, {true}, HostResult::Void},
    {"loadNative", [](InlandSdkTools& b) { b.loadNative(); }, {}, HostResult::Void},
    {"isReadyInterstitial", [](InlandSdkTools& b) { b.isReadyInterstitial(); }, {}, HostResult::Bool},
    {"isReadyInterstitialVideoAd", [](InlandSdkTools& b) { b.isReadyInterstitialVideoAd(); }, {},
     HostResult::Bool},
    {"showInterstitialAD", [](InlandSdkTools& b) { b.ShowInterstitial("end"); }, {S("end")}, HostResult::Void},
    {"showInterstitialVideoAd", [](InlandSdkTools& b) { b.ShowInterstitialVideoAd("end"); }, {S("end")},
     HostResult::Void},
    {"showRewardVideoAD", [](InlandSdkTools& b) { b.ShowRewardVideoAD("shop"); }, {S("shop")}, HostResult::Void},
    {"showSplash", [](InlandSdkTools& b) { b.showSplash("start"); }, {S("start")}, HostResult::Void},
    {"sensitiveWordsCheckNickName",
     [](InlandSdkTools& b) { b.SensitiveWordsCheckNickName("nick", [](const std::string&, bool) {}); },
     {S("nick")}, HostResult::Void},
};

TEST_F(InlandSdkToolsTest, EveryOperationCallsItsHostMethodWithItsArgumentsInOrder)
{
    InlandSdkTools& bridge = Bridge();
    for (const ContractCase& c : kContract)
    {
        // Cleared for each row, so that the count below sees one operation only.
        host->ClearCalls();
        c.call(bridge);
        // Exactly one call: an extra query made along the way would fail here too. It has to be an
        // ASSERT, because the next line reads the first element.
        ASSERT_EQ(host->Calls().size(), 1u) << c.method;
        const auto& call = host->Calls()[0];
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.args, c.args) << c.method << ": got " << DescribeHostArgs(call.args);
        EXPECT_EQ(call.expected, c.result) << c.method;
    }
}

TEST_F(InlandSdkToolsTest, AnswersPassThroughUnchanged)
{
    InlandSdkTools& bridge = Bridge();
    host->Answer("getChannelName", S("moregames"));
    host->Answer("GetConfigInt", I{-7});
    // 2 to the power 40 does not fit in 32 bits, so an answer narrowed on the way would come out
    // different.
    host->Answer("GetConfigLong", std::int64_t{1} << 40);
    // 0.25 has an exact binary form, so comparing with == is sound.
    host->Answer("GetConfigFloat", 0.25f);
    // Far beyond the range of a float, so a detour through the smaller type could not give this
    // value back.
    host->Answer("GetConfigDouble", 1e100);
    host->Answer("isReadyRewardVideo", true);

    EXPECT_EQ(bridge.GetChannelName(), "moregames");
    EXPECT_EQ(bridge.GetConfigInt("k"), -7);
    EXPECT_EQ(bridge.GetConfigLong("k"), std::int64_t{1} << 40);
    EXPECT_EQ(bridge.GetConfigFloat("k"), 0.25f);
    EXPECT_EQ(bridge.GetConfigDouble("k"), 1e100);
    EXPECT_TRUE(bridge.isReadyRewardVideo());
}

TEST_F(InlandSdkToolsTest, AnAnswerOfTheWrongKindGivesTheNeutralValueAndALogLine)
{
    InlandSdkTools& bridge = Bridge();
    // Nothing is converted between kinds: the text "yes" does not become true, and true does not
    // become an age of 1.
    host->Answer("showState", S("yes"));
    host->Answer("getAge", true);
    engine::LogCapture log;
    EXPECT_FALSE(bridge.ShowState("share"));
    EXPECT_EQ(bridge.getAge(), 0);
    // One warning for each mismatched answer. The capture starts after the bridge exists, so lines
    // logged during creation are not counted.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST_F(InlandSdkToolsTest, ASwitchIsAskedAgainOnEveryRead)
{
    InlandSdkTools& bridge = Bridge();
    // Two different one-time answers in a row: a bridge that cached the first would return true
    // twice and ask the host only once.
    host->AnswerOnce("showState", true);
    host->AnswerOnce("showState", false);
    EXPECT_TRUE(bridge.ShowState("share"));
    EXPECT_FALSE(bridge.ShowState("share"));
    EXPECT_EQ(host->CountOf("showState"), 2u);
}

TEST_F(InlandSdkToolsTest, JoinQQGroupAnswersFalseWhateverTheHostSays)
{
    // The bridge requests no answer for this method, so even a scripted true must not come
    // through.
    host->Answer("joinQQGroup", true);
    EXPECT_FALSE(Bridge().joinQQGroup("12345"));
}

TEST_F(InlandSdkToolsTest, WithoutATransportQueriesAnswerNeutrally)
{
    // Removes the host before the bridge is created, so creation itself also has to cope without
    // one. The neutral values are false, empty text and 0.
    InlandSdkTools::SetTransport(nullptr);
    InlandSdkTools& bridge = InlandSdkTools::instance();
    EXPECT_FALSE(bridge.IncludeAD());
    EXPECT_EQ(bridge.GetChannelName(), "");
    EXPECT_EQ(bridge.GetConfigLong("x"), 0);
}

TEST_F(InlandSdkToolsTest, StandardTimeAndSecondsSince1970)
{
    InlandSdkTools& bridge = Bridge();
    // The host answers in milliseconds, and GetStandardTime stores the result in curdateTime.
    // 30'500 therefore reads as 30 whole seconds, with the half second dropped.
    host->Answer("getStandardTime", std::int64_t{30'500});
    bridge.GetStandardTime();
    EXPECT_EQ(InlandSdkTools::GetDateTime(bridge.curdateTime), 30u);
    EXPECT_EQ(InlandSdkTools::GetDateTime(InlandSdkTools::DateTime{} + std::chrono::seconds(30)), 30u);

    engine::LogCapture log;
    // A time before 1970 gives 0 and does not wrap round to a huge unsigned number.
    EXPECT_EQ(InlandSdkTools::GetDateTime(InlandSdkTools::DateTime{} - std::chrono::seconds(5)), 0u);
    // The largest 64-bit count must also end as 0. The answer before it gave 30, so this shows too
    // that an unusable answer does not leave the old time standing.
    host->Answer("getStandardTime", std::numeric_limits<std::int64_t>::max());
    bridge.GetStandardTime();
    EXPECT_EQ(InlandSdkTools::GetDateTime(bridge.curdateTime), 0u);
    // At least one line for each of the two unusable times; either level will do.
    EXPECT_GE(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 2);
}

TEST_F(InlandSdkToolsTest, NowTimeFollowsTheInjectedClock)
{
    const auto fixed = InlandSdkTools::DateTime{} + std::chrono::hours(24 * 365);
    // The time is captured by value, so the function does not depend on this test's locals.
    InlandSdkTools::SetNowSource([fixed] { return fixed; });
    EXPECT_EQ(InlandSdkTools::NowTime(), fixed);
}

// --- creation ---

struct CreationCase
{
    const char* name;
    bool mainExists;
    // True when a bridge component is already in the scene before anyone asks for it.
    bool placed;
    const char* expectedName;
    const char* expectedParent; // "" for a root
};

class InlandSdkToolsCreation : public InlandSdkToolsTest, public ::testing::WithParamInterface<CreationCase>
{
};

// A bridge made on demand goes under Main if there is one. The last row has a Main as well, yet
// the placed bridge stays under Services: finding one never moves or renames it.
const CreationCase kCreation[] = {
    {"NoMainMakesARootNamedInlandSdk", false, false, "InlandSdk", ""},
    {"MainExistingTakesTheBridgeAsAChild", true, false, "InlandSdk", "Main"},
    {"APlacedBridgeKeepsItsNameAndParent", true, true, "Bridge", "Services"},
};

TEST_P(InlandSdkToolsCreation, MakesOrFindsExactlyOneBridgeAndInitialisesTheHostOnce)
{
    const CreationCase& c = GetParam();
    engine::Scene& scene = engine::Scene::Current();
    if (c.mainExists)
    {
        scene.CreateObject("Main");
    }
    InlandSdkTools* placed = nullptr;
    if (c.placed)
    {
        placed = scene.CreateObject("Bridge", scene.CreateObject("Services"))->AddComponent<InlandSdkTools>();
    }
    // Counted once the scene is arranged and before the first instance() call, so the difference
    // is what that call adds: 1 for a made bridge, 0 for a placed one.
    const std::size_t objectsBefore = scene.ObjectCount();

    InlandSdkTools& bridge = InlandSdkTools::instance();
    // The second request must find the first bridge again, and the counts below hold after both.
    EXPECT_EQ(&InlandSdkTools::instance(), &bridge);
    if (placed != nullptr)
    {
        EXPECT_EQ(&bridge, placed);
    }
    EXPECT_EQ(scene.ObjectCount(), objectsBefore + (c.placed ? 0 : 1));
    EXPECT_EQ(bridge.GetObject()->Name(), c.expectedName);
    engine::SceneObject* parent = bridge.GetObject()->Parent();
    // A missing parent is turned into empty text to match the table's "" for a root.
    EXPECT_EQ(parent != nullptr ? parent->Name() : std::string(), c.expectedParent);
    // Holds for a placed bridge as well: however it came into the scene, the host is initialised
    // once and not again by the second instance() call.
    EXPECT_EQ(host->CountOf("Initialize"), 1u);
}

INSTANTIATE_TEST_SUITE_P(InlandSdkTools, InlandSdkToolsCreation, ::testing::ValuesIn(kCreation),
                         [](const ::testing::TestParamInfo<CreationCase>& info) { return info.param.name; });

// --- callbacks ---

TEST_F(InlandSdkToolsTest, ACallbackIsHandledOnTheNextFrameNeverInsideTheCall)
{
    InlandSdkTools& bridge = Bridge();
    auto received = Listen(InlandSdkTools::eventShowAwardVideoCallBack);
    // Makes the host answer from inside the call itself, the case where a handler could otherwise
    // run before the caller has finished.
    host->CallbackOn("loadAndShowRewardVideoAD", "ShowAwardVideoCallBack", "ok");

    bridge.LoadAndShowRewardVideoAD("failed");
    // Even an explicit delivery in the same frame hands nothing over: the message is not due until
    // the next frame.
    bridge.DeliverHostMessages();
    EXPECT_TRUE(received->texts.empty());
    Step();
    EXPECT_EQ(received->texts, std::vector<std::string>{"ok"});
    // A further frame shows that a delivered message has left the queue.
    Step();
    EXPECT_EQ(received->texts.size(), 1u);
}

TEST_F(InlandSdkToolsTest, ACallbackSentDuringInitializeIsNotLost)
{
    // Listening before any bridge exists works because the events are static.
    auto received = Listen(InlandSdkTools::eventCheckPayCallBack);
    // Has to be scripted before instance(), since Initialize is called during creation. The bridge
    // must accept a message while it is still being set up and keep it for the next frame.
    host->CallbackOn("Initialize", "CheckPayCallBack", "gold_3");
    InlandSdkTools::instance();
    Step();
    EXPECT_EQ(received->texts, std::vector<std::string>{"gold_3"});
}

struct RouteCase
{
    const char* callback;
    // Points at the static event that has to be raised for this callback name.
    engine::Event<const std::string&>* event;
};

TEST_F(InlandSdkToolsTest, EachCallbackReachesItsEventWithItsText)
{
    const RouteCase routes[] = {
        {"ShowAwardVideoCallBack", &InlandSdkTools::eventShowAwardVideoCallBack},
        {"ShowAwardVideoFailedCallBack", &InlandSdkTools::eventShowAwardVideoFailedCallBack},
        {"OnPurchaseSuccess", &InlandSdkTools::eventOnPurchaseSuccess},
        {"OnPurchaseFailed", &InlandSdkTools::eventOnPurchaseFailed},
        {"CheckPayCallBack", &InlandSdkTools::eventCheckPayCallBack},
        {"UseRedemptionSuccess", &InlandSdkTools::eventUseRedemptionSuccess},
        {"UseRedemptionFailed", &InlandSdkTools::eventUseRedemptionFailed},
    };
    Bridge();
    for (const RouteCase& route : routes)
    {
        auto received = Listen(*route.event);
        // The text carries the callback's own name, so a message sent down the wrong route cannot
        // pass for the right one.
        host->Inject(route.callback, std::string("text of ") + route.callback);
        Step();
        EXPECT_EQ(received->texts, std::vector<std::string>{std::string("text of ") + route.callback})
            << route.callback;
    }
}

TEST_F(InlandSdkToolsTest, DuplicatedAndLateCallbacksAreEachHandledWhenTheyArrive)
{
    Bridge();
    auto received = Listen(InlandSdkTools::eventOnPurchaseSuccess);
    host->Inject("OnPurchaseSuccess", "gold_1");
    host->Inject("OnPurchaseSuccess", "gold_1");
    // The last argument delays the message by 5 frames on top of the usual wait for the next one.
    // It is still missing after 1 + 4 steps and arrives on the sixth.
    host->Inject("OnPurchaseSuccess", "gold_2", 5);
    Step();
    // Equal messages are not merged; whoever listens has to cope with a repeat.
    EXPECT_EQ(received->texts, (std::vector<std::string>{"gold_1", "gold_1"}));
    Step(4);
    EXPECT_EQ(received->texts.size(), 2u);
    Step();
    EXPECT_EQ(received->texts.back(), "gold_2");
}

TEST_F(InlandSdkToolsTest, UnknownCallbacksAndTargetsAreDroppedWithALogLine)
{
    Bridge();
    engine::LogCapture log;
    // An unknown callback name for the bridge, then a known name for a target that is not the
    // bridge. Each is dropped, and the warning names the part that did not match.
    host->Inject("ClearData", "");
    InlandSdkTools::Queue().Post("Main", "OnPurchaseSuccess", "gold_1");
    // Connecting after the messages were posted is early enough, because they are handed out only
    // in Step.
    auto received = Listen(InlandSdkTools::eventOnPurchaseSuccess);
    Step();
    EXPECT_TRUE(received->texts.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ClearData"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Main"));
}

TEST_F(InlandSdkToolsTest, ACallbackWithoutAReceiverIsLoggedAndNotKept)
{
    Bridge();
    engine::LogCapture log;
    host->Inject("UseRedemptionSuccess", "gift_1");
    // The message is used up in this frame although nobody listens, so the receiver connected
    // below gets nothing in three more frames.
    Step();
    EXPECT_TRUE(log.Contains("UseRedemptionSuccess"));
    auto received = Listen(InlandSdkTools::eventUseRedemptionSuccess);
    Step(3);
    EXPECT_TRUE(received->texts.empty());
}

TEST_F(InlandSdkToolsTest, OnlyTheReturnFromARequestedRatingPageIsRelayed)
{
    InlandSdkTools& bridge = Bridge();
    auto received = Listen(InlandSdkTools::eventGotoMarketCallBack);
    // No rating page was requested, so the flag is unset and this return is swallowed.
    host->Inject("GotoMarketCallBack", "");
    Step();
    EXPECT_TRUE(received->texts.empty()) << "unasked";

    bridge.GotoMarket();
    EXPECT_TRUE(bridge.IsGotoMarket);
    // Both returns arrive in the same frame. The first finds IsGotoMarket set, clears it and is
    // relayed; the second finds it cleared and is dropped.
    host->Inject("GotoMarketCallBack", "");
    host->Inject("GotoMarketCallBack", "");
    Step();
    EXPECT_EQ(received->texts.size(), 1u) << "the second answer repeats the first";
    EXPECT_FALSE(bridge.IsGotoMarket);
}

TEST_F(InlandSdkToolsTest, MessagesFromAnotherThreadArriveInOrderOnTheMainThread)
{
    Bridge();
    std::vector<std::string> texts;
    std::vector<std::thread::id> threads;
    // Records the thread each handler runs on. The lists need no lock, because handlers run inside
    // Step and the sender has been joined by then.
    engine::Connection connection = InlandSdkTools::eventOnPurchaseFailed.Connect([&](const std::string& text) {
        texts.push_back(text);
        threads.push_back(std::this_thread::get_id());
    });
    std::thread sender([this] {
        for (int i = 0; i < 50; ++i)
        {
            host->Inject("OnPurchaseFailed", std::to_string(i));
        }
    });
    // Joined before the frame is stepped, so all 50 messages are queued and a single Step must
    // deliver them.
    sender.join();
    Step();
    // An ASSERT, since the loop below indexes up to 49.
    ASSERT_EQ(texts.size(), 50u);
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ(texts[static_cast<std::size_t>(i)], std::to_string(i));
        EXPECT_EQ(threads[static_cast<std::size_t>(i)], std::this_thread::get_id());
    }
}

TEST_F(InlandSdkToolsTest, NicknameAnswersOnlyWriteALogLineWithTheHostTextClipped)
{
    Bridge();
    engine::LogCapture log;
    // The braces look like a format placeholder and must reach the log as they are, so host text
    // may be logged only as an argument and not as the format itself.
    host->Inject("sensitiveWordsCheckNickNameCallBackSuccess", "Nick{0}");
    host->Inject("sensitiveWordsCheckNickNameCallBackFailed", std::string(5000, 'x'));
    Step();
    EXPECT_TRUE(log.Contains("文字判断成功Nick{0}"));
    EXPECT_TRUE(log.Contains("文字判断失败xxx"));
    // The failed answer alone is 5000 characters long, so a log under 1000 proves that it was cut.
    EXPECT_LT(log.Text().size(), 1000u);
}

TEST_F(InlandSdkToolsTest, ANicknameCheckKeepsTheFirstFunctionOfAContent)
{
    InlandSdkTools& bridge = Bridge();
    int which = 0;
    bridge.SensitiveWordsCheckNickName("nick", [&](const std::string&, bool) { which = 1; });
    // The same content again: the stored function stays the first one, while the host is still
    // asked a second time.
    bridge.SensitiveWordsCheckNickName("nick", [&](const std::string&, bool) { which = 2; });
    ASSERT_EQ(bridge.CheckNickNameDic.size(), 1u);
    // The test calls the stored function itself, because the host's nickname answers only write a
    // log line.
    bridge.CheckNickNameDic["nick"]("nick", true);
    EXPECT_EQ(which, 1);
    EXPECT_EQ(host->CountOf("sensitiveWordsCheckNickName"), 2u);
}
TEST_F(InlandSdkToolsTest, TheBridgeDrivesTheDesktopHostFrameByFrame)
{
    auto desktop = std::make_shared<DesktopHost>(DesktopHost::Paths{});
    // Set before the request, so that the answer to it is held back for 10 frames.
    desktop->PatchSettings(nlohmann::json{{"answer_delay_frames", 10}});
    InlandSdkTools::SetTransport(desktop);
    auto received = Listen(InlandSdkTools::eventShowAwardVideoCallBack);

    InlandSdkTools::instance().LoadAndShowRewardVideoAD("signin");
    // The delay counts as it does for an injected message: ten frames stay silent and the eleventh
    // delivers. Nothing here steps the desktop host directly, so its frames have to come through
    // the bridge.
    Step(10);
    EXPECT_TRUE(received->texts.empty());
    Step(1);
    // The desktop host sends back the requested scene as the callback's text.
    EXPECT_EQ(received->texts, std::vector<std::string>{"signin"});
}
} // namespace
