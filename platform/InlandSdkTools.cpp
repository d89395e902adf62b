/*
 * Carries the game's calls to the host platform and the host's messages back. An outgoing method
 * packs its arguments and goes through Send, or through Ask when it needs a typed result; both use
 * CallHost, which turns an exception into a neutral value. Incoming messages wait in a queue until
 * the registered bridge takes the due ones in Update, and Dispatch picks the callback by name. The
 * registered bridge, transport, queue and time source are file-wide state with a common reset. Set
 * a transport before the first bridge is created, because creation already sends "Initialize".
 */
#include "platform/InlandSdkTools.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "framework/SingletonRegistry.h"
#include "platform/HostMessageQueue.h"

#include <string_view>
#include <thread>

namespace
{
// The bridge that receives host messages. It is not owned here: instance() or OnCreate sets it,
// and OnDestroy or the reset clears it.
InlandSdkTools* m_Instance = nullptr;

// A function-local static exists from its first use, whatever the start-up order of other files.
// An empty slot means that no transport was chosen yet; Transport() then fills it.
std::shared_ptr<HostTransport>& TransportSlot()
{
    static std::shared_ptr<HostTransport> transport;
    return transport;
}

// The same queue object serves the whole run. Transports share its ownership, so one that is still
// held elsewhere can go on posting after the slot was given to another.
std::shared_ptr<HostMessageQueue>& QueueSlot()
{
    static std::shared_ptr<HostMessageQueue> queue = std::make_shared<HostMessageQueue>();
    return queue;
}

// An empty function stands for the system clock.
std::function<InlandSdkTools::DateTime()>& NowSource()
{
    static std::function<InlandSdkTools::DateTime()> source;
    return source;
}

// Hands the registry the steps that bring this file back to its starting state. It is called
// wherever one of the slots gets filled, so the steps may be added several times; running them
// again changes nothing.
void RegisterReset()
{
    SingletonRegistry::Add([] {
        m_Instance = nullptr;
        TransportSlot().reset();
        // Only the waiting messages go. The queue object stays, since transports that are still
        // alive may hold it.
        QueueSlot()->Clear();
        NowSource() = nullptr;
    });
}

// Host texts go into log lines clipped, on one line, and never as a format.
std::string Clip(std::string_view text)
{
    // The limit counts bytes, not characters: 200 plain letters come out as 160 letters and "...",
    // 163 bytes in all.
    constexpr std::size_t kMax = 160;
    std::string out;
    for (std::size_t i = 0; i < text.size() && out.size() < kMax; ++i)
    {
        // Without the unsigned type, bytes from 0x80 up could be negative, pass the test below and
        // turn every non-ASCII character into spaces.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Each control character, line breaks included, becomes exactly one space. Output and
        // input therefore have equal length unless the limit was hit, which is how the size test
        // below recognises a cut.
        out += c < 0x20 ? ' ' : static_cast<char>(c);
    }
    if (out.size() < text.size())
    {
        // Do not leave half a UTF-8 character behind.
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
        {
            out.pop_back();
        }
        // Removes the lead byte whose continuation bytes were just popped. If the cut falls after
        // E6 96 of the character E6 96 87, the loop drops 96 and this drops E6. A complete
        // multi-byte character at the very end goes as well, while a plain ASCII byte stays.
        if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80) != 0)
        {
            out.pop_back();
        }
        out += "...";
    }
    return out;
}

using CallbackMethod = void (InlandSdkTools::*)(const std::string&);

