/*
 * Plays the phone host's part on a desktop: the game's requests arrive in Call, and results go
 * back as posted messages or as direct return values. Layered JSON settings supply the plain
 * answers and steer how simulated ads and payments end. Delayed work waits in a list that advances
 * only through Tick, so Tick must run once per frame for those answers to arrive. Leave and Return
 * bracket each simulated absence, and paid products stay in a ledger file until the game reports
 * them complete.
 */
#include "platform/DesktopHost.h"

#include "engine/app/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"
#include "platform/InlandSdkTools.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
using nlohmann::json;

// Host methods that only report what the player did; the stand-in keeps them for inspection.
const std::set<std::string> kAnalytics = {
    "startLevel",    "finishLevel",     "failLevel",      "giveUpLevel",     "CustomEvent",
    "CustomEventMap", "CustomEventMapString", "CustomEventObject", "OnUnlockLevel", "OnUnlockStage",
    "OnRoundNum",    "OnPlayerLevel",   "SetPlayingGame", "RewardBtnShow",   "RewardBtnClick",
};

// Actions a phone would hand to another application; here they are only acknowledged.
const std::set<std::string> kLocalActions = {
    "callPhone",        "joinQQGroup",        "skipWeiChat",         "showUserCenter",
    "LeisureGameSubject", "GameForum",        "GameRecommend",       "showPrivacyPolicy",
    "showUserProtocolDetail", "showPrivacyPolicyDetail", "BindAccount", "login",
    "realNameCertification", "launchGameCenter", "copyContent", "skipQQChat",
};

// The names in each of these two sets lead to the same simulated prompt in Call.
const std::set<std::string> kRewardVideos = {"loadAndShowRewardVideoAD", "showRewardVideoAD"};
const std::set<std::string> kInterstitials = {"loadAndShowInterstitialVideoAd", "loadAndShowInterstitialAD",
                                              "showInterstitialAD", "showInterstitialVideoAd", "showSplash"};

// An index past the end and a value of another type both give empty text, so callers need not
// check the argument list first.
std::string TextArg(const HostArgs& args, std::size_t index)
{
    if (index < args.size())
    {
        if (const auto* text = std::get_if<std::string>(&args[index]))
        {
            return *text;
        }
    }
    return {};
}

int IntArg(const HostArgs& args, std::size_t index)
{
    if (index < args.size())
    {
        // Only a value held as std::int32_t matches; a number stored as another type reads as 0.
        if (const auto* number = std::get_if<std::int32_t>(&args[index]))
        {
            return *number;
        }
    }
    return 0;
}

json ArgsToJson(const HostArgs& args)
{
    json list = json::array();
    for (const auto& arg : args)
    {
        std::visit(
            [&](const auto& value) {
                using V = std::decay_t<decltype(value)>;
                // HostNull is written as JSON null. The other types rely on the JSON library's own
                // conversion, so a type added to the arguments needs one too.
                if constexpr (std::is_same_v<V, HostNull>)
                {
                    list.push_back(nullptr);
                }
                else
                {
                    list.push_back(value);
                }
            },
            arg);
    }
    return list;
}

std::string LocalTimeText()
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r fills the caller's structure instead of a shared static one.
    localtime_r(&now, &local);
    // The format gives 19 characters for a four-digit year, plus the terminator, and carries no
    // time zone.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    return buffer;
}

