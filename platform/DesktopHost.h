#pragma once

#include "framework/CommonFunc.h"
#include "platform/HostTransport.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The stand-in host of the desktop build. Switches, configuration values and query answers come
// from a JSON settings file; analytics go to a JSON-lines file in the data folder; sharing,
// rating and contact actions are answered locally with a log line. Videos and purchases are
// simulated (never real money): a prompt hook lets the interface show a labelled overlay or
// payment dialog; without one they are answered as the settings say, a little later
// ("video_outcome": complete, fail, close or complete_twice; "purchase_outcome": success, fail,
// cancel or redeliver). Like a real payment service it keeps a ledger of paid orders in the data
// folder until the game reports each complete, and hands the open ones over again at the next start.
class DesktopHost : public HostTransport, public std::enable_shared_from_this<DesktopHost>
{
public:
    enum class PromptKind
    {
        RewardVideo,
        InterstitialVideo,
        Purchase,
    };

    enum class PromptAnswer
    {
        Completed, // watched to the end, or payment confirmed
        Closed,    // closed early, or payment cancelled
        Failed,    // the video would not play, or the payment was declined
    };

    struct PromptRequest
    {
        PromptKind kind = PromptKind::RewardVideo;
        // A label the overlay must show, so nobody mistakes it for a real ad or payment.
        std::string label;
        // The ad's scene or kind, or the product id.
        std::string detail;
        // Purchases only: the product's name and its price in the host's smallest unit.
        std::string productName;
        int price = 0;
    };

    // Answers a prompt; only the first answer counts.
    using PromptReply = std::function<void(PromptAnswer)>;
    using Prompt = std::function<void(const PromptRequest&, PromptReply)>;

    struct Paths
    {
        std::string defaults;  // shipped settings (assets/Config/host.json)
        std::string overrides; // the data folder's host.json, used when present
        std::string hostFile;  // --host FILE; wins over both
        std::string analytics; // JSON lines, appended
        std::string orders;    // the ledger of paid orders not yet reported complete; none when empty
        std::string giftCodes; // the gift codes already redeemed; none when empty
    };

    explicit DesktopHost(Paths paths);
    // The host of a normal desktop run: made from the default paths and --host FILE, leaving the
    // game pauses and resumes the application, "exit" quits it, and the bridge talks to it.
    static std::shared_ptr<DesktopHost> Install(const std::string& hostFile);
    // The paths of a normal run: assets and data folders from engine::AppFolders.
    static Paths DefaultPaths(const std::string& hostFile);

    HostValue Call(const std::string& method, const HostArgs& args, HostResult expected) override;
    std::string Name() const override { return "desktop"; }
    // Counts down the delayed answers; the bridge calls it once per frame.
    void Tick() override;

    void SetPrompt(Prompt prompt) { prompt_ = std::move(prompt); }
    // What "exit" does; the default only logs.
    void SetExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }
    // Told true when a host flow takes the player out of the game (video, payment, share, rating
    // page) and false when the last one brings them back.
    void SetAwayHandler(std::function<void(bool away)> handler) { awayHandler_ = std::move(handler); }

    const nlohmann::json& Settings() const { return settings_; }
    // Changes one settings entry while running (a switch, an answer); a JSON merge patch.
    void PatchSettings(const nlohmann::json& patch);
    // Paid orders the game has not yet reported complete, oldest first.
    const std::vector<std::string>& OpenOrders() const { return ledger_; }

    // The vibration plug-in of this host: no motor, each pulse goes to the log and to Pulses().
    struct Pulse
    {
        std::int64_t milliseconds = 0;
        std::int32_t amplitude = 0;
    };
    std::shared_ptr<CommonFunc::VibratorPlugin> Vibrator();
    const std::vector<Pulse>& Pulses() const { return pulses_; }

private:
    void LoadLayer(const std::string& path);
    HostValue Answer(const std::string& method, const HostArgs& args, HostResult expected);
    HostValue FromSetting(const nlohmann::json& value, const std::string& what, HostResult expected);
    void AppendAnalytics(const std::string& method, const HostArgs& args);
    void Simulate(PromptRequest request, const std::string& outcome, std::function<void(PromptAnswer)> onAnswer);
    bool Flag(const char* key, bool fallback) const;
    std::uint32_t Frames(const char* key, std::uint32_t fallback) const;
    void Later(std::uint32_t frames, std::function<void()> action);
    void Leave();
    void Return();
    std::string Outcome(const char* key, const char* legacyFlag, const char* yes, const char* no,
                        const std::set<std::string>& known) const;
    std::string VideoOutcome() const;
    static std::optional<PromptAnswer> AutomaticAnswer(const std::string& outcome);
    void AnswerVideo(const std::string& scene, const std::string& outcome, PromptAnswer answer);
    void AnswerPurchase(const std::string& productId, PromptAnswer answer);
    void HandOverOpenOrders(std::uint32_t delay);
    void LoadLedger();
    void SaveLedger() const;
    // A gift code's answer: its product, or empty with the reason it is refused.
    std::pair<std::string, std::string> RedeemCode(const std::string& code);

    struct Pending
    {
        std::uint32_t framesLeft;
        std::function<void()> action;
    };

    Paths paths_;
    nlohmann::json settings_ = nlohmann::json::object();
    Prompt prompt_;
    std::function<void()> exitHandler_;
    std::function<void(bool)> awayHandler_;
    std::vector<Pending> pending_;
    int away_ = 0;
    std::set<std::string> unknownLogged_;
    std::vector<std::string> ledger_;
    std::vector<std::string> usedCodes_;
    std::vector<Pulse> pulses_;
    // The open orders are handed over again once a run, at the host's start.
    bool openOrdersHandedOver_ = false;
};
