/*
 * Drives the title screen: its buttons open other panels or start the camera's move into a level,
 * and its tips follow the player's data. OnOpenPanel sets up the home view and refreshes the tips
 * once; while the panel is enabled, event subscriptions repeat those refreshes. curtype records
 * the current view, and the back key exits only in the Home view, so the switch to GameModel in
 * OnClickedPlay turns it off while the camera moves.
 */
#include "screens/HomePanel.h"

#include "data/AchieveManager.h"
#include "data/ConfigControl.h"
#include "data/ConstellationConfig.h"
#include "data/PlayerData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "framework/AppConst.h"
#include "framework/LanguageManager.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"
#include "framework/UIPanelManager.h"
#include "platform/InlandSdkTools.h"
#include "presentation/C3CameraControl.h"

namespace
{
constexpr int kTextConstellationLocked = 150;

std::string ConstellationName(const ConstellationValue* row)
{
    // The name goes into an alert text, so a missing row gives an empty name instead of stopping
    // the alert.
    if (row == nullptr)
    {
        return "";
    }
    // Every language other than Chinese gets the English name.
    return AppConst::CurLanguage() == DeviceLanguage::Chinese ? row->name_CN : row->name_EN;
}
} // namespace

void HomePanel::OnCreate()
{
    BasePanel::OnCreate();
    if (engine::SceneObject* more = BtnMore.Get())
    {
        if (auto* button = more->GetComponent<engine::Button>())
        {
            button->onClick.AddListener([this] { BtnEvntMore(); });
        }
    }
}

void HomePanel::OnEnable()
{
    // The connections are kept in subscriptions_ so that OnDisable can drop them together;
    // otherwise each enabling would add another set and a single event would run its handler
    // several times.
    subscriptions_.push_back(AchieveManager::eventUpdateAchievenProgress.Connect([this] { UpdateAchievenProgress(); }));
    subscriptions_.push_back(PlayerData::eventUpdateSkinTip.Connect([this] { PlayerData_eventUpdateSkinTip(); }));
    subscriptions_.push_back(PlayerData::eventUpdateSign.Connect([this] { UpdateSignState(); }));
}

void HomePanel::OnDisable()
{
    subscriptions_.clear();
}

void HomePanel::Update()
{
    CheckBackKey();
}

void HomePanel::OnOpenPanel(const PanelArgs& obj)
{
    BasePanel::OnOpenPanel(obj);
    SetActive(BtnMore, InlandSdkTools::instance().GetChannelName() == "moregames");
    C3CameraControl::instance().SetHomeModelState(true);
    // Sets the music to normal pitch, whatever it was before.
    SoundManager::instance().SetPitchByLayer(SoundLayer::BGM, 1.0f);
    UpdateAchievenProgress();
    // An opening without arguments leaves the animator as it is; curtype is still set below.
    if (!obj.empty())
    {
        PlayAnimator(PanelType::Home);
    }
    // Every opening is the idle title view again (the level list's return comes without arguments),
    // so the back key works whichever way the player came back.
    curtype = PanelType::Home;
    C3CameraControl::instance().MoveToHome();
    PlayerData_eventUpdateSkinTip();
    UpdateSignState();
}

void HomePanel::OnClosePanel(const PanelArgs& obj)
{
    BasePanel::OnClosePanel(obj);
    // Counterpart of the true set in OnOpenPanel.
    C3CameraControl::instance().SetHomeModelState(false);
}

void HomePanel::PlayAnimator(PanelType type)
{
    // Set before the animator is checked, so the back key follows the view even when the animator
    // or the state is missing.
    curtype = type;
    engine::Animator* animator = animator_home.Get();
    // Only these two views have an animation; another type gives null and plays nothing.
    const char* state = type == PanelType::GameModel ? "home3d_play" : type == PanelType::Home ? "home3d_idle" : nullptr;
    if (animator != nullptr && state != nullptr && animator->HasState(state))
    {
        animator->Play(state);
    }
}

void HomePanel::UpdateAchievenProgress()
{
    SetActive(obj_tip_achievement, AchieveManager::instance().CanGetRewardCount() > 0);
}

void HomePanel::PlayerData_eventUpdateSkinTip()
{
    SetActive(obj_tip_skin, PlayerData::instance().GetNeedTipSkin());
}