// A JSON list of texts kept by the host in the data folder; an unreadable file reads as empty.
std::vector<std::string> ReadTextList(const std::string& file, const char* what)
{
    std::vector<std::string> out;
    if (file.empty() || !std::filesystem::exists(file))
    {
        return out;
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off: text that cannot be parsed gives a discarded value, which is
    // tested next.
    json list = json::parse(text.str(), nullptr, false);
    if (list.is_discarded() || !list.is_array())
    {
        engine::Log::Warning(engine::Format("Desktop host: {0} {1} is unreadable; starting empty", what, file));
        return out;
    }
    for (const auto& entry : list)
    {
        // Entries that are not strings are dropped without a message, and the rest of the list is
        // still used.
        if (entry.is_string())
        {
            out.push_back(entry.get<std::string>());
        }
    }
    return out;
}

// Written whole through a temporary file, so a crash leaves the old list or the new one.
void WriteTextList(const std::string& file, const std::vector<std::string>& list, const char* what)
{
    // An empty path means the list lives in memory only.
    if (file.empty())
    {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    const std::string temporary = file + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << json(list).dump() << '\n';
        if (!out)
        {
            engine::Log::Warning(engine::Format("Desktop host: cannot write the {0} {1}", what, file));
            return;
        }
    }
    // The inner block has closed the stream by now, so its buffered text is written out before the
    // file takes its final name.
    std::filesystem::rename(temporary, file, error);
    if (error)
    {
        engine::Log::Warning(engine::Format("Desktop host: cannot write the {0} {1}", what, file));
    }
}
} // namespace

DesktopHost::DesktopHost(Paths paths) : paths_(std::move(paths))
{
    // Later layers win over earlier ones. If the defaults say 60 for a key and the overrides say
    // 10, the result is 10 unless the host file names the key as well. The overrides are optional,
    // so their existence is checked first; a missing defaults file or named host file logs an
    // error.
    LoadLayer(paths_.defaults);
    if (!paths_.overrides.empty() && std::filesystem::exists(paths_.overrides))
    {
        LoadLayer(paths_.overrides);
    }
    if (!paths_.hostFile.empty())
    {
        LoadLayer(paths_.hostFile);
    }
    // Paid orders from an earlier run are read here and wait until HandOverOpenOrders sends them.
    LoadLedger();
}

DesktopHost::Paths DesktopHost::DefaultPaths(const std::string& hostFile)
{
    // Only the defaults come from the assets folder. The files this class writes all go to the
    // data folder.
    Paths paths;
    paths.defaults = engine::AppFolders::Assets() + "/Config/host.json";
    paths.overrides = engine::AppFolders::Data() + "/host.json";
    paths.hostFile = hostFile;
    paths.analytics = engine::AppFolders::Data() + "/analytics.jsonl";
    paths.orders = engine::AppFolders::Data() + "/host_orders.json";
    paths.giftCodes = engine::AppFolders::Data() + "/host_gift_codes.json";
    return paths;
}

