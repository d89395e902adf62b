/*
 * Holds the handlers of several small dialogs: contact details, gift code entry, a rating request
 * with a reward, a privacy notice and an age notice, plus two buttons that open panels. The
 * dialogs work independently, and their handlers mostly pass the request on to a singleton:
 * InlandSdkTools for the host platform, PurchaserManager for codes, PlayerData for gold. The
 * rating reward is paid when the host reports back by event, not on the tap. RegisterSmallDialogs
 * makes the classes and their handlers known by name.
 */
#include "screens/SmallDialogs.h"

#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AppConst.h"
#include "framework/LanguageManager.h"
#include "framework/UIPanelManager.h"
#include "platform/GameADManager.h"
#include "platform/InlandSdkTools.h"
#include "platform/PurchaserManager.h"
#include "screens/GameGoldPanel.h"

namespace
{
constexpr int kTextCodeTooLong = 180;
constexpr int kTextCodeUnreadable = 181;

void Alert(int textId)
{
    UIPanelManager::instance().OpenPanel(PanelName::Alert, {LanguageManager::instance().GetTextById(textId)});
}

// Shows a tip with nothing to decide, so no answer callback is passed.
void CopiedTip(const std::string& message)
{
    UIPanelManager::instance().OpenTipPanel(UITips::TipsType::Ok, nullptr, message);
}

// Bytes of a multi-byte UTF-8 character match none of these values, so trimming cannot cut into
// such a character.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
} // namespace

// Lets the dialog's canvas use its own sorting instead of the one inherited from its parent
// canvas. A dialog without a canvas is left as it is.
void SortedDialog::OnStart()
{
    BasePanel::OnStart();
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
    {
        canvas->overrideSorting = true;
    }
}

// ---- contact dialog ----

void AboutUsPanel::OnOpenPanel(const PanelArgs& obj)
{
    BasePanel::OnOpenPanel(obj);
    InlandSdkTools& host = InlandSdkTools::instance();
    SetActive(obj_qq, host.ShowState("qqgroup"));
    SetActive(obj_wechat, host.ShowState("wechat"));
    // Dropping a pending call first means that a quick reopening still leads to one resize. The
    // resize waits 0.1 seconds, so it reads the content height after the entries above were
    // switched on or off.
    CancelInvoke("UpdateBGSize");
    Invoke([this] { UpdateBGSize(); }, 0.1f, "UpdateBGSize");
}

// Fits the background to the content in height only: the width stays, and kBackgroundExtra is
// added to the content's height.
void AboutUsPanel::UpdateBGSize()
{
    engine::RectTransform* background = trans_bg.Get();
    engine::RectTransform* content = trans_content.Get();
    if (background == nullptr || content == nullptr)
    {
        return;
    }
    background->SetSizeDelta({background->SizeDelta().x, content->SizeDelta().y + kBackgroundExtra});
}

void AboutUsPanel::OnClickedPhone()
{
    InlandSdkTools::instance().CallPhone(phone);
}

void AboutUsPanel::OnClickedMail()
{
    // The message claims success, so it appears only if the host confirms the copy.
    if (InlandSdkTools::instance().CopyContent(mail))
    {
        CopiedTip("复制" + mail + "成功");
    }
}

void AboutUsPanel::OnClickedWechat()
{
    if (InlandSdkTools::instance().CopyContent(wechat))
    {
        CopiedTip("复制" + wechat + "成功，请前往微信搜索关注！超多游戏福利尽在官方公众号，等你来领哦~");
    }
}

// Tries to open a chat first; copying the number is the fallback for when the host cannot do that.
void AboutUsPanel::OnClickedQQ()
{
    InlandSdkTools& host = InlandSdkTools::instance();
    if (host.skipQQChat(qq))
    {
        return;
    }
    if (host.CopyContent(qq))
    {
        CopiedTip(engine::Format("客服QQ：{0}已复制到粘贴板", qq));
    }
}

void AboutUsPanel::OnClickedQQGroup()
{
    InlandSdkTools::instance().joinQQGroup(qqgroup);
}

// ---- gift code ----

