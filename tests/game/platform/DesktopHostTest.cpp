/*
 * Runs DesktopHost on a temporary folder and the engine's frame clock, and checks what it answers,
 * sends and keeps on disk. Queries are answered by Call itself, out of settings merged from the
 * defaults, the overrides, an optional host file and patches. Flows such as videos, purchases and
 * shares report later through messages in the shared queue, while the away handler records when
 * the player leaves and comes back. Paths have to be set before Make, and patches before the Call
 * they should affect; Deliveries then runs the frames in which messages fall due.
 */
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "platform/DesktopHost.h"
#include "platform/HostMessageQueue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using nlohmann::json;

class DesktopHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is shared by the whole process, so each test starts and ends with it reset.
        engine::Clock::Reset();
        std::string pattern = (fs::temp_directory_path() / "ringshot-host-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        paths_.defaults = root_ + "/defaults.json";
        // The data folder is not created here; tests that read analytics or orders back depend on
        // the host creating it.
        paths_.overrides = root_ + "/data/host.json";
        paths_.analytics = root_ + "/data/analytics.jsonl";
        paths_.orders = root_ + "/data/host_orders.json";
        paths_.giftCodes = root_ + "/data/host_gift_codes.json";
        // Tests count frames against these values: an automatic answer waits at least 3 frames
        // after the call, and a share keeps the player away for 5.
        Write(paths_.defaults, json{{"switches", {{"share", true}, {"kefu", false}}},
                                    {"answers", {{"includeAD", true}, {"getChannelName", "desktop"}}},
                                    {"config", {{"test1", true}, {"test4", 4}, {"test6", "six"}}},
                                    {"answer_delay_frames", 3},
                                    {"share_away_frames", 5}});
    }

    void TearDown() override
    {
        // This overload reports through the code instead of throwing, so a failed removal does not
        // fail the test.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
        engine::Clock::Reset();
    }

    static void Write(const std::string& path, const json& content) { WriteText(path, content.dump()); }
    static void WriteText(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }

    std::shared_ptr<DesktopHost> Make()
    {
        // A second Make acts as a restart on the same folder. The new host is built while host_
        // still holds the old one, so whatever it should find must already be on disk, not written
        // when the old host is destroyed. The queue and the away record carry over.
        host_ = std::make_shared<DesktopHost>(paths_);
        host_->AttachQueue(queue_);
        host_->SetAwayHandler([this](bool away) { away_.push_back(away); });
        return host_;
    }

    // Advances frames until the queue hands something out (at most `frames`).
    std::vector<HostMessage> Deliveries(int frames)
    {
        // All the frames are run, even once a message has come out, so a check for exactly one
        // answer also catches a second.
        std::vector<HostMessage> all;
        for (int i = 0; i < frames; ++i)
        {
            engine::Clock::Advance(engine::Clock::FixedDelta());
            // As the bridge does each frame: the host's clock first, then the due messages.
            host_->Tick();
            for (auto& message : queue_->TakeDue(engine::Clock::FrameCount()))
            {
                all.push_back(std::move(message));
            }
        }
        return all;
    }

    std::string root_;
    DesktopHost::Paths paths_;
    std::shared_ptr<DesktopHost> host_;
    std::vector<bool> away_;
    std::shared_ptr<HostMessageQueue> queue_ = std::make_shared<HostMessageQueue>();
};

// The defaults alone name share and includeAD, and both survive although the later files bring
// their own switches and answers objects: groups are merged entry by entry, not replaced whole.
TEST_F(DesktopHostTest, LaterSettingsLayersWinEntryByEntry)
{
    Write(paths_.overrides, json{{"switches", {{"kefu", true}}}});
    paths_.hostFile = root_ + "/cli.json";
    Write(paths_.hostFile, json{{"answers", {{"getChannelName", "moregames"}}}});
    auto host = Make();

    EXPECT_EQ(host->Call("showState", {std::string("share")}, HostResult::Bool), HostValue(true));
    EXPECT_EQ(host->Call("showState", {std::string("kefu")}, HostResult::Bool), HostValue(true));
    EXPECT_EQ(host->Call("getChannelName", {}, HostResult::Text), HostValue(std::string("moregames")));
    EXPECT_EQ(host->Call("includeAD", {}, HostResult::Bool), HostValue(true));
}

