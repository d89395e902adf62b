/*
 * Shows a single ball skin with a preview the player can turn by dragging, and lets them wear it,
 * try it out for a rewarded video or go to the shop. OnOpenPanel picks one of three modes from its
 * arguments and the save: buy, newly gained skin or try-out. The chosen skinid is then shared by
 * the button handlers and by the video callback. SkinCameraController draws the preview, and
 * SkinFingerTouch turns the model it currently shows. ConsiderTryOut decides whether a try-out is
 * offered at all, using the SkinTryout countdown that closing the panel sets.
 */
#include "screens/NewSkinPanel.h"

#include "data/BulletShopConfig.h"
#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/RawImage.h"
#include "framework/LanguageManager.h"
#include "framework/LocalisedText.h"
#include "framework/UIPanelManager.h"
#include "platform/GameADManager.h"
#include "platform/InlandSdkTools.h"
#include "presentation/BulletEffect.h"
#include "presentation/SceneWindmill.h"
#include "screens/SkinCameraController.h"

#include <glm/gtc/quaternion.hpp>

#include <charconv>

namespace
{
constexpr int kTextNewSkin = 82;
constexpr int kTextTryOut = 83;
constexpr int kTextToShop = 149;

// A missing object counts as hidden.
bool Shown(const engine::ObjectRef& ref)
{
    const engine::SceneObject* object = ref.Get();
    return object != nullptr && object->ActiveSelf();
}

std::optional<int> ParseInt(const std::optional<std::string>& text)
{
    if (!text)
    {
        return std::nullopt;
    }
    int value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    // The whole text must be a number that fits an int: 12 is accepted, while 12a, an empty text
    // or a leading space gives nullopt. This lets the caller tell a bad id from a real 0.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end)
    {
        return std::nullopt;
    }
    return value;
}
} // namespace

void SkinFingerTouch::SetValue()
{
    // Takes whatever skin the preview holds at this moment, so it must be called after
    // ShowOneSkin; otherwise dragging would turn the previous model.
    cur_skin = SkinCameraController::instance().curSkin;
}

void SkinFingerTouch::EnableRotators(bool enabled)
{
    if (BulletEffect* skin = cur_skin.Get())
    {
        // The model's own spinning is switched off during a drag, since it would work against the
        // finger. Empty entries are skipped.
        for (const auto& spinner : skin->comp_rotate)
        {
            if (SceneWindmill* windmill = spinner.Get())
            {
                windmill->SetEnabled(enabled);
            }
        }
    }
}

void SkinFingerTouch::Update()
{
    BulletEffect* skin = cur_skin.Get();
    if (engine::Input::MouseDown())
    {
        startPos = engine::Input::MousePosition();
        held_ = true;
        EnableRotators(false);
    }
    else if (held_ && engine::Input::MouseHeld())
    {
        curPos = engine::Input::MousePosition();
        // startPos moves along at the end of each held frame, so this is the movement since the
        // last frame, not since the press.
        deltaPos = curPos - startPos;
        engine::SceneObject* model = skin != nullptr ? skin->trans_model.Get() : nullptr;
        if (model != nullptr)
        {
            // One degree per pixel: across turns about the world's downward axis, up and down about its right axis.
            engine::Transform& t = model->GetTransform();
            const glm::quat turn = glm::angleAxis(glm::radians(deltaPos.x), glm::vec3(0.0f, -1.0f, 0.0f)) *
                                   glm::angleAxis(glm::radians(deltaPos.y), glm::vec3(1.0f, 0.0f, 0.0f));
            // The turn is multiplied on the left and so works about the world axes, whichever way
            // the model already faces. A drag of 90 pixels to the right turns it by 90 degrees.
            t.SetRotation(turn * t.Rotation());
        }
        startPos = curPos;
    }
    // Tested on its own rather than as a further else, so a press and release within one frame
    // still switches the spinners back on.
    if (held_ && engine::Input::MouseUp())
    {
        held_ = false;
        EnableRotators(true);
    }
}