// The only host messages the bridge accepts; anything else is dropped.
const std::map<std::string_view, CallbackMethod>& Callbacks()
{
    // Names are matched exactly, case included. A new host callback needs an entry here besides
    // its method, or Dispatch drops it. The string_view keys refer to literals, which live as long
    // as the program.
    static const std::map<std::string_view, CallbackMethod> callbacks = {
        {"ShowAwardVideoCallBack", &InlandSdkTools::ShowAwardVideoCallBack},
        {"ShowAwardVideoFailedCallBack", &InlandSdkTools::ShowAwardVideoFailedCallBack},
        {"ShareCallBack", &InlandSdkTools::ShareCallBack},
        {"OnPurchaseSuccess", &InlandSdkTools::OnPurchaseSuccess},
        {"OnPurchaseFailed", &InlandSdkTools::OnPurchaseFailed},
        {"CheckPayCallBack", &InlandSdkTools::CheckPayCallBack},
        {"UseRedemptionSuccess", &InlandSdkTools::UseRedemptionSuccess},
        {"UseRedemptionFailed", &InlandSdkTools::UseRedemptionFailed},
        {"GotoMarketCallBack", &InlandSdkTools::GotoMarketCallBack},
        {"sensitiveWordsCheckNickNameCallBackSuccess", &InlandSdkTools::sensitiveWordsCheckNickNameCallBackSuccess},
        {"sensitiveWordsCheckNickNameCallBackFailed", &InlandSdkTools::sensitiveWordsCheckNickNameCallBackFailed},
    };
    return callbacks;
}

// Returns the first bridge in root order, whether it sits on a live root or below one, and null if
// there is none.
InlandSdkTools* FindInScene()
{
    engine::Scene& scene = engine::Scene::Current();
    for (int i = 0; i < scene.RootCount(); ++i)
    {
        engine::SceneObject* root = scene.GetRoot(i);
        if (root != nullptr && !root->IsDestroyed())
        {
            if (auto* found = root->GetComponentInChildren<InlandSdkTools>(true))
            {
                return found;
            }
        }
    }
    return nullptr;
}

template <typename T> constexpr HostResult KindOf()
{
    if constexpr (std::is_same_v<T, std::string>)
        return HostResult::Text;
    else if constexpr (std::is_same_v<T, bool>)
        return HostResult::Bool;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return HostResult::Int;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return HostResult::Long;
    else if constexpr (std::is_same_v<T, float>)
        return HostResult::Float;
    else
        return HostResult::Double;
}
} // namespace

// --- creation -------------------------------------------------------------------------------

InlandSdkTools& InlandSdkTools::instance()
{
    if (m_Instance != nullptr)
    {
        return *m_Instance;
    }
    // A bridge already placed in the scene is adopted, possibly before its own OnCreate has run;
    // OnCreate then finds the slot taken and just sends "Initialize". Without this search a second
    // bridge would be made beside it.
    if (InlandSdkTools* found = FindInScene())
    {
        m_Instance = found;
        RegisterReset();
        return *found;
    }
    engine::SceneObject* object = engine::Scene::Current().CreateObject("InlandSdkTools");
    InlandSdkTools* created = object->AddComponent<InlandSdkTools>();
    // OnCreate registers the new component itself if it ran inside AddComponent. This covers the
    // case where it has not run yet.
    if (m_Instance == nullptr)
    {
        m_Instance = created;
        RegisterReset();
    }
    // Named only now, after "Initialize" went out; the one scene is never reloaded, so the object
    // lives as long as the game either way.
    if (engine::SceneObject* main = engine::SceneObject::Find("Main"))
    {
        object->SetParent(main);
    }
    object->SetName("InlandSdk");
    return *m_Instance;
}

// Only looks, whereas instance() would create a bridge. Use it where a check must not bring one
// into being.
bool InlandSdkTools::HasInstance()
{
    return m_Instance != nullptr;
}

void InlandSdkTools::SetTransport(std::shared_ptr<HostTransport> transport)
{
    // Null is accepted: the slot becomes empty and the next use of Transport() installs the null
    // transport. A real transport gets its queue before it becomes current, so that it can post
    // from its first call on.
    if (transport)
    {
        transport->AttachQueue(QueueSlot());
    }
    TransportSlot() = std::move(transport);
    // The calling thread becomes the one whose posts are stamped with the frame clock, so
    // SetTransport belongs on the main thread. Messages already queued by an earlier transport
    // stay in the queue.
    QueueSlot()->SetMainThread(std::this_thread::get_id());
    RegisterReset();
}

