/*
 * Offers a larger gold reward for watching a video. The eventtype given on opening selects the
 * texts, the multiplier, the analytics events and the way the gold is paid. OnClickedAds starts a
 * video under that same name, and AdCallBack compares it with the scene reported by the award
 * event. The callback and the close button both end in ClosePanel, which raises eventCloseGetMore.
 * A second, simpler panel fills one value into a notice.
 */
#include "screens/GetMorePanel.h"

#include "data/ConstData.h"
#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"
#include "platform/GameADManager.h"
#include "platform/InlandSdkTools.h"
#include "screens/DailyRewardPanel.h"
#include "screens/GameGoldPanel.h"

#include <charconv>

namespace
{
void SetText(const engine::Handle<engine::Text>& handle, const std::string& value)
{
    if (engine::Text* text = handle.Get())
    {
        text->SetText(value);
    }
}

// Gives null for an empty reference, so callers can pass the result on without a check of their
// own.
engine::Transform* TransformOf(const engine::ObjectRef& ref)
{
    engine::SceneObject* object = ref.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

void Analytics(const char* eventId)
{
    InlandSdkTools::instance().CustomEvent(eventId);
}
} // namespace

void GetMorePanel::OnEnable()
{
    subscriptions_.push_back(
        GameADManager::eventAwardVideoCallBack.Connect([this](const std::string& scene) { AdCallBack(scene); }));
}

void GetMorePanel::OnDisable()
{
    // Emptied on each disable, so that repeated enables do not pile up connections to a callback
    // that captures `this`.
    subscriptions_.clear();
}

void GetMorePanel::OnOpenPanel(const PanelArgs& args)
{
    BasePanel::OnOpenPanel(args);
    // Expects the type, the amount and the icon sprite, in that order. With fewer, the fields keep
    // their values and UpdateDes works from those.
    if (args.size() > 2)
    {
        eventtype = args[0].ToText().value_or("");
        const std::string amount = args[1].ToText().value_or("");
        int parsed = 0;
        const auto [end, error] = std::from_chars(amount.data(), amount.data() + amount.size(), parsed);
        // The whole text has to be used up: "50" gives 50, while "50x" stops early and an empty
        // text fails, and both offer 0.
        if (error != std::errc() || end != amount.data() + amount.size())
        {
            engine::Log::Warning(engine::Format("GetMorePanel: gold amount \"{0}\" is not a whole number; offering 0",
                                                amount));
            parsed = 0;
        }
        goldnum = parsed;
        SetText(text_num, engine::Format("{0}", goldnum));
        if (engine::Image* icon = img_icon.Get())
        {
            icon->SetSprite(args[2].ToText().value_or(""));
        }
        if (eventtype == "signin")
        {
            Analytics("Rewardad_Signin_Show");
        }
        else if (eventtype == "success")
        {
            Analytics("Rewardad_Success_Show");
        }
    }
    UpdateDes();
}

void GetMorePanel::UpdateDes()
{
    const LanguageManager& texts = LanguageManager::instance();
    // A type other than these two leaves the three texts as they are.
    if (eventtype == "signin")
    {
        SetText(text_title, texts.GetTextById(kTextSigninTitle));
        SetText(text_content, texts.GetTextById(kTextSigninBody));
        SetText(text_double, engine::Format("X{0}", ConstData::SIGIN_DOUBLE()));
    }
    else if (eventtype == "success")
    {
        SetText(text_title, texts.GetTextById(kTextSuccessTitle));
        SetText(text_content, texts.GetTextById(kTextSuccessBody));
        SetText(text_double, engine::Format("X{0}", ConstData::SUCCESS_DOUBLE()));
    }
}

void GetMorePanel::OnClickedAds()
{
    if (eventtype == "signin")
    {
        Analytics("Game_AD_DailyRewardPanel");
        Analytics("Rewardad_Signin_Click");
    }
    else if (eventtype == "success")
    {
        Analytics("Game_AD_NewGamePanel");
        Analytics("Rewardad_Success_Click");
    }
    // The type doubles as the scene name, so it must stay unchanged until the award comes back.
    GameADManager::instance().PlayAwardVideo(eventtype);
}

void GetMorePanel::AdCallBack(const std::string& scene)
{
    if (scene == eventtype)
    {
        // Sign-in gold has not been paid yet, so the full multiple goes out. For the other type
        // only the difference is due: 50 gold at a multiplier of 3 adds 50 * (3 - 1) = 100 to the
        // 50 already paid.
        if (eventtype == "signin")
        {
            DailyRewardItem::GetSignAward(goldnum, TransformOf(trans_goldFly), ConstData::SIGIN_DOUBLE());
        }
        else
        {
            // The plain reward was paid before the offer opened; the video adds the rest.
            PlayerData::instance().SetPlayerGold(goldnum * (ConstData::SUCCESS_DOUBLE() - 1), true);
            GameGoldPanel::FlyGoldToCounter(goldnum, trans_goldFly.Get());
        }
    }
    ClosePanel();
}

void GetMorePanel::OnClickedClose()
{
    if (eventtype == "signin")
    {
        Analytics("Rewardad_Signin_Close");
        // Declining the video still pays the sign-in gold, at a multiplier of 1. The "success"
        // branch pays nothing, since its plain gold went out earlier.
        DailyRewardItem::GetSignAward(goldnum, TransformOf(trans_goldFly), 1);
    }
    else if (eventtype == "success")
    {
        Analytics("Rewardad_Success_Close");
    }
    ClosePanel();
}

void GetMorePanel::ClosePanel()
{
    // The base closes first, so listeners of the event run after that.
    BasePanel::ClosePanel();
    eventCloseGetMore.Raise();
}

void GetRewardPanel::OnOpenPanel(const PanelArgs& args)
{
    BasePanel::OnOpenPanel(args);
    const LanguageManager& texts = LanguageManager::instance();
    SetText(text_title, texts.GetTextById(kTextTitle));
    // Without arguments the placeholder in the body is filled with an empty text.
    const std::string value = !args.empty() ? args[0].ToText().value_or("") : "";
    SetText(text_content, engine::Format(texts.GetTextById(kTextBody), value));
}

void RegisterGetMorePanel()
{
    using G = GetMorePanel;
    engine::TypeRegistry::Register<GetMorePanel>("GetMorePanel")
        .Base<BasePanel>()
        .Field("text_num", &G::text_num)
        .Field("img_icon", &G::img_icon)
        .Field("text_title", &G::text_title)
        .Field("text_content", &G::text_content)
        .Field("text_double", &G::text_double)
        .Field("trans_goldFly", &G::trans_goldFly)
        .Method("OnClickedAds", &G::OnClickedAds)
        .Method("OnClickedClose", &G::OnClickedClose)
        .Method("ClosePanel", &G::ClosePanel);
    engine::TypeRegistry::Register<GetRewardPanel>("GetRewardPanel")
        .Base<BasePanel>()
        .Field("text_title", &GetRewardPanel::text_title)
        .Field("text_content", &GetRewardPanel::text_content);
}