std::optional<int> NewSkinPanel::ConsiderTryOut()
{
    PlayerData& save = PlayerData::instance();
    std::optional<int> offer;
    // No offer is made during the first five levels of the first constellation or while the
    // countdown runs. With a countdown of 2, two calls return nothing and bring it to 0; a later
    // call can then offer a skin.
    if ((save.GetLastConstellationidx() <= 0 && save.last_levelidx + 1 <= 5) || SkinTryout != 0)
    {
        --SkinTryout;
    }
    else if (save.SkinIsUnlock_Bullet(save.GetSkinBullet()).isUnlock_Skin)
    {
        // Reached only when the worn skin is unlocked. The candidates are the skins still locked,
        // and an empty list leaves the offer unset.
        std::vector<int> candidates;
        for (const BulletSkinValue& skin : ConfigControl::instance().BulletSkinConf().GetAllValue())
        {
            if (skin.id != save.GetSkinBullet() && !save.SkinIsUnlock_Bullet(skin.id).isUnlock_Skin)
            {
                candidates.push_back(skin.id);
            }
        }
        if (!candidates.empty())
        {
            offer = candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
        }
    }
    // An early level takes the countdown from 0 to -1. Left there it would count as non-zero in
    // the first test and go on blocking offers after the early levels.
    if (SkinTryout < 0)
    {
        SkinTryout = 0;
    }
    return offer;
}

void NewSkinPanel::OnCreate()
{
    BasePanel::OnCreate();
    // A handle that was assigned beforehand is kept; otherwise the component on the panel's own
    // object is used.
    if (finger.IsNull())
    {
        finger = engine::Handle<SkinFingerTouch>(GetObject()->GetComponent<SkinFingerTouch>());
    }
}

void NewSkinPanel::OnEnable()
{
    subscriptions_.push_back(GameADManager::eventAwardVideoCallBack.Connect(
        [this](const std::string& name) { GameADManager_eventAwardVideoCallBack(name); }));
}

void NewSkinPanel::OnDisable()
{
    subscriptions_.clear();
}

void NewSkinPanel::OnOpenPanel(const PanelArgs& obj)
{
    BasePanel::OnOpenPanel(obj);
    PlayerData& save = PlayerData::instance();
    // The first argument is the skin id and the optional second one asks for buy mode. Opened
    // without arguments, the panel keeps its last mode and skin and only refreshes the preview.
    if (!obj.empty())
    {
        const bool buyMode = obj.size() >= 2 && TryArg<bool>(obj, 1).value_or(false);
        // A skin id that does not read as a number keeps the one shown before.
        if (std::optional<int> id = ParseInt(TryArgText(obj, 0)))
        {
            skinid = *id;
        }
        // NeedOpenNewSkin has to be read before the next line resets it. The result is kept,
        // because OnClickedClose needs it later.
        skinState = save.IsTipNewSkinId(skinid) && save.NeedOpenNewSkin();
        save.ResetNeedOpenNewSkin();
        LanguageManager& texts = LanguageManager::instance();
        if (LocalisedText* des = text_des.Get())
        {
            des->SetText(texts.GetTextById(skinState ? kTextNewSkin : kTextTryOut));
        }
        const BulletSkinValue* row = ConfigControl::instance().BulletSkinConf().GetValueById(skinid);
        // The row is copied, so skinvalue does not depend on the table staying in place.
        skinvalue = row != nullptr ? std::optional<BulletSkinValue>(*row) : std::nullopt;
        if (row != nullptr)
        {
            // The price belongs to the shop page named by the skin's type, not to the skin itself.
            // If the page is missing, the old price text stays.
            const BulletShopValue* page = ConfigControl::instance().BulletShopConf().GetValueById(row->type);
            if (LocalisedText* price = text_price.Get(); price != nullptr && page != nullptr)
            {
                price->SetText(std::to_string(page->price));
            }
        }
        else
        {
            engine::Log::Warning(engine::Format("NewSkinPanel: ball skin {0} is not in the skin table", skinid));
        }
        SetActive(obj_buy, buyMode);
        if (buyMode)
        {
            // Replaces the description chosen above, because buy mode goes before both the new
            // skin and the try-out texts.
            if (LocalisedText* des = text_des.Get())
            {
                des->SetText(texts.GetTextById(kTextToShop));
            }
            SetActive(obj_ok, false);
            SetActive(obj_tryout, false);
            SetActive(obj_close, true);
        }
        else
        {
            // A newly gained skin offers only the button to wear it; a try-out can be taken or
            // closed.
            SetActive(obj_ok, skinState);
            SetActive(obj_tryout, !skinState);
            SetActive(obj_close, !skinState);
            if (!skinState)
            {
                InlandSdkTools::instance().CustomEvent("Rewardad_Tryout_Show");
            }
        }
    }
    SkinCameraController& preview = SkinCameraController::instance();
    // The preview must switch skins before its texture is fetched and before the touch handler
    // picks up the model.
    preview.ShowOneSkin(skinid);
    if (engine::RawImage* image = img_preview.Get())
    {
        image->SetTexture(preview.OneSkinTexture());
    }
    if (SkinFingerTouch* touch = finger.Get())
    {
        touch->SetValue();
    }
}