void HomePanel::UpdateSignState()
{
    PlayerData& save = PlayerData::instance();
    SetActive(obj_sign, save.CanShowDailyReward());
    // One answer drives three objects: obj_SignTrue and obj_signTip go together, and obj_signFalse
    // is their opposite. obj_sign is decided apart from them, by CanShowDailyReward.
    const bool can = save.CanGetSign();
    SetActive(obj_SignTrue, can);
    SetActive(obj_signTip, can);
    SetActive(obj_signFalse, !can);
}

void HomePanel::OnClickedPlay()
{
    PlayerData& save = PlayerData::instance();
    const int id = save.GetNewLevelId();
    ConfigControl& config = ConfigControl::instance();
    // The constellation is looked up by its own index, not from the level id, and its row is
    // needed for the star check below.
    const ConstellationValue* con = config.ConstellationConf().GetValueByIdx(save.GetLastConstellationidx());
    if (con == nullptr)
    {
        engine::Log::Error(engine::Format("错误的大关卡Id配置{0}", id));
        return;
    }
    // With unlockNum 30, a count of 29 opens the alert and a count of 30 lets play go on. The
    // alert takes the number from con but the name from the row that GetLastConstellation returns
    // for it.
    if (save.GetLastConStarNum(con->id) < con->unlockNum)
    {
        const std::string text = LanguageManager::instance().GetTextFormat(
            kTextConstellationLocked, ConstellationName(save.GetLastConstellation(con->id)), con->unlockNum);
        UIPanelManager::instance().OpenPanel(PanelName::Alert, {text});
        return;
    }
    // Checked before the view starts its move: a missing row must leave the title view as it was.
    if (config.NewLevelConf().GetValueById(id) == nullptr)
    {
        engine::Log::Error(engine::Format("错误的大关卡Id配置{0}", id));
        return;
    }
    PlayAnimator(PanelType::GameModel);
    C3CameraControl::instance().MoveToGame(id);
}

void HomePanel::OnClickedlevel()
{
    HandOverTo(PanelName::LevelPanel);
}

void HomePanel::OnClickedSkin()
{
    UIPanelManager::instance().OpenPanel(PanelName::SkinPanel, {PanelName::HomePanel});
}

void HomePanel::OnClickedAchievement()
{
    UIPanelManager::instance().OpenPanel(PanelName::AchievementPanel, {});
}

void HomePanel::BtnEvntMore()
{
    InlandSdkTools::instance().LeisureGameSubject();
}

void HomePanel::OnAnimatorEnd()
{
    // Closing runs OnClosePanel, which also switches the home model off.
    UIPanelManager::instance().ClosePanel(PanelName::HomePanel, {});
}

void HomePanel::CheckBackKey()
{
    // Polled each frame from Update. curtype stays Home until OnClickedPlay has passed all its
    // checks, so a refused start leaves the back key working.
    if (engine::Input::BackKeyPressed() && curtype == PanelType::Home)
    {
        InlandSdkTools::instance().ExitSDK();
    }
}

void RegisterHomePanel()
{
    using H = HomePanel;
    // Fields and handlers are bound by these strings, so renaming a member in C++ must leave its
    // string as it is, including the uneven capitals in names such as OnClickedlevel and
    // obj_SignTrue.
    engine::TypeRegistry::Register<HomePanel>("HomePanel")
        .Base<BasePanel>()
        .Field("animator_home", &H::animator_home)
        .Field("animator_achievement", &H::animator_achievement)
        .Field("obj_tip_achievement", &H::obj_tip_achievement)
        .Field("obj_tip_skin", &H::obj_tip_skin)
        .Field("BtnMore", &H::BtnMore)
        .Field("obj_sign", &H::obj_sign)
        .Field("obj_SignTrue", &H::obj_SignTrue)
        .Field("obj_signTip", &H::obj_signTip)
        .Field("obj_signFalse", &H::obj_signFalse)
        .Field("curtype", &H::curtype)
        .Method("OnClickedPlay", &H::OnClickedPlay)
        .Method("OnClickedlevel", &H::OnClickedlevel)
        .Method("OnClickedSkin", &H::OnClickedSkin)
        .Method("OnClickedAchievement", &H::OnClickedAchievement)
        .Method("OnClickedRank", &H::OnClickedRank)
        .Method("BtnEvntMore", &H::BtnEvntMore)
        .Method("OnAnimatorEnd", &H::OnAnimatorEnd);
}