HostTransport& InlandSdkTools::Transport()
{
    auto& transport = TransportSlot();
    // The first use without a transport installs the null one. The log line therefore appears
    // once, not on every call, until the slot is emptied again.
    if (!transport)
    {
        engine::Log::Info("No host SDK present: host queries answer false, 0 or empty text");
        transport = std::make_shared<NullHostTransport>();
        transport->AttachQueue(QueueSlot());
        RegisterReset();
    }
    return *transport;
}

HostMessageQueue& InlandSdkTools::Queue()
{
    return *QueueSlot();
}

void InlandSdkTools::OnCreate()
{
    // The first bridge to register keeps the role, and a later one does not replace it. The slot
    // is filled before Initialize(), so code reached from that call finds this bridge instead of
    // making another.
    if (m_Instance == nullptr)
    {
        m_Instance = this;
        RegisterReset();
    }
    Initialize();
}

void InlandSdkTools::OnDestroy()
{
    // When an additional bridge goes away, the registered one must stay in place. Once the
    // registered one is gone, the next instance() searches the scene and creates a new bridge if
    // needed.
    if (m_Instance == this)
    {
        m_Instance = nullptr;
    }
}

void InlandSdkTools::Update()
{
    // Only the registered bridge ticks, or two bridges would tick the transport twice per frame.
    // Messages posted on the main thread during the tick are not part of the delivery below: one
    // posted in frame 10 with a delay of 2 is due in frame 10 + 1 + 2 = 13.
    if (m_Instance == this)
    {
        Transport().Tick();
    }
    DeliverHostMessages();
}

void InlandSdkTools::DeliverHostMessages()
{
    // A second bridge in the scene must not take the registered one's messages.
    if (m_Instance != this)
    {
        return;
    }
    // The due messages have left the queue before the first one is handled, so a callback may call
    // the host or post again without changing the list being walked.
    for (const HostMessage& message : Queue().TakeDue(engine::Clock::FrameCount()))
    {
        Dispatch(message);
    }
}

void InlandSdkTools::Dispatch(const HostMessage& message)
{
    // Compared with the fixed text that HostTransport::Post sends, not with the scene object's
    // current name. Renaming the object does not stop delivery, but changing one of the two texts
    // alone does.
    if (message.target != "InlandSdk")
    {
        engine::Log::Warning("Host message for unknown object \"" + Clip(message.target) + "\" dropped");
        return;
    }
    const auto& callbacks = Callbacks();
    auto found = callbacks.find(message.method);
    if (found == callbacks.end())
    {
        engine::Log::Warning("Unknown host callback \"" + Clip(message.method) + "\" dropped");
        return;
    }
    (this->*(found->second))(message.text);
}

// Passes the host's text on unchanged. An event without receivers is logged and the message is
// forgotten, not stored, so whoever wants an answer must be connected before it arrives.
void InlandSdkTools::Relay(engine::Event<const std::string&>& event, const char* callback, const std::string& text)
{
    if (event.Count() == 0)
    {
        engine::Log::Info(std::string("Host callback ") + callback + " has no receiver; dropped");
        return;
    }
    event.Raise(text);
}

// --- call convention ------------------------------------------------------------------------

void InlandSdkTools::IniAnroid()
{
    // The host connection is made once, on the first call that needs it.
    Transport();
}

// An exception from the transport's Call ends here as a logged error and the neutral value of the
// expected kind, so callers need no handling of their own. A normal return is passed on as it is,
// even if empty or of another type; Ask checks for that.
HostValue InlandSdkTools::CallHost(const std::string& method, const HostArgs& args, HostResult expected)
{
    IniAnroid();
    try
    {
        return Transport().Call(method, args, expected);
    }
    catch (const std::exception& error)
    {
        engine::Log::Error("Host call " + method + " failed: " + Clip(error.what()));
    }
    catch (...)
    {
        engine::Log::Error("Host call " + method + " failed");
    }
    return NeutralHostValue(expected);
}

// For calls without a result: whatever the transport returns is discarded unchecked.
void InlandSdkTools::Send(const std::string& method, const HostArgs& args)
{
    CallHost(method, args, HostResult::Void);
}