void NewSkinPanel::ClosePanel()
{
    BasePanel::ClosePanel();
    // Decides who gets the preview camera next. When OnClickedBuy leads here the shop has already
    // been opened, so the camera is passed on rather than closed.
    if (!UIPanelManager::instance().PanelIsOpen(PanelName::SkinPanel))
    {
        SkinCameraController::instance().CloseOneSkin();
    }
    else
    {
        // The shop beneath takes its own picture back.
        SkinCameraController::instance().ShowSkin();
    }
    eventNewSkinPanelClose.Raise();
}

void NewSkinPanel::GameADManager_eventAwardVideoCallBack(const std::string& name)
{
    // The event reports rewarded videos of other offers as well, for example the revive in
    // NewGamePanel.
    if (name != "tryout")
    {
        return;
    }
    PlayerData::instance().TryOutSkin(skinid);
    engine::Log::Info(engine::Format("Try-out: skin {0} is worn for this level", skinid));
    ClosePanel();
}

void NewSkinPanel::BuyGold(UITips::TipsBtnType type)
{
    if (type == UITips::TipsBtnType::Sure)
    {
        UIPanelManager::instance().OpenPanel(PanelName::StorePanel, {});
    }
}

void NewSkinPanel::OnClickedTryout()
{
    InlandSdkTools& host = InlandSdkTools::instance();
    host.CustomEvent("Game_AD_Tryout_Game");
    host.CustomEvent("Rewardad_Tryout_Click");
    // Nothing is granted on the click; the skin is put on when the callback reports this same
    // name.
    GameADManager::instance().PlayAwardVideo("tryout");
}

void NewSkinPanel::OnClickedUse()
{
    PlayerData::instance().SetSkinBullet(skinid);
    ClosePanel();
}

void NewSkinPanel::OnClickedClose()
{
    // Checked before ClosePanel, while the buttons still show which mode the panel was in.
    if (Shown(obj_tryout))
    {
        InlandSdkTools::instance().CustomEvent("Rewardad_Tryout_Close");
    }
    ClosePanel();
    if (!skinState)
    {
        // Starts the countdown that ConsiderTryOut works off, so a closed offer is not followed at
        // once by another. Closing in new-skin mode leaves the countdown alone.
        SkinTryout = SkinTryoutTipTime;
    }
}

void NewSkinPanel::OnClickedBuy()
{
    UIPanelManager& panels = UIPanelManager::instance();
    // The game screen is tested first and wins if both are open. With neither open the shop is
    // told None.
    const PanelName caller = panels.PanelIsOpen(PanelName::NewGamePanel) ? PanelName::NewGamePanel
                             : panels.PanelIsOpen(PanelName::HomePanel)  ? PanelName::HomePanel
                                                                         : PanelName::None;
    // The shop opens before this panel closes, because ClosePanel checks whether it is open when
    // handing over the preview.
    panels.OpenPanel(PanelName::SkinPanel, {caller, skinid});
    ClosePanel();
}

void RegisterNewSkinPanel()
{
    using N = NewSkinPanel;
    engine::TypeRegistry::Register<SkinFingerTouch>("SkinFingerTouch");
    engine::TypeRegistry::Register<NewSkinPanel>("NewSkinPanel")
        .Base<BasePanel>()
        .Field("text_des", &N::text_des)
        .Field("text_price", &N::text_price)
        .Field("obj_buy", &N::obj_buy)
        .Field("obj_tryout", &N::obj_tryout)
        .Field("obj_close", &N::obj_close)
        .Field("obj_ok", &N::obj_ok)
        .Field("img_preview", &N::img_preview)
        .Field("finger", &N::finger)
        .Method("OnClickedTryout", &N::OnClickedTryout)
        .Method("OnClickedUse", &N::OnClickedUse)
        .Method("OnClickedClose", &N::OnClickedClose)
        .Method("OnClickedBuy", &N::OnClickedBuy);
}