CDKeyPanel::Checked CDKeyPanel::CheckCode(const std::string& typed)
{
    // For two blanks, "AB12" and a line break, first stops at 2 and last at 6, so substr(2, 4)
    // yields "AB12". With blanks only, first runs up to last and the code comes out empty.
    std::size_t first = 0;
    std::size_t last = typed.size();
    while (first < last && IsSpace(typed[first]))
    {
        ++first;
    }
    while (last > first && IsSpace(typed[last - 1]))
    {
        --last;
    }
    Checked result;
    const std::string code = typed.substr(first, last - first);
    if (code.empty())
    {
        result.refusal = kTextRefused;
    }
    else if (code.size() > kMaxCodeBytes)
    {
        result.refusal = kTextCodeTooLong;
    }
    else if (const std::u32string decoded = engine::TextLayout::DecodeUtf8(code);
             engine::TextLayout::EncodeUtf8(decoded) != code || decoded.find(U'\uFFFD') != std::u32string::npos)
    {
        // Bytes that are not UTF-8 (or were replaced as such on the way in) are no code anyone was given.
        result.refusal = kTextCodeUnreadable;
    }
    else
    {
        // Trimming reaches only the ends, so a tab or line break inside the code is caught here.
        // The loop variable is unsigned because UTF-8 bytes from 0x80 up would be negative in a
        // signed char and count as below 0x20.
        for (unsigned char c : code)
        {
            if (c < 0x20 || c == 0x7F)
            {
                result.refusal = kTextCodeUnreadable;
                return result;
            }
        }
        result.code = code;
    }
    return result;
}

// A missing input field is treated like an empty one and refused. The check runs before the test
// for a pending code, so a malformed code gets its message even while another is waiting.
void CDKeyPanel::OnClickedCDKEY()
{
    engine::InputField* input = input_cdkey.Get();
    const Checked checked = CheckCode(input != nullptr ? input->GetText() : std::string());
    if (checked.refusal != 0)
    {
        Alert(checked.refusal);
        return;
    }
    PurchaserManager& store = PurchaserManager::instance();
    // One code at a time: a second tap before the host answers is not a second redemption.
    if (store.RedemptionPending())
    {
        engine::Log::Info("CDKeyPanel: a gift code is already waiting for its answer");
        return;
    }
    store.UseRedemptionCode(checked.code);
}

// ---- rating ----

void RateTipPanel::OnCreate()
{
    BasePanel::OnCreate();
    // Connected on creation rather than on opening, so that repeated openings do not add handlers
    // and run the reward several times for one event.
    subscriptions_.push_back(InlandSdkTools::eventGotoMarketCallBack.Connect([this](const std::string&) {
        GotoMarketReward();
    }));
}

void RateTipPanel::OnOpenPanel(const PanelArgs& obj)
{
    BasePanel::OnOpenPanel(obj);
    // RegisterSmallDialogs lists no trans_gold field, so the object is found by its path. Renaming
    // either object in the template would break this lookup and with it the starting point of the
    // flying gold.
    if (!trans_gold.Get())
    {
        trans_gold = GetObject()->FindPath("Text_tip2/img_gold");
    }
}

void RateTipPanel::OnClickedMarket()
{
    openAPPinMarket(AppConst::packageId);
}

// The id is ignored; GotoMarket takes no argument and the host picks the target.
void RateTipPanel::openAPPinMarket(const std::string& /*appid*/)
{
    InlandSdkTools::instance().GotoMarket();
}

// GetGotoMarket returns true while the reward is still due, and SetGotoMarket ends that. Leaving
// out the second call would pay again at the next report from the host.
void RateTipPanel::GotoMarketReward()
{
    PlayerData& save = PlayerData::instance();
    // One rating, one reward: a save that already rated is not paid again.
    if (!save.GetGotoMarket())
    {
        engine::Log::Info("RateTipPanel: the rating reward was already paid");
        UIPanelManager::instance().ClosePanel(PanelName::RateTipPanel);
        return;
    }
    save.SetPlayerGold(kReward, true);
    GameGoldPanel::FlyGoldToCounter(kReward, trans_gold.Get());
    save.SetGotoMarket();
    UIPanelManager::instance().ClosePanel(PanelName::RateTipPanel);
}

// ---- privacy notice ----

void GDPRPanel::OnStart()
{
    SortedDialog::OnStart();
    // Looks for "Chinese" anywhere in the language name, so several variants can match; other
    // languages get the English text.
    if (AppConst::LanguageName(AppConst::CurLanguage()).find("Chinese") != std::string::npos)
    {
        ShowCN();
    }
    else
    {
        ShowEN();
    }
}

void GDPRPanel::ShowCN()
{
    if (engine::Text* content = Text_content.Get())
    {
        content->SetText(chinese);
    }
}

void GDPRPanel::ShowEN()
{
    if (engine::Text* content = Text_content.Get())
    {
        content->SetText(english);
    }
}