// T and expected must describe the same type, such as bool with HostResult::Bool. Nothing checks
// the pair, and with a mismatch every answer of the expected kind would be replaced by the neutral
// value.
template <typename T> T InlandSdkTools::Ask(const std::string& method, const HostArgs& args, HostResult expected)
{
    HostValue value = CallHost(method, args, expected);
    // Only the exact alternative counts and nothing is converted: if GetConfigLong gets the 32-bit
    // integer 5, the warning names "int" and "long" and the caller receives 0. An empty answer
    // ends the same way, reported as "void". After an exception CallHost has already supplied the
    // right type, so no second log line follows.
    if (const T* typed = std::get_if<T>(&value))
    {
        return *typed;
    }
    engine::Log::Warning(engine::Format("Host answered {0} to {1}, which gives {2}; using the neutral value",
                                        HostResultName(HostValueKind(value)), method, HostResultName(expected)));
    return T{};
}

// --- host calls the game makes -----------------------------------------------------------------

void InlandSdkTools::Initialize()
{
    Send("Initialize");
}

void InlandSdkTools::ExitSDK()
{
    // The text is the name the host knows, and it often differs from the C++ name: ExitSDK sends
    // "exit", LevelStart "startLevel", BuyProduct "pay". Renaming a method here must leave the
    // text alone.
    Send("exit");
}

std::string InlandSdkTools::GetChannelName()
{
    return Ask<std::string>("getChannelName", {}, HostResult::Text);
}

void InlandSdkTools::LeisureGameSubject()
{
    Send("LeisureGameSubject");
}

void InlandSdkTools::showUserCenter()
{
    Send("showUserCenter");
}

void InlandSdkTools::LevelStart(const std::string& lvid, const std::string& scene)
{
    // The host receives a bare list without parameter names, so the order of the arguments is part
    // of the agreement, here and in the calls below.
    Send("startLevel", {lvid, scene});
}

void InlandSdkTools::LevelFinish(const std::string& lvid)
{
    Send("finishLevel", {lvid});
}

void InlandSdkTools::LevelFail(const std::string& lvid)
{
    Send("failLevel", {lvid});
}

void InlandSdkTools::CustomEvent(const std::string& eventid)
{
    Send("CustomEvent", {eventid});
}

bool InlandSdkTools::ShowState(const std::string& key)
{
    return Ask<bool>("showState", {key}, HostResult::Bool);
}

bool InlandSdkTools::IncludeAD()
{
    // False is also the result when there is no host, the call failed or the answer had another
    // type. The same holds for the other yes-or-no queries.
    return Ask<bool>("includeAD", {}, HostResult::Bool);
}

bool InlandSdkTools::ShowMarket()
{
    return Ask<bool>("showMarket", {}, HostResult::Bool);
}

void InlandSdkTools::GotoMarket()
{
    // Marks a rating request as open, which GotoMarketCallBack requires before it relays an
    // answer. Two requests before the first answer still count as one.
    IsGotoMarket = true;
    Send("gotoMarket");
}

void InlandSdkTools::Share(const std::string& sharecontent)
{
    Send("share", {sharecontent});
}

void InlandSdkTools::CallPhone(const std::string& phonenumber)
{
    Send("callPhone", {phonenumber});
}

bool InlandSdkTools::CopyContent(const std::string& content)
{
    return Ask<bool>("copyContent", {content}, HostResult::Bool);
}

bool InlandSdkTools::skipQQChat(const std::string& number)
{
    return Ask<bool>("skipQQChat", {number}, HostResult::Bool);
}

bool InlandSdkTools::joinQQGroup(const std::string& qqgroup)
{
    Send("joinQQGroup", {qqgroup});
    // The call goes out without asking for a result, so this false is fixed and does not report a
    // failure.
    return false;
}

bool InlandSdkTools::isReadyNative()
{
    return Ask<bool>("isReadyNative", {}, HostResult::Bool);
}

void InlandSdkTools::ShowNativeAd(const std::string& eventType, std::int32_t x, std::int32_t y, std::int32_t w,
                                  std::int32_t h)
{
    Send("showNativeAd", {eventType, x, y, w, h});
}