TEST_F(DesktopHostTest, BrokenSettingsFileKeepsTheEarlierLayers)
{
    WriteText(paths_.overrides, "{ \"switches\": ");
    // Stands before Make because the settings files are read while the host is made.
    engine::LogCapture log;
    auto host = Make();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(paths_.overrides));
    EXPECT_EQ(host->Call("showState", {std::string("share")}, HostResult::Bool), HostValue(true));
}

struct AnswerCase
{
    const char* method;
    HostArgs args;
    HostResult expected;
    HostValue answer;
};

TEST_F(DesktopHostTest, QueriesAnswerFromTheSettingsWithTheKindAskedFor)
{
    auto host = Make();
    // The one stored 4 comes back as a 32-bit integer, a 64-bit integer or a double, depending on
    // the kind asked for. Unknown switches and queries without an entry yield false.
    const AnswerCase cases[] = {
        {"showState", {std::string("kefu")}, HostResult::Bool, false},
        {"showState", {std::string("no_such_switch")}, HostResult::Bool, false},
        {"GetConfigBoolean", {std::string("test1")}, HostResult::Bool, true},
        {"GetConfigInt", {std::string("test4")}, HostResult::Int, std::int32_t{4}},
        {"GetConfigLong", {std::string("test4")}, HostResult::Long, std::int64_t{4}},
        {"GetConfigDouble", {std::string("test4")}, HostResult::Double, 4.0},
        {"GetConfigString", {std::string("test6")}, HostResult::Text, std::string("six")},
        // A value of the wrong kind answers neutrally.
        {"GetConfigInt", {std::string("test6")}, HostResult::Int, std::int32_t{0}},
        {"GetConfigString", {std::string("missing")}, HostResult::Text, std::string()},
        {"isReadyNative", {}, HostResult::Bool, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(host->Call(c.method, c.args, c.expected), c.answer) << c.method << DescribeHostArgs(c.args);
    }
}

TEST_F(DesktopHostTest, AnalyticsAreAppendedAsJsonLines)
{
    auto host = Make();
    host->Call("startLevel", {std::string("level_1_2"), std::string("nomal")}, HostResult::Void);
    host->Call("CustomEvent", {std::string("Rewardad_Free_Show")}, HostResult::Void);
    // A query leaves no line in the analytics, so three calls make two lines.
    host->Call("showState", {std::string("share")}, HostResult::Bool);

    std::ifstream in(paths_.analytics);
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(json::parse(line));
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["method"], "startLevel");
    EXPECT_EQ(lines[0]["args"], (json{"level_1_2", "nomal"}));
    EXPECT_EQ(lines[1]["method"], "CustomEvent");
    EXPECT_TRUE(lines[1].contains("time"));
}

struct SimulatedCase
{
    const char* name;
    const char* method;
    HostArgs args;
    json settings;
    const char* callback;
    const char* text;
};

// DesktopHostTest already brings the Test base, so just the parameter interface is added;
// TestWithParam would bring in a second one.
class DesktopHostSimulated : public DesktopHostTest, public ::testing::WithParamInterface<SimulatedCase>
{
};