void GDPRPanel::OnClickedYes()
{
    GameADManager::instance().IniAds(false);
    ClosePanel();
}

void GDPRPanel::OnClickedNo()
{
    GameADManager::instance().IniAds(false);
    ClosePanel();
}

// ---- age rating and online award ----

void AgeTipUI::OnStart()
{
    BasePanel::OnStart();
    // Btn_BtnClose refers to a scene object, so its Button component has to be looked up before
    // the listener can be added. If either is absent, no listener is set.
    if (engine::SceneObject* close = Btn_BtnClose.Get())
    {
        if (auto* button = close->GetComponent<engine::Button>())
        {
            button->onClick.AddListener([this] { BtnEvnt_BtnClose(); });
        }
    }
}

void AgeTipUI::BtnEvnt_BtnClose()
{
    ClosePanel();
}

void AgeTip::OnClick_AgeTip()
{
    UIPanelManager::instance().OpenPanel(PanelName::AgeTipUI, {});
}

void OnlineAward::OnClickedAward()
{
    UIPanelManager::instance().OpenPanel(PanelName::OnlineAwardPanel, {});
}

// The strings are the names by which handlers and fields are known to the registry, so they have
// to be kept in step with whatever refers to them. AgeTip and OnlineAward are registered without
// the BasePanel base because they only open panels. OnlineAwardPanel adds no fields or methods of
// its own here.
void RegisterSmallDialogs()
{
    engine::TypeRegistry::Register<AboutUsPanel>("AboutUsPanel")
        .Base<BasePanel>()
        .Field("trans_bg", &AboutUsPanel::trans_bg)
        .Field("trans_content", &AboutUsPanel::trans_content)
        .Field("obj_qq", &AboutUsPanel::obj_qq)
        .Field("obj_wechat", &AboutUsPanel::obj_wechat)
        .Field("phone", &AboutUsPanel::phone)
        .Field("mail", &AboutUsPanel::mail)
        .Field("wechat", &AboutUsPanel::wechat)
        .Field("qq", &AboutUsPanel::qq)
        .Field("qqgroup", &AboutUsPanel::qqgroup)
        .Method("OnClickedPhone", &AboutUsPanel::OnClickedPhone)
        .Method("OnClickedMail", &AboutUsPanel::OnClickedMail)
        .Method("OnClickedWechat", &AboutUsPanel::OnClickedWechat)
        .Method("OnClickedQQ", &AboutUsPanel::OnClickedQQ)
        .Method("OnClickedQQGroup", &AboutUsPanel::OnClickedQQGroup)
        .Method("UpdateBGSize", &AboutUsPanel::UpdateBGSize);
    engine::TypeRegistry::Register<CDKeyPanel>("CDKeyPanel")
        .Base<BasePanel>()
        .Field("input_cdkey", &CDKeyPanel::input_cdkey)
        .Method("OnClickedCDKEY", &CDKeyPanel::OnClickedCDKEY);
    engine::TypeRegistry::Register<RateTipPanel>("RateTipPanel")
        .Base<BasePanel>()
        .Method("OnClickedMarket", &RateTipPanel::OnClickedMarket);
    engine::TypeRegistry::Register<GDPRPanel>("GDPRPanel")
        .Base<BasePanel>()
        .Field("chinese", &GDPRPanel::chinese)
        .Field("english", &GDPRPanel::english)
        .Field("Text_content", &GDPRPanel::Text_content)
        .Method("ShowCN", &GDPRPanel::ShowCN)
        .Method("ShowEN", &GDPRPanel::ShowEN)
        .Method("OnClickedYes", &GDPRPanel::OnClickedYes)
        .Method("OnClickedNo", &GDPRPanel::OnClickedNo);
    engine::TypeRegistry::Register<AgeTipUI>("AgeTipUI")
        .Base<BasePanel>()
        .Field("Btn_BtnClose", &AgeTipUI::Btn_BtnClose)
        .Method("BtnEvnt_BtnClose", &AgeTipUI::BtnEvnt_BtnClose);
    engine::TypeRegistry::Register<AgeTip>("AgeTip").Method("OnClick_AgeTip", &AgeTip::OnClick_AgeTip);
    engine::TypeRegistry::Register<OnlineAwardPanel>("OnlineAwardPanel").Base<BasePanel>();
    engine::TypeRegistry::Register<OnlineAward>("OnlineAward").Method("OnClickedAward", &OnlineAward::OnClickedAward);
}