void InlandSdkTools::HideNativeAd()
{
    Send("hideNativeAd");
}

void InlandSdkTools::ShowBannerAd(const std::string& eventtype, bool isbottom)
{
    // The position is expressed by the choice of host method, so the event type is the only
    // argument.
    Send(isbottom ? "openBannerADBottom" : "openBannerADTop", {eventtype});
}

void InlandSdkTools::HideBannerAd()
{
    Send("closeBannerAD");
}

// Like the other load calls, this reports no result; readiness is asked separately through the
// isReady queries.
void InlandSdkTools::loadRewardVideo()
{
    Send("loadRewardVideo");
}

void InlandSdkTools::loadInterstitial()
{
    Send("loadInterstitial");
}

void InlandSdkTools::loadInterstitialVideoAd()
{
    Send("loadInterstitialVideoAd");
}

bool InlandSdkTools::isReadyRewardVideo()
{
    return Ask<bool>("isReadyRewardVideo", {}, HostResult::Bool);
}

// Returns without an outcome. Completion or failure comes later as the message
// ShowAwardVideoCallBack or ShowAwardVideoFailedCallBack, not inside this call, so receivers
// should be connected before it is made.
void InlandSdkTools::LoadAndShowRewardVideoAD(const std::string& scene)
{
    Send("loadAndShowRewardVideoAD", {scene});
}

void InlandSdkTools::LoadAndShowInterstitialVideoAd(const std::string& eventtype)
{
    Send("loadAndShowInterstitialVideoAd", {eventtype});
}

void InlandSdkTools::LoadAndShowInterstitial(const std::string& eventtype)
{
    Send("loadAndShowInterstitialAD", {eventtype});
}

void InlandSdkTools::BuyProduct(std::int32_t price, const std::string& productId, const std::string& productName,
                                const std::string& productDesc, const std::optional<std::string>& productCategory)
{
    // A missing category travels as a null reference, while an empty one stays an empty text; the
    // host can tell the two apart. The list keeps its five places either way.
    HostArg category = productCategory ? HostArg(*productCategory) : HostArg(HostNull{});
    Send("pay", {price, productId, productName, productDesc, category});
}

void InlandSdkTools::reportOrderComplete(const std::string& productId, bool isReOrder)
{
    Send("reportOrderComplete", {productId, isReOrder});
}

void InlandSdkTools::UseCDKEY(const std::string& code)
{
    Send("useCDKEY", {code});
}

void InlandSdkTools::UseCDKEY(const std::string& code, const std::string& extra)
{
    // The same host method as the overload above, told apart only by the second argument.
    Send("useCDKEY", {code, extra});
}

// With no host the answer is an empty text, and 0 or false from the other getters. A caller cannot
// tell that from a setting that really has this value, so it needs its own default if the
// difference matters.
std::string InlandSdkTools::GetConfigString(const std::string& key)
{
    return Ask<std::string>("GetConfigString", {key}, HostResult::Text);
}

std::int32_t InlandSdkTools::GetConfigInt(const std::string& key)
{
    return Ask<std::int32_t>("GetConfigInt", {key}, HostResult::Int);
}

std::int64_t InlandSdkTools::GetConfigLong(const std::string& key)
{
    return Ask<std::int64_t>("GetConfigLong", {key}, HostResult::Long);
}

float InlandSdkTools::GetConfigFloat(const std::string& key)
{
    return Ask<float>("GetConfigFloat", {key}, HostResult::Float);
}

double InlandSdkTools::GetConfigDouble(const std::string& key)
{
    return Ask<double>("GetConfigDouble", {key}, HostResult::Double);
}

bool InlandSdkTools::GetConfigBoolean(const std::string& key)
{
    return Ask<bool>("GetConfigBoolean", {key}, HostResult::Bool);
}

InlandSdkTools::DateTime InlandSdkTools::NowTime()
{
    const auto& source = NowSource();
    // A replacement source is asked on every read and its result is not cached, so it may advance
    // or jump between two calls.
    return source ? source() : std::chrono::system_clock::now();
}