// No prompt is set in these cases, so the settings decide the outcome. A video ends as completed,
// closed or failed, and an unknown outcome such as "maybe" counts as closed, so it grants no
// reward. A pay case passes the price first and the product id second; the id comes back as text
// on success, a reason on failure.
const SimulatedCase kSimulated[] = {
    {"RewardedVideoCompletes", "loadAndShowRewardVideoAD", {std::string("shop")}, json::object(),
     "ShowAwardVideoCallBack", "shop"},
    {"RewardedVideoClosedWhenSetSo", "loadAndShowRewardVideoAD", {std::string("shop")},
     json{{"auto_complete_videos", false}}, "ShowAwardVideoFailedCallBack", "closed"},
    {"RewardedVideoFailsWhenSetSo", "loadAndShowRewardVideoAD", {std::string("free")},
     json{{"video_outcome", "fail"}}, "ShowAwardVideoFailedCallBack", "err"},
    {"RewardedVideoClosedEarlyWhenSetSo", "loadAndShowRewardVideoAD", {std::string("free")},
     json{{"video_outcome", "close"}}, "ShowAwardVideoFailedCallBack", "closed"},
    {"UnknownVideoOutcomeGrantsNothing", "loadAndShowRewardVideoAD", {std::string("free")},
     json{{"video_outcome", "maybe"}}, "ShowAwardVideoFailedCallBack", "closed"},
    {"PurchaseConfirmed", "pay",
     {std::int32_t{600}, std::string("gold_1"), std::string("Gold"), std::string("600 gold"), HostNull{}},
     json::object(), "OnPurchaseSuccess", "gold_1"},
    {"PurchaseCancelledWhenSetSo", "pay",
     {std::int32_t{600}, std::string("gold_1"), std::string("Gold"), std::string("600 gold"), HostNull{}},
     json{{"auto_confirm_purchases", false}}, "OnPurchaseFailed", "cancelled"},
    {"PaymentDeclinedWhenSetSo", "pay",
     {std::int32_t{600}, std::string("gold_1"), std::string("Gold"), std::string("600 gold"), HostNull{}},
     json{{"purchase_outcome", "fail"}}, "OnPurchaseFailed", "declined"},
    {"ShareAnsweredLocally", "share", {std::string("Ringshot")}, json::object(), "ShareCallBack", "desktop"},
    {"RatingPageComesBack", "gotoMarket", {}, json::object(), "GotoMarketCallBack", "desktop"},
    {"GiftCodeAccepted", "useCDKEY", {std::string("SPRING")}, json{{"gift_codes", {{"SPRING", "gift_2"}}}},
     "UseRedemptionSuccess", "gift_2"},
    {"GiftCodeRefused", "useCDKEY", {std::string("WRONG")}, json::object(), "UseRedemptionFailed",
     "unknown code"},
    {"UndeliveredOrderHandedOver", "checkPay", {}, json{{"undelivered_orders", {"gold_3"}}}, "CheckPayCallBack",
     "gold_3"},
};

TEST_P(DesktopHostSimulated, AnswersOnceAfterTheDelay)
{
    const SimulatedCase& c = GetParam();
    auto host = Make();
    host->PatchSettings(c.settings);
    host->Call(c.method, c.args, HostResult::Void);

    // With a delay of 3 frames nothing may arrive in the first two; the ten that follow leave room
    // for the share, which stays away for 5.
    EXPECT_TRUE(Deliveries(2).empty()) << "answered before the delay";
    auto answers = Deliveries(10);
    ASSERT_EQ(answers.size(), 1u);
    // Flows that do not leave the game record nothing; the others have to record exactly one leave
    // and one return.
    if (!away_.empty())
    {
        EXPECT_EQ(away_, (std::vector<bool>{true, false})) << "left the game and came back";
    }
    EXPECT_EQ(answers[0].target, "InlandSdk");
    EXPECT_EQ(answers[0].method, c.callback);
    EXPECT_EQ(answers[0].text, c.text);
}

INSTANTIATE_TEST_SUITE_P(DesktopHost, DesktopHostSimulated, ::testing::ValuesIn(kSimulated),
                         [](const ::testing::TestParamInfo<SimulatedCase>& info) { return info.param.name; });

TEST_F(DesktopHostTest, PromptHookDecidesAndOnlyItsFirstAnswerCounts)
{
    auto host = Make();
    std::vector<DesktopHost::PromptRequest> asked;
    DesktopHost::PromptReply pending;
    // Keeping the reply leaves the flow open after the hook returns, as when a player has not
    // decided yet.
    host->SetPrompt([&](const DesktopHost::PromptRequest& request, DesktopHost::PromptReply reply) {
        asked.push_back(request);
        pending = reply;
    });

    host->Call("pay", {std::int32_t{600}, std::string("gold_1"), std::string("Gold"), std::string("600 gold"), HostNull{}},
               HostResult::Void);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, DesktopHost::PromptKind::Purchase);
    EXPECT_NE(asked[0].label.find("Simulated"), std::string::npos);
    EXPECT_EQ(asked[0].detail, "gold_1");
    EXPECT_EQ(asked[0].price, 600);
    EXPECT_TRUE(Deliveries(90).empty()) << "nothing is answered before the player decides";

    pending(DesktopHost::PromptAnswer::Closed);
    // Comes too late: Closed has settled the purchase, so this must neither send a second message
    // nor turn the failure into a success.
    pending(DesktopHost::PromptAnswer::Completed);
    auto answers = Deliveries(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].method, "OnPurchaseFailed");
}