void DesktopHost::LoadLayer(const std::string& path)
{
    if (path.empty())
    {
        return;
    }
    std::ifstream in(path);
    if (!in)
    {
        engine::Log::Error(
            engine::Format("Desktop host: settings file {0} cannot be read; kept the earlier settings", path));
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    json layer = json::parse(text.str(), nullptr, false);
    if (layer.is_discarded() || !layer.is_object())
    {
        engine::Log::Error(
            engine::Format("Desktop host: settings file {0} is not a JSON object; kept the earlier settings", path));
        return;
    }
    // A merge patch combines nested objects key by key, replaces arrays whole and removes a key
    // whose new value is null. Switch b in a later layer therefore leaves switch a of an earlier
    // one in place.
    settings_.merge_patch(layer);
    engine::Log::Info(engine::Format("Desktop host: settings from {0}", path));
}

void DesktopHost::PatchSettings(const nlohmann::json& patch)
{
    // Takes effect from the next lookup and is not saved to disk. Pass an object: a patch of any
    // other kind replaces the settings whole.
    settings_.merge_patch(patch);
}

bool DesktopHost::Flag(const char* key, bool fallback) const
{
    auto found = settings_.find(key);
    // A value of the wrong type counts as missing, so the string "false" gives the fallback.
    return found != settings_.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

HostValue DesktopHost::FromSetting(const json& value, const std::string& what, HostResult expected)
{
    // Types are matched strictly, without converting text or booleans. A whole number is accepted
    // where a Float or Double is expected, but 3.5 for an Int ends in the warning and the neutral
    // value.
    switch (expected)
    {
    case HostResult::Void:
        return {};
    case HostResult::Text:
        if (value.is_string())
        {
            return value.get<std::string>();
        }
        break;
    case HostResult::Bool:
        if (value.is_boolean())
        {
            return value.get<bool>();
        }
        break;
    case HostResult::Int:
        // The range is tested in 64 bits before narrowing: 2147483648 is one above the limit and
        // gets the neutral answer instead of wrapping round.
        if (value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
            value.get<std::int64_t>() <= INT32_MAX)
        {
            return value.get<std::int32_t>();
        }
        break;
    case HostResult::Long:
        if (value.is_number_integer())
        {
            return value.get<std::int64_t>();
        }
        break;
    case HostResult::Float:
        if (value.is_number())
        {
            return value.get<float>();
        }
        break;
    case HostResult::Double:
        if (value.is_number())
        {
            return value.get<double>();
        }
        break;
    }
    engine::Log::Warning(engine::Format("Desktop host: setting {0} is not a {1}; answered the neutral value", what,
                                        HostResultName(expected)));
    return NeutralHostValue(expected);
}

HostValue DesktopHost::Answer(const std::string& method, const HostArgs& args, HostResult expected)
{
    if (expected == HostResult::Void)
    {
        return {};
    }
    const json* table = nullptr;
    // Chooses where to look. showState with "x" reads switches.x, a method whose name starts with
    // GetConfig and has "x" as first argument reads config.x, and other methods read answers under
    // their own name.
    std::string key = method;
    std::string group = "answers";
    if (method == "showState")
    {
        group = "switches";
        key = TextArg(args, 0);
    }
    else if (method.rfind("GetConfig", 0) == 0)
    {
        group = "config";
        key = TextArg(args, 0);
    }
    auto groupIt = settings_.find(group);
    // A group that is missing or not an object leaves table null, which ends in the same neutral
    // answer as an unknown key.
    if (groupIt != settings_.end() && groupIt->is_object())
    {
        table = &*groupIt;
    }
    if (table != nullptr)
    {
        auto found = table->find(key);
        if (found != table->end())
        {
            return FromSetting(*found, group + "." + key, expected);
        }
    }
    // An unknown switch or value answers as a host that does not know it.
    if (unknownLogged_.insert(group + "." + key).second)
    {
        // The insert reports true only the first time, so a key asked for in every frame is logged
        // once.
        engine::Log::Info(engine::Format("Desktop host: no setting {0}.{1}; answering {2} neutrally", group, key,
                                         HostResultName(expected)));
    }
    return NeutralHostValue(expected);
}

void DesktopHost::AppendAnalytics(const std::string& method, const HostArgs& args)
{
    if (paths_.analytics.empty())
    {
        return;
    }
    std::error_code error;
    // The error code only keeps a failure from throwing; if the folder is missing, opening the
    // file fails and is logged below.
    std::filesystem::create_directories(std::filesystem::path(paths_.analytics).parent_path(), error);
    std::ofstream out(paths_.analytics, std::ios::app);
    if (!out)
    {
        engine::Log::Warning(engine::Format("Desktop host: cannot append to {0}", paths_.analytics));
        return;
    }
    json line = {{"time", LocalTimeText()}, {"method", method}, {"args", ArgsToJson(args)}};
    // An indent of -1 keeps each record on one line, which the append format needs. Invalid UTF-8
    // in an argument is replaced, where the default handler would throw.
    out << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
}

void DesktopHost::Later(std::uint32_t frames, std::function<void()> action)
{
    // Counts of 0 and 1 both run on the next Tick, so an action does not run inside the call that
    // schedules it.
    pending_.push_back(Pending{frames, std::move(action)});
}

void DesktopHost::Tick()
{
    // Actions may schedule more; those wait for the next tick.
    std::vector<std::function<void()>> due;
    // Due actions are moved out before one of them runs, because an action may call Later and grow
    // pending_ under the iterator. An action set for 3 frames drops to 2, then to 1, and runs on
    // the third Tick. Actions due together keep the order in which they were scheduled.
    for (auto it = pending_.begin(); it != pending_.end();)
    {
        if (it->framesLeft <= 1)
        {
            due.push_back(std::move(it->action));
            it = pending_.erase(it);
        }
        else
        {
            --it->framesLeft;
            ++it;
        }
    }
    for (auto& action : due)
    {
        action();
    }
}

void DesktopHost::Leave()
{
    // Absences are counted, so overlapping ones report once: the handler hears true when the count
    // leaves 0 and false when it is back at 0.
    if (away_++ == 0 && awayHandler_)
    {
        awayHandler_(true);
    }
}

void DesktopHost::Return()
{
    // The test for a positive count comes first and shields the decrement, so a Return without a
    // matching Leave changes nothing.
    if (away_ > 0 && --away_ == 0 && awayHandler_)
    {
        awayHandler_(false);
    }
}

std::string DesktopHost::Outcome(const char* key, const char* legacyFlag, const char* yes, const char* no,
                                 const std::set<std::string>& known) const
{
    // The named setting wins over the older yes/no flag, which is read only when the setting is
    // absent and counts as true when it is absent too. Without video_outcome, auto_complete_videos
    // set to false gives "close".
    auto found = settings_.find(key);
    if (found == settings_.end())
    {
        return Flag(legacyFlag, true) ? yes : no;
    }
    if (found->is_string() && known.count(found->get<std::string>()) > 0)
    {
        return found->get<std::string>();
    }
    // Neither a reward nor a payment on a setting nobody meant.
    engine::Log::Warning(engine::Format("Desktop host: setting {0} is not one of its outcomes; answered \"{1}\"",
                                        key, no));
    return no;
}

std::string DesktopHost::VideoOutcome() const
{
    // "complete_twice" counts as completed here; AnswerVideo sends the second report.
    return Outcome("video_outcome", "auto_complete_videos", "complete", "close",
                   {"complete", "fail", "close", "complete_twice"});
}

std::optional<DesktopHost::PromptAnswer> DesktopHost::AutomaticAnswer(const std::string& outcome)
{
    if (outcome == "complete" || outcome == "complete_twice" || outcome == "success")
    {
        return PromptAnswer::Completed;
    }
    if (outcome == "fail")
    {
        return PromptAnswer::Failed;
    }
    if (outcome == "redeliver")
    {
        // No value means that no answer may be given at all, which differs from Closed. Simulate
        // handles this case by itself.
        return std::nullopt;
    }
    // "close" and "cancel" both end up here, as does a text that none of the tests above match.
    return PromptAnswer::Closed;
}

void DesktopHost::Simulate(PromptRequest request, const std::string& outcome,
                           std::function<void(PromptAnswer)> onAnswer)
{
    // The player is away from the game while the overlay or dialog covers it.
    Leave();
    // The flag is shared by all copies of reply, so a prompt that answers twice still causes one
    // Return and one result. Without it the second Return could end another absence too early.
    auto answered = std::make_shared<bool>(false);
    auto reply = [this, answered, onAnswer](PromptAnswer answer) {
        if (*answered)
        {
            return;
        }
        *answered = true;
        // The absence ends before the result is handled, so the game is no longer marked away by
        // this prompt when its message is posted.
        Return();
        onAnswer(answer);
    };
    if (prompt_)
    {
        // With a prompt installed the answer comes from whoever operates it, and the outcome text
        // does not choose it. The absence lasts until reply is called.
        prompt_(request, reply);
        return;
    }
    engine::Log::Info(engine::Format("Desktop host: {0} \"{1}\" answered automatically: {2}", request.label,
                                     request.detail, outcome));
    const std::optional<PromptAnswer> answer = AutomaticAnswer(outcome);
    if (!answer)
    {
        // Paid, but the answer never reaches the game: the ledger keeps the order for the next start.
        ledger_.push_back(request.detail);
        // Only the purchase call accepts "redeliver" as an outcome, so ads do not reach this
        // branch.
        SaveLedger();
        // The absence still ends after the usual delay, but onAnswer is not called.
        Later(Frames("answer_delay_frames", 60), [this, answered] {
            *answered = true;
            Return();
        });
        return;
    }
    // The lambda copies both reply and the answer, as the locals are gone by the time it runs.
    Later(Frames("answer_delay_frames", 60), [reply, answer] { reply(*answer); });
}

void DesktopHost::AnswerVideo(const std::string& scene, const std::string& outcome, PromptAnswer answer)
{
    switch (answer)
    {
    case PromptAnswer::Completed:
        // The scene goes back unchanged, because the game compares it with the one it asked for.
        Post("ShowAwardVideoCallBack", scene);
        if (outcome == "complete_twice")
        {
            // A host that reports one video twice; the game must pay once.
            Post("ShowAwardVideoCallBack", scene, 1);
        }
        break;
    case PromptAnswer::Closed:
        // Closing early and failing share one callback and differ only in the text.
        Post("ShowAwardVideoFailedCallBack", "closed");
        break;
    case PromptAnswer::Failed:
        Post("ShowAwardVideoFailedCallBack", "err");
        break;
    }
}

void DesktopHost::AnswerPurchase(const std::string& productId, PromptAnswer answer)
{
    switch (answer)
    {
    case PromptAnswer::Completed:
        // Paid: the order stays open until the game reports it complete.
        ledger_.push_back(productId);
        // The ledger is written before the success message goes out. If the game ends before
        // handling it, the order is still on file for the next start.
        SaveLedger();
        Post("OnPurchaseSuccess", productId);
        break;
    case PromptAnswer::Closed:
        Post("OnPurchaseFailed", "cancelled");
        break;
    case PromptAnswer::Failed:
        Post("OnPurchaseFailed", "declined");
        break;
    }
}

void DesktopHost::HandOverOpenOrders(std::uint32_t delay)
{
    std::vector<std::string> orders;
    // Initialize and checkPay both come here, and the flag lets the ledger go out once per run.
    // The orders stay in the ledger; only reportOrderComplete removes them.
    if (!openOrdersHandedOver_)
    {
        openOrdersHandedOver_ = true;
        orders = ledger_;
    }
    // Orders listed in the settings are not covered by the flag, so a list patched in later goes
    // out on the next checkPay.
    auto listed = settings_.find("undelivered_orders");
    if (listed != settings_.end() && listed->is_array())
    {
        for (const auto& order : *listed)
        {
            if (order.is_string())
            {
                orders.push_back(order.get<std::string>());
            }
        }
        // Each listed order is handed over once.
        settings_.erase("undelivered_orders");
    }
    for (const std::string& id : orders)
    {
        engine::Log::Info(engine::Format("Desktop host: paid order {0} delivered again", id));
        // The id is captured by value, since the local list is gone when the action runs.
        Later(delay, [this, id] { Post("CheckPayCallBack", id); });
    }
}

void DesktopHost::LoadLedger()
{
    ledger_ = ReadTextList(paths_.orders, "order ledger");
}

void DesktopHost::SaveLedger() const
{
    WriteTextList(paths_.orders, ledger_, "order ledger");
}

std::pair<std::string, std::string> DesktopHost::RedeemCode(const std::string& code)
{
    // Like a real code service: each code pays once, whichever run or device redeems it.
    if (usedCodes_.empty())
    {
        // The list is read on first use rather than at start, and read again on later calls while
        // it is still empty.
        usedCodes_ = ReadTextList(paths_.giftCodes, "gift-code list");
    }
    auto codes = settings_.find("gift_codes");
    // The tests run from left to right, so the code is looked up only after contains has found it;
    // on a mutable JSON object the index operator would otherwise insert an empty entry. The pair
    // returned holds the product first and the refusal second.
    if (codes == settings_.end() || !codes->is_object() || !codes->contains(code) || !(*codes)[code].is_string())
    {
        return {"", "unknown code"};
    }
    // This follows the lookup, so a used code that has since been taken out of the settings is
    // reported as unknown.
    if (std::find(usedCodes_.begin(), usedCodes_.end(), code) != usedCodes_.end())
    {
        return {"", "code already used"};
    }
    // The code is recorded before the delayed success message goes out, so a second try during the
    // delay is already refused.
    usedCodes_.push_back(code);
    WriteTextList(paths_.giftCodes, usedCodes_, "gift-code list");
    return {(*codes)[code].get<std::string>(), ""};
}

HostValue DesktopHost::Call(const std::string& method, const HostArgs& args, HostResult expected)
{
    // Read again on each call, so a patched delay applies from the next request on.
    const std::uint32_t delay = Frames("answer_delay_frames", 60);

    if (kAnalytics.count(method) > 0)
    {
        AppendAnalytics(method, args);
        // A reporting method that expects a value still gets one, from the answers group or the
        // neutral default.
        return Answer(method, args, expected);
    }
    if (method == "Initialize")
    {
        engine::Log::Info("Desktop host: initialised (simulated ads and payments, no real money)");
        // A payment service delivers the orders it could not deliver before, on its own.
        HandOverOpenOrders(delay);
        return {};
    }
    if (method == "exit")
    {
        engine::Log::Info("Desktop host: the game asked to leave");
        if (exitHandler_)
        {
            exitHandler_();
        }
        return {};
    }
    if (method == "share")
    {
        // A share leaves the game for a while; the reward is paid when the game comes back.
        engine::Log::Info(engine::Format("Desktop host: share of \"{0}\" answered locally", TextArg(args, 0)));
        Leave();
        // The absence is longer than an ordinary answer by default, 360 frames against 60, and has
        // its own setting.
        Later(Frames("share_away_frames", 360), [this] {
            Return();
            Post("ShareCallBack", "desktop");
        });
        return {};
    }
    if (method == "gotoMarket")
    {
        // Read now and carried into the delayed action, so a later patch does not change a visit
        // already under way. The absence ends either way; the flag decides only whether the
        // callback is posted.
        const bool returns = Flag("rating_returns", true);
        engine::Log::Info(engine::Format("Desktop host: rating page answered locally ({0})",
                                         returns ? "the player comes back" : "no answer"));
        Leave();
        Later(delay, [this, returns] {
            Return();
            if (returns)
            {
                Post("GotoMarketCallBack", "desktop");
            }
        });
        return {};
    }
    if (kLocalActions.count(method) > 0)
    {
        engine::Log::Info(engine::Format("Desktop host: {0}{1} answered locally", method, DescribeHostArgs(args)));
        return Answer(method, args, expected);
    }
    if (kRewardVideos.count(method) > 0)
    {
        const std::string scene = TextArg(args, 0);
        PromptRequest request{PromptKind::RewardVideo, "Simulated rewarded video", scene, "", 0};
        const std::string outcome = VideoOutcome();
        // The outcome travels along with the scene because the Completed answer alone cannot tell
        // "complete" from "complete_twice".
        Simulate(request, outcome, [this, scene, outcome](PromptAnswer answer) { AnswerVideo(scene, outcome, answer); });
        return {};
    }
    if (kInterstitials.count(method) > 0)
    {
        PromptRequest request{PromptKind::InterstitialVideo, "Simulated interstitial", TextArg(args, 0), "", 0};
        // The empty handler means the game gets no message about an interstitial; it only notices
        // the absence. No outcome setting applies here.
        Simulate(request, "complete", [](PromptAnswer) {});
        return {};
    }
    if (method == "pay")
    {
        // The product id is the second argument of pay; the first is a number and the third a
        // text, and both are passed on to the prompt.
        const std::string productId = TextArg(args, 1);
        PromptRequest request{PromptKind::Purchase, "Simulated payment, no money is taken", productId,
                              TextArg(args, 2), IntArg(args, 0)};
        Simulate(request,
                 Outcome("purchase_outcome", "auto_confirm_purchases", "success", "cancel",
                         {"success", "fail", "cancel", "redeliver"}),
                 [this, productId](PromptAnswer answer) { AnswerPurchase(productId, answer); });
        return {};
    }
    if (method == "reportOrderComplete")
    {
        const std::string productId = TextArg(args, 0);
        // The same product may be open several times and each report closes one order: with a, b,
        // a in the ledger, reporting a leaves b, a.
        auto open = std::find(ledger_.begin(), ledger_.end(), productId);
        if (open == ledger_.end())
        {
            engine::Log::Warning(engine::Format("Desktop host: order {0} reported complete but none is open", productId));
            return {};
        }
        ledger_.erase(open);
        SaveLedger();
        engine::Log::Info(engine::Format("Desktop host: order {0} complete", productId));
        return {};
    }
    if (method == "useCDKEY")
    {
        // The code is user text: it is only looked up, and stays out of the log.
        const auto [product, refusal] = RedeemCode(TextArg(args, 0));
        engine::Log::Info(product.empty() ? "Desktop host: gift code refused (" + refusal + ")"
                                          : "Desktop host: gift code accepted");
        Later(delay, [this, product, refusal] {
            if (product.empty())
            {
                Post("UseRedemptionFailed", refusal);
            }
            else
            {
                Post("UseRedemptionSuccess", product);
            }
        });
        return {};
    }
    if (method == "checkPay")
    {
        // After Initialize has handed over the ledger, this sends only orders newly listed in the
        // settings.
        HandOverOpenOrders(delay);
        return {};
    }
    if (method == "getStandardTime")
    {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        // Milliseconds since the Unix epoch, returned at once and without looking at the expected
        // type.
        return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    }
    if (method == "sensitiveWordsCheckNickName")
    {
        // The name comes back unchanged as accepted. It is copied into the action because args
        // belongs to the caller.
        Later(delay, [this, content = TextArg(args, 0)] { Post("sensitiveWordsCheckNickNameCallBackSuccess", content); });
        return {};
    }
    // Methods without a case above are answered from the settings.
    return Answer(method, args, expected);
}

std::uint32_t DesktopHost::Frames(const char* key, std::uint32_t fallback) const
{
    auto found = settings_.find(key);
    // Zero is a valid count. Negative, fractional or too large values fall back with a warning,
    // while a missing key falls back silently.
    if (found != settings_.end() && found->is_number_integer() && found->get<std::int64_t>() >= 0 &&
        found->get<std::int64_t>() <= INT32_MAX)
    {
        return found->get<std::uint32_t>();
    }
    if (found != settings_.end())
    {
        engine::Log::Warning(engine::Format("Desktop host: setting {0} is not a frame count; using {1}", key, fallback));
    }
    return fallback;
}

std::shared_ptr<DesktopHost> DesktopHost::Install(const std::string& hostFile)
{
    // The host must be owned by a shared_ptr, because Vibrator calls weak_from_this.
    auto host = std::make_shared<DesktopHost>(DefaultPaths(hostFile));
    host->SetAwayHandler([](bool away) {
        // The application is looked up when the handler runs, so an absence with no application
        // present does nothing.
        if (engine::Application* application = engine::Application::Current())
        {
            application->SetPaused(away);
        }
    });
    host->SetExitHandler([] {
        if (engine::Application* application = engine::Application::Current())
        {
            application->Quit();
        }
    });
    InlandSdkTools::SetTransport(host);
    // The game's vibration goes to this host's plug-in, whatever instance it asks for.
    std::weak_ptr<DesktopHost> weak = host;
    // The opener holds only a weak pointer, so it does not keep the host alive; once the host is
    // gone it hands out no plug-in.
    CommonFunc::SetPluginOpener([weak](const std::string&) -> std::shared_ptr<CommonFunc::VibratorPlugin> {
        auto alive = weak.lock();
        return alive ? alive->Vibrator() : nullptr;
    });
    return host;
}

std::shared_ptr<CommonFunc::VibratorPlugin> DesktopHost::Vibrator()
{
    // Being local to a member function gives this class access to the host's private pulses_.
    class PulseLog : public CommonFunc::VibratorPlugin
    {
    public:
        explicit PulseLog(std::weak_ptr<DesktopHost> host) : host_(std::move(host)) {}
        void StartShock(std::int64_t milliseconds, std::int32_t amplitude) override
        {
            engine::Log::Info(engine::Format("Desktop host: vibration pulse {0} ms at amplitude {1}", milliseconds,
                                             amplitude));
            // A plug-in may outlive its host. The pulse is then still logged, but not recorded.
            if (auto host = host_.lock())
            {
                host->pulses_.push_back({milliseconds, amplitude});
            }
        }

    private:
        std::weak_ptr<DesktopHost> host_;
    };
    // Each call makes a new plug-in, and all of them record into the same host's list.
    return std::make_shared<PulseLog>(weak_from_this());
}