// An empty function brings back the system clock, as the reset does.
void InlandSdkTools::SetNowSource(std::function<DateTime()> source)
{
    NowSource() = std::move(source);
    RegisterReset();
}

// --- host calls nothing in the game makes ------------------------------------------------------

bool InlandSdkTools::isSupportBindAccount()
{
    return Ask<bool>("isSupportBindAccount", {}, HostResult::Bool);
}

void InlandSdkTools::BindAccount()
{
    Send("BindAccount");
}

void InlandSdkTools::login()
{
    Send("login");
}

void InlandSdkTools::ShowPrivacyPolicy()
{
    Send("showPrivacyPolicy");
}

bool InlandSdkTools::isAgreePolicy()
{
    return Ask<bool>("isAgreePolicy", {}, HostResult::Bool);
}

void InlandSdkTools::setIsCustomPolicy(bool isCustomPolicy)
{
    Send("setIsCustomPolicy", {isCustomPolicy});
}

void InlandSdkTools::setAgreePolicy(bool isAgree)
{
    Send("setAgreePolicy", {isAgree});
}

void InlandSdkTools::showUserProtocolDetail()
{
    Send("showUserProtocolDetail");
}

void InlandSdkTools::showPrivacyPolicyDetail()
{
    Send("showPrivacyPolicyDetail");
}

std::string InlandSdkTools::getUserProtocolUrl()
{
    return Ask<std::string>("getUserProtocolUrl", {}, HostResult::Text);
}

std::string InlandSdkTools::getPrivacyPolicyUrl()
{
    return Ask<std::string>("getPrivacyPolicyUrl", {}, HostResult::Text);
}

bool InlandSdkTools::isRealNameCertification()
{
    return Ask<bool>("isRealNameCertification", {}, HostResult::Bool);
}

void InlandSdkTools::realNameCertification()
{
    Send("realNameCertification");
}

std::int32_t InlandSdkTools::getAge()
{
    // A 0 may also mean that no host answered, so it is not proof of an age.
    return Ask<std::int32_t>("getAge", {}, HostResult::Int);
}

bool InlandSdkTools::isSupportGameLaunchPrivilege()
{
    return Ask<bool>("isSupportGameLaunchPrivilege", {}, HostResult::Bool);
}

void InlandSdkTools::addGameCenterLaunchListener()
{
    Send("addGameCenterLaunchListener");
}

void InlandSdkTools::launchGameCenter()
{
    Send("launchGameCenter");
}

void InlandSdkTools::LevelGiveUp(const std::string& lvid)
{
    Send("giveUpLevel", {lvid});
}

void InlandSdkTools::OnUnlockLevel(const std::string& levelId)
{
    Send("OnUnlockLevel", {levelId});
}

void InlandSdkTools::SetPlayingGame(bool state)
{
    Send("SetPlayingGame", {state});
}

void InlandSdkTools::OnUnlockStage(const std::string& stage)
{
    Send("OnUnlockStage", {stage});
}

void InlandSdkTools::OnRoundNum(std::int32_t num)
{
    Send("OnRoundNum", {num});
}

void InlandSdkTools::OnPlayerLevel(std::int32_t level)
{
    Send("OnPlayerLevel", {level});
}

void InlandSdkTools::CustomEventMap(const std::string& eventid, const std::string& key, const std::string& val)
{
    Send("CustomEventMap", {eventid, key, val});
}

void InlandSdkTools::CustomEventMapString(const std::string& eventid, const std::string& val_str)
{
    Send("CustomEventMapString", {eventid, val_str});
}

// All values travel as texts, including those whose parameter names speak of numbers, so the
// caller formats them. Their order in the list has to stay as it is.
void InlandSdkTools::CustomEventObject(const std::string& eventid, const std::string& val_str,
                                       const std::string& val_int, const std::string& val_long,
                                       const std::string& val_float, const std::string& val_double,
                                       const std::string& val_short)
{
    Send("CustomEventObject", {eventid, val_str, val_int, val_long, val_float, val_double, val_short});
}