TEST_F(DesktopHostTest, InterstitialsAreShownThroughThePromptAndSendNothing)
{
    auto host = Make();
    int shown = 0;
    host->SetPrompt([&](const DesktopHost::PromptRequest& request, DesktopHost::PromptReply reply) {
        EXPECT_EQ(request.kind, DesktopHost::PromptKind::InterstitialVideo);
        EXPECT_EQ(request.detail, "noaction");
        ++shown;
        // Replies from inside the hook, while Call is still running; even Completed sends no
        // message for this kind.
        reply(DesktopHost::PromptAnswer::Completed);
    });
    host->Call("loadAndShowInterstitialVideoAd", {std::string("noaction")}, HostResult::Void);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Deliveries(90).empty());
}

TEST_F(DesktopHostTest, OverlappingFlowsReturnToTheGameOnlyWhenTheLastEnds)
{
    auto host = Make();
    host->PatchSettings(json{{"share_away_frames", 10}});
    host->Call("share", {std::string("Ringshot")}, HostResult::Void);
    host->Call("loadAndShowRewardVideoAD", {std::string("free")}, HostResult::Void);
    // The second flow starts while the player is already away, so no second true is recorded.
    EXPECT_EQ(away_, std::vector<bool>{true});
    // The video is answered within these 6 frames, after its delay of 3, but the share runs for
    // 10. The game therefore stays left until the share ends in the second block of 6 frames.
    auto first = Deliveries(6);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].method, "ShowAwardVideoCallBack");
    EXPECT_EQ(away_, std::vector<bool>{true});
    auto second = Deliveries(6);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].method, "ShareCallBack");
    EXPECT_EQ(away_, (std::vector<bool>{true, false}));
}

TEST_F(DesktopHostTest, GiftCodesStayOutOfTheLog)
{
    auto host = Make();
    host->PatchSettings(json{{"gift_codes", {{"SECRET-CODE-42", "gift_2"}}}});
    // Opened after the patch, so just the two redemptions are watched, one with a known code and
    // one with an unknown.
    engine::LogCapture log;
    host->Call("useCDKEY", {std::string("SECRET-CODE-42")}, HostResult::Void);
    host->Call("useCDKEY", {std::string("OTHER-CODE-7")}, HostResult::Void);
    EXPECT_FALSE(log.Contains("SECRET-CODE-42"));
    EXPECT_FALSE(log.Contains("OTHER-CODE-7"));
}

TEST_F(DesktopHostTest, AGiftCodePaysOnceAlsoAcrossARestart)
{
    auto redeem = [&](const std::string& code) {
        // Goes through host_ so that the same helper reaches the new host after the second Make.
        host_->Call("useCDKEY", {code}, HostResult::Void);
        auto answers = Deliveries(10);
        return answers.size() == 1 ? answers[0].method + ":" + answers[0].text : std::string("none");
    };
    Make()->PatchSettings(json{{"gift_codes", {{"SPRING", "gift_2"}, {"AUTUMN", "gift_3"}}}});
    EXPECT_EQ(redeem("SPRING"), "UseRedemptionSuccess:gift_2");
    EXPECT_EQ(redeem("SPRING"), "UseRedemptionFailed:code already used");
    // The codes are given again, so SPRING is refused as used and not as unknown, while AUTUMN
    // still pays.
    Make()->PatchSettings(json{{"gift_codes", {{"SPRING", "gift_2"}, {"AUTUMN", "gift_3"}}}});
    EXPECT_EQ(redeem("SPRING"), "UseRedemptionFailed:code already used");
    EXPECT_EQ(redeem("AUTUMN"), "UseRedemptionSuccess:gift_3");
}