void InlandSdkTools::RewardBtnShow(const std::string& eventType)
{
    Send("RewardBtnShow", {eventType});
}

void InlandSdkTools::RewardBtnClick(const std::string& eventType)
{
    Send("RewardBtnClick", {eventType});
}

void InlandSdkTools::GetStandardTime()
{
    // The answer is kept in curdateTime instead of being returned. Without a host it is 0, which
    // sets the field to 1970-01-01.
    curdateTime = dtVal2Bcd(Ask<std::int64_t>("getStandardTime", {}, HostResult::Long));
}

bool InlandSdkTools::isTestEnv()
{
    return Ask<bool>("isTestEnv", {}, HostResult::Bool);
}

void InlandSdkTools::GameFourum()
{
    // The host's spelling differs from the method's name, and the text is what has to match.
    Send("GameForum");
}

void InlandSdkTools::GameRecommend()
{
    Send("GameRecommend");
}

void InlandSdkTools::skipWeiChat(const std::string& content)
{
    Send("skipWeiChat", {content});
}

std::string InlandSdkTools::getOrrinSdkVersionName()
{
    return Ask<std::string>("getOrrinSdkVersionName", {}, HostResult::Text);
}

std::int32_t InlandSdkTools::getOrrinSdkVersionCode()
{
    return Ask<std::int32_t>("getOrrinSdkVersionCode", {}, HostResult::Int);
}

bool InlandSdkTools::ShowBuy()
{
    return Ask<bool>("showBuy", {}, HostResult::Bool);
}

void InlandSdkTools::GetGiftBagList(const std::string& roleid, const std::string& serverid)
{
    Send("GetGiftBagList", {roleid, serverid});
}

void InlandSdkTools::GiveGold(const std::string& aid, std::int32_t num)
{
    Send("GiveGold", {aid, num});
}

void InlandSdkTools::CheckPay()
{
    Send("checkPay");
}

void InlandSdkTools::SetBlockAd(bool isBlockAd, bool isBlockSplashAd)
{
    Send("SetBlockAd", {isBlockAd, isBlockSplashAd});
}

void InlandSdkTools::SetBlockAd(bool isBlockAd)
{
    // Sends one argument instead of filling in a second, so the host sees that nothing was said
    // about the splash ad.
    Send("SetBlockAd", {isBlockAd});
}

void InlandSdkTools::loadNative()
{
    Send("loadNative");
}

bool InlandSdkTools::isReadyInterstitial()
{
    return Ask<bool>("isReadyInterstitial", {}, HostResult::Bool);
}

bool InlandSdkTools::isReadyInterstitialVideoAd()
{
    return Ask<bool>("isReadyInterstitialVideoAd", {}, HostResult::Bool);
}

void InlandSdkTools::ShowInterstitial(const std::string& eventtype)
{
    // A different host method from the "loadAndShowInterstitialAD" used above, so the two calls
    // are not interchangeable.
    Send("showInterstitialAD", {eventtype});
}

void InlandSdkTools::ShowInterstitialVideoAd(const std::string& eventtype)
{
    Send("showInterstitialVideoAd", {eventtype});
}

void InlandSdkTools::ShowRewardVideoAD(const std::string& scene)
{
    Send("showRewardVideoAD", {scene});
}

void InlandSdkTools::showSplash(const std::string& eventtype)
{
    Send("showSplash", {eventtype});
}

void InlandSdkTools::SensitiveWordsCheckNickName(const std::string& content,
                                                 std::function<void(const std::string&, bool)> func)
{
    CheckNickNameDic.try_emplace(content, std::move(func));
    Send("sensitiveWordsCheckNickName", {content});
}

// --- local helpers ----------------------------------------------------------------------------

InlandSdkTools::DateTime InlandSdkTools::dtVal2Bcd(std::int64_t dtVal)
{
    // The clock counts nanoseconds in 64 bits: about 292 years either side of 1970.
    constexpr std::int64_t kLimit = 9'000'000'000'000LL;
    // The limit of 9,000,000,000,000 ms is about 285 years, just inside the range a 64-bit
    // nanosecond count can hold. Testing before the conversion matters, because the multiplication
    // to nanoseconds would overflow for larger values.
    if (dtVal > kLimit || dtVal < -kLimit)
    {
        engine::Log::Warning(engine::Format("Host time of {0} ms is out of range; using 1970-01-01", dtVal));
        return DateTime{};
    }
    // The input is milliseconds since 1970, and no BCD is involved: 1500 gives one and a half
    // seconds after the start of 1970. Negative values give earlier times.
    return DateTime{} + std::chrono::milliseconds(dtVal);
}

std::uint64_t InlandSdkTools::GetDateTime(DateTime dt)
{
    // The cast drops fractions towards zero: 1.9 s becomes 1, and half a second before 1970
    // becomes 0 and passes without an error.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(dt.time_since_epoch()).count();
    // A negative count converted to the unsigned result would become a huge number, so it is
    // answered with 0. A caller cannot tell this from the start of 1970 itself except by the log.
    if (seconds < 0)
    {
        engine::Log::Error("GetDateTime: the time lies before 1970-01-01; answering 0");
        return 0;
    }
    return static_cast<std::uint64_t>(seconds);
}

// --- host callbacks ---------------------------------------------------------------------------

void InlandSdkTools::ShowAwardVideoCallBack(const std::string& msg)
{
    // The text goes on as the host sent it; matching it to the request is left to the receiver.
    Relay(eventShowAwardVideoCallBack, "ShowAwardVideoCallBack", msg);
}

void InlandSdkTools::ShowAwardVideoFailedCallBack(const std::string& msg)
{
    Relay(eventShowAwardVideoFailedCallBack, "ShowAwardVideoFailedCallBack", msg);
}

void InlandSdkTools::ShareCallBack(const std::string& text)
{
    // A share pays when the application next resumes, not on the host's answer.
    engine::Log::Info("Host share answer: " + Clip(text));
}

void InlandSdkTools::OnPurchaseSuccess(const std::string& productId)
{
    // The bridge keeps no record of purchases. The shop side has to be connected before this
    // message is delivered, because Relay does not hold it back for a later receiver.
    Relay(eventOnPurchaseSuccess, "OnPurchaseSuccess", productId);
}

void InlandSdkTools::OnPurchaseFailed(const std::string& msg)
{
    Relay(eventOnPurchaseFailed, "OnPurchaseFailed", msg);
}

void InlandSdkTools::CheckPayCallBack(const std::string& productId)
{
    Relay(eventCheckPayCallBack, "CheckPayCallBack", productId);
}

void InlandSdkTools::UseRedemptionSuccess(const std::string& productId)
{
    Relay(eventUseRedemptionSuccess, "UseRedemptionSuccess", productId);
}

void InlandSdkTools::UseRedemptionFailed(const std::string& msg)
{
    Relay(eventUseRedemptionFailed, "UseRedemptionFailed", msg);
}

void InlandSdkTools::GotoMarketCallBack(const std::string& text)
{
    // Only the return from a rating page this run opened pays; a repeated or unasked answer
    // would otherwise hand out the reward again.
    const bool requested = IsGotoMarket;
    // Cleared before the relay, so a receiver that opens the rating page again sets a fresh mark
    // that is not wiped afterwards. The request is used up even if Relay finds no receiver.
    IsGotoMarket = false;
    if (!requested)
    {
        engine::Log::Warning("Rating answer without a rating request; no reward");
        return;
    }
    Relay(eventGotoMarketCallBack, "GotoMarketCallBack", text);
}

void InlandSdkTools::sensitiveWordsCheckNickNameCallBackSuccess(const std::string& content)
{
    engine::Log::Info("文字判断成功" + Clip(content));
}

void InlandSdkTools::sensitiveWordsCheckNickNameCallBackFailed(const std::string& content)
{
    engine::Log::Info("文字判断失败" + Clip(content));
}

// Makes the component known to the engine's type registry under its name; the registration happens
// only when this function is called.
void RegisterInlandSdkTools()
{
    engine::TypeRegistry::Register<InlandSdkTools>("InlandSdkTools");
}