TEST_F(DesktopHostTest, ShippedSettingsParseAndOpenEverySwitch)
{
    // Replaces the fixture's defaults; no overrides exist in the temporary folder, so the values
    // below come from the shipped file alone.
    paths_.defaults = std::string(RINGSHOT_SOURCE_DIR) + "/assets/Config/host.json";
    engine::LogCapture log;
    auto host = Make();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    for (const char* key : {"incentive_ad_2", "pay_estimate", "share", "kefu", "qqgroup", "wechat"})
    {
        EXPECT_EQ(host->Call("showState", {std::string(key)}, HostResult::Bool), HostValue(true)) << key;
    }
    EXPECT_EQ(host->Call("includeAD", {}, HostResult::Bool), HostValue(true));
    EXPECT_EQ(host->Settings().value("video_outcome", ""), "complete");
    EXPECT_EQ(host->Settings().value("purchase_outcome", ""), "success");
}

TEST_F(DesktopHostTest, OneVideoReportedTwiceWhenSetSo)
{
    auto host = Make();
    host->PatchSettings(json{{"video_outcome", "complete_twice"}});
    host->Call("loadAndShowRewardVideoAD", {std::string("free")}, HostResult::Void);
    // Both reports of the one video fall within these 12 frames, so a single call yields two
    // reward callbacks.
    auto answers = Deliveries(12);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].method, "ShowAwardVideoCallBack");
    EXPECT_EQ(answers[1].method, "ShowAwardVideoCallBack");
}

// The ledger outlives the run: what was paid and not reported complete comes back at the next start.
TEST_F(DesktopHostTest, PaidOrdersStayOpenUntilReportedAndComeBackAtTheNextStart)
{
    const HostArgs pay = {std::int32_t{600}, std::string("1"), std::string("Gold"), std::string("600"), HostNull{}};
    {
        auto host = Make();
        host->Call("pay", pay, HostResult::Void);
        // Patched after the first payment, whose outcome is already fixed, so just the second one
        // is paid without its answer arriving.
        host->PatchSettings(json{{"purchase_outcome", "redeliver"}});
        host->Call("pay", {std::int32_t{1200}, std::string("2"), std::string("Gold"), std::string("1300"), HostNull{}},
                   HostResult::Void);
        auto answers = Deliveries(12);
        ASSERT_EQ(answers.size(), 1u) << "the second payment's answer is lost";
        EXPECT_EQ(answers[0].method, "OnPurchaseSuccess");
        // The payment without an answer still ends its flow, or the false would be missing here.
        EXPECT_EQ(away_, (std::vector<bool>{true, false})) << "the player came back after both";
        // Order 2 stands first although its call came second: the list does not follow the order
        // of the calls.
        EXPECT_EQ(host->OpenOrders(), (std::vector<std::string>{"2", "1"})) << "in the order they were paid";
        // The game credits the first and reports it; the app stops before anything else.
        host->Call("reportOrderComplete", {std::string("1"), false}, HostResult::Void);
        EXPECT_EQ(host->OpenOrders(), (std::vector<std::string>{"2"}));
    }
    {
        auto host = Make();
        EXPECT_EQ(host->OpenOrders(), (std::vector<std::string>{"2"}));
        host->Call("Initialize", {}, HostResult::Void);
        // Follows Initialize directly: the two calls together must deliver order 2 just once.
        host->Call("checkPay", {}, HostResult::Void);
        auto answers = Deliveries(12);
        ASSERT_EQ(answers.size(), 1u) << "handed over once a run";
        EXPECT_EQ(answers[0].method, "CheckPayCallBack");
        EXPECT_EQ(answers[0].text, "2");
        host->Call("reportOrderComplete", {std::string("2"), true}, HostResult::Void);
    }
    {
        engine::LogCapture log;
        auto host = Make();
        host->Call("Initialize", {}, HostResult::Void);
        EXPECT_TRUE(Deliveries(12).empty());
        // Order 2 was closed in the run before, so this report finds no open order and is logged
        // as such.
        host->Call("reportOrderComplete", {std::string("2"), true}, HostResult::Void);
        EXPECT_TRUE(log.Contains("reported complete but none is open"));
    }
}

TEST_F(DesktopHostTest, UnreadableLedgerStartsEmptyWithAWarning)
{
    // Cut off after the first entry; the readable "1" is dropped with the rest. A broken settings
    // file logs an error, a broken ledger a warning.
    WriteText(paths_.orders, "[\"1\", ");
    engine::LogCapture log;
    auto host = Make();
    EXPECT_TRUE(host->OpenOrders().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}
} // namespace
