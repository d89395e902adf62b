/*
 * Runs a big level as a chain of stages, from opening to the win or fail view. ResetData loads the
 * level's record and hands its first stage to NewCircleControl; from then on the events connected
 * in OnEnable drive the panel. GameWin advances CurLevelIdx, and CenterBreak_eventCenterBreakEnd
 * later reads the advanced index to build the next stage or end the level. GameLost leads through
 * a delayed routine to the fail view, where a completed rewarded video resumes the same stage.
 * PlayerData's last_levelidx supplies the level number for texts and saving, while the static
 * IsSpecial and IsSpecialPlaying flags steer bonus levels.
 */
#include "screens/NewGamePanel.h"

#include "data/AchieveManager.h"
#include "data/AchievementType.h"
#include "data/ConfigControl.h"
#include "data/ConstData.h"
#include "data/ConstellationConfig.h"
#include "data/NewLevelValue.h"
#include "data/PlayerData.h"
#include "data/TableLimits.h"
#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/AppConst.h"
#include "framework/LanguageManager.h"
#include "framework/PathE.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"
#include "framework/UIPanelManager.h"
#include "framework/UTimer.h"
#include "gameplay/C3LevelPathItem.h"
#include "gameplay/C3LevelState.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/CenterBreak.h"
#include "gameplay/CenterItem.h"
#include "gameplay/GameProp_Break.h"
#include "gameplay/NewCircleControl.h"
#include "platform/GameADManager.h"
#include "platform/InlandSdkTools.h"
#include "presentation/C3CameraControl.h"
#include "screens/GetMorePanel.h"
#include "screens/GameFailAd.h"
#include "screens/GameScore.h"
#include "screens/GuideManager.h"
#include "screens/PanelType.h"
#include "screens/SettingPanel.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int kTextLevelNumber = 45;
constexpr int kTextOutOfBalls = 78;
constexpr int kTextLevelMissing = 138;
constexpr int kTextBonusLevel = 167;
// Granted after a won stage that has another one behind it; the last stage brings no top-up.
constexpr int kStageBonusBalls = 5;
constexpr int kReviveBalls = 5;
// Compared with curtime, which counts running play in milliseconds, so the cube is asked for after
// five seconds of play.
constexpr float kCubeAfterMs = 5000.0f;
// Stands in for the ball count while continuous fire runs.
const char* const kInfinity = "<size=50>\xE2\x88\x9E</size>";

// An unset or dead handle is skipped, so a layout may leave out a text without the callers
// checking for it.
void SetText(const engine::Handle<engine::Text>& handle, const std::string& value)
{
    if (engine::Text* text = handle.Get())
    {
        text->SetText(value);
    }
}

std::string Text(int id)
{
    return LanguageManager::instance().GetTextById(id);
}

void PlayEffect(const std::string& name)
{
    SoundManager::instance().PlayEffectOneShot(PathE::toSoundPath(name), SoundLayer::SoundOnce, false);
}

InlandSdkTools& Host()
{
    return InlandSdkTools::instance();
}

// Both answers must be yes. This gates the gold offer after a win as well as the revive on the
// fail view.
bool RewardedOffers()
{
    GameADManager& ads = GameADManager::instance();
    return ads.IncludeAD() && ads.IncentiveAd();
}
} // namespace

// The first panel found under a live root decides the answer; a scene without one gives false.
bool NewGamePanel::IsOpen()
{
    engine::Scene& scene = engine::Scene::Current();
    for (int i = 0; i < scene.RootCount(); ++i)
    {
        engine::SceneObject* root = scene.GetRoot(i);
        if (root == nullptr || root->IsDestroyed())
        {
            continue;
        }
        if (NewGamePanel* panel = root->GetComponentInChildren<NewGamePanel>(false))
        {
            return panel->IsActiveAndEnabled();
        }
    }
    return false;
}

// ---- Lifecycle ----

void NewGamePanel::OnEnable()
{
    // The callbacks capture this, so their connections are kept in subscriptions_ and given up in
    // OnDisable. Work that must go on while the panel is disabled cannot hang on these events.
    subscriptions_.push_back(C3PlayerControl::eventGameOver.Connect([this] { GameLost(); }));
    subscriptions_.push_back(CenterItem::eventGameOver.Connect([this] { GameWin(); }));
    subscriptions_.push_back(NewCircleControl::eventUpdateGameState.Connect(
        [this](bool state) { NewCircleControl_eventUpdateGameState(state); }));
    subscriptions_.push_back(CenterBreak::eventCenterBreakEnd.Connect([this] { CenterBreak_eventCenterBreakEnd(); }));
    subscriptions_.push_back(C3PlayerControl::eventUpdateBullet.Connect([this] { UpdateBulletNum(); }));
    subscriptions_.push_back(GameProp_Break::UpdateContinuousState.Connect([this] { UpdateBulletNum(); }));
    subscriptions_.push_back(CenterBreak::eventCloseGameUI.Connect([this] { CenterBreak_eventClearCircle(); }));
    subscriptions_.push_back(GameADManager::eventAwardVideoCallBack.Connect(
        [this](const std::string& scene) { AwardVideoCallBack(scene); }));
    subscriptions_.push_back(PlayerData::eventUpdateRate.Connect([this] { UpdateRate(); }));
    subscriptions_.push_back(SettingPanel::eventBackHome.Connect([this] { SettingPanel_eventBackHome(); }));
    subscriptions_.push_back(NewCircleControl::eventUpdateLevelProgress.Connect([this] { UpdateLevelProgress(); }));
    subscriptions_.push_back(GetMorePanel::eventCloseGetMore.Connect([this] { GetMorePanel_eventCloseGetMore(); }));
}

void NewGamePanel::OnDisable()
{
    // Empties the list as well, so the next OnEnable does not pile a second set of connections on
    // the first.
    subscriptions_.clear();
}

void NewGamePanel::OnOpenPanel(const PanelArgs& args)
{
    BasePanel::OnOpenPanel(args);
    eventUpdateAddBtnState.Raise(false);
    UpdateRate();
    SetText(text_price_replace, engine::Format("{0}", ConstData::PRICE_REPLACE()));
    // Without arguments the open ends before ResetData, so no level is loaded and the level state
    // stays as it was.
    if (args.empty())
    {
        engine::Log::Error("调用错误");
        return;
    }
    // The level id may come as an int or as text. Text that does not start with a number becomes
    // 0, as does an argument of neither kind, and ResetData then looks up id 0 like any other.
    int level = 0;
    if (std::optional<int> number = TryArg<int>(args, 0))
    {
        level = *number;
    }
    else if (std::optional<std::string> text = TryArgText(args, 0))
    {
        level = std::atoi(text->c_str());
    }
    ResetData(level);
    if (engine::SceneObject* score = obj_score.Get())
    {
        const glm::vec2 screen = engine::Canvas::ScreenSize();
        // Applies to screens more than twice as high as wide: 1080 by 2400 gives 2.22 and moves
        // the score, 1080 by 1920 gives 1.78 and does not. The width test keeps the division from
        // running on zero.
        if (screen.x > 0.0f && screen.y / screen.x > 2.0f)
        {
            score->GetTransform().SetLocalPosition(glm::vec3(0.0f, -130.0f, 0.0f));
        }
    }
}

void NewGamePanel::OnClosePanel(const PanelArgs& args)
{
    BasePanel::OnClosePanel(args);
    eventUpdateAddBtnState.Raise(true);
    // The screen can close when the player control is already gone, so the instance is asked for
    // only if there is one.
    if (C3PlayerControl::HasInstance())
    {
        C3PlayerControl::instance().CloseBallShow();
    }
    PlayerData::instance().ResetTryOut();
    StopContinuousFire();
    // Leaving drops a due bonus: it would otherwise label and swallow the next ordinary level.
    IsSpecial = false;
    IsSpecialPlaying = false;
    awaitingRevive_ = false;
}

// ---- Start of a big level ----

void NewGamePanel::ResetData(int level)
{
    // The previous attempt is cleared first, and only then is the new record looked up and built.
    // IsSpecialPlaying must already hold its new value on entry, because the titles below depend
    // on it.
    failedReviveCount = 0;
    awaitingRevive_ = false;
    C3LevelState::instance().ResetData();
    CurLevelIdx = 0;
    CurBigLevel = level;
    if (GameScore* score = gameScore.Get())
    {
        score->ClearData();
    }
    C3PlayerControl::instance().ClearBreakGlass();
    for (const auto& text : text_bulletnum)
    {
        SetText(text, "");
    }
    // Comes before the new stage is built, so an attempt does not start with the continuous fire
    // of the last one.
    StopContinuousFire();
    ClearUI();
    // Sets the clock to zero and holds it there; counting begins when the controller reports play
    // on.
    ResetTime();
    eventClearData.Raise();
    SetGamePanel(false);
    SetText(text_LevelName, ConstellationName());
    if (IsSpecialPlaying)
    {
        SetText(text_LevelName, "");
        SetText(Text_finishedLevel, Text(kTextBonusLevel));
    }
    else
    {
        // last_levelidx counts from zero, so index 4 is shown as level 5.
        SetText(Text_finishedLevel,
                LanguageManager::instance().GetTextFormat(kTextLevelNumber, PlayerData::instance().last_levelidx + 1));
    }
    // Only a pointer to the table's record is held; the panel does not own it and must not free
    // it.
    levelvalue = ConfigControl::instance().NewLevelConf().GetValueById(CurBigLevel);
    // A row without stages is as unplayable as a missing row (tables can be replaced on the device).
    if (levelvalue != nullptr && !levelvalue->AllLevel().empty())
    {
        C3LevelState::instance().UpdateAllLevelNum(StageCount());
        // Index 0 is valid here because an empty stage list was ruled out just above.
        NewCircleControl::instance().IniLevel(GetCircleData(), levelvalue->AllLevel()[0], 0);
        return;
    }
    engine::Log::Error(engine::Format("NewGamePanel: big level {0} is missing or has no stages", CurBigLevel));
    // A null record makes StageCount return 0 and GetCircleData return null, and it stops
    // CenterBreak_eventCenterBreakEnd at its first check.
    levelvalue = nullptr;
    UIPanelManager::instance().OpenPanel(PanelName::Alert, {Text(kTextLevelMissing)});
}

const CircleData* NewGamePanel::GetCircleData()
{
    // After the last stage is won CurLevelIdx equals StageCount, which is out of range here: with
    // three stages only 0, 1 and 2 pass. A non-null result therefore also tells the caller that
    // the index may be used on AllLevel.
    if (levelvalue == nullptr || CurLevelIdx < 0 || CurLevelIdx >= StageCount())
    {
        engine::Log::Error("没有找到配置表");
        return nullptr;
    }
    const int id = levelvalue->AllLevel()[static_cast<std::size_t>(CurLevelIdx)].LevelID;
    const CircleData* data = ConfigControl::instance().SmallLevelConf().GetValueById(id);
    if (data == nullptr)
    {
        engine::Log::Error("没有找到配置表");
    }
    return data;
}

// A missing record counts as zero stages, so callers can compare with the index without a null
// check of their own.
int NewGamePanel::StageCount()
{
    return levelvalue != nullptr ? static_cast<int>(levelvalue->AllLevel().size()) : 0;
}

int NewGamePanel::ConstellationId()
{
    return PlayerData::instance().GetLastConstellationID();
}

std::string NewGamePanel::ConstellationName()
{
    const ConstellationValue* row = ConfigControl::instance().ConstellationConf().GetValueById(ConstellationId());
    if (row == nullptr)
    {
        return "";
    }
    // Any language other than Chinese gets the English name.
    return AppConst::CurLanguage() == DeviceLanguage::Chinese ? row->name_CN : row->name_EN;
}

// ---- Play on and off, the play interface ----

void NewGamePanel::NewCircleControl_eventUpdateGameState(bool state)
{
    // Kept apart from the pause, so GameWin can accept a win while a panel pauses the field.
    playOn_ = state;
    SetActive(obj_Expedite, state);
    isstartTiming = state;
    // Play going off hides the expedite object and stops the clock but leaves the play interface
    // open; that is closed by ResetData or by eventCloseGameUI.
    if (state)
    {
        ClearUI();
        SetGamePanel(true);
    }
}

void NewGamePanel::SetGamePanel(bool state)
{
    engine::Animator* animator = animator_gamepanel.Get();
    // An animator on an inactive object is left alone, while the camera border and the player
    // control still get their calls. The field's in and out movement therefore does not depend on
    // this object being visible.
    const bool animated = animator != nullptr && animator->gameObject()->ActiveInHierarchy();
    if (state)
    {
        if (animated)
        {
            animator->Play("gamepanel_open");
        }
        C3CameraControl::instance().PlayBorderOpen();
        C3PlayerControl::instance().PlayIn();
        return;
    }
    if (animated)
    {
        // From the idle state no close clip is played; the gold state event is raised directly
        // instead.
        if (animator->CurrentState() == "gamepanel_idle")
        {
            CloseGameGold();
        }
        else
        {
            animator->Play("gamepanel_close");
        }
    }
    C3CameraControl::instance().PlayBorderClose();
    C3PlayerControl::instance().PlayOut();
}

void NewGamePanel::OpenGameGold()
{
    eventUpdateGameGoldState.Raise(true);
}

void NewGamePanel::CloseGameGold()
{
    eventUpdateGameGoldState.Raise(false);
}

void NewGamePanel::OpenEnd()
{
    UpdateGuide();
}

void NewGamePanel::UpdateGuide()
{
    // Guides belong to big level 1 only. Its first stage asks for 3, 1 and 2, the second for 5 and
    // 4, the third for 6, and later stages ask for none.
    if (CurBigLevel != 1)
    {
        return;
    }
    GuideManager& guide = GuideManager::instance();
    switch (CurLevelIdx)
    {
    case 2: guide.ShowGuide(6); break;
    case 1:
        guide.ShowGuide(5);
        guide.ShowGuide(4);
        break;
    case 0:
        guide.ShowGuide(3);
        guide.ShowGuide(1);
        guide.ShowGuide(2);
        break;
    default: break;
    }
}

void NewGamePanel::ClearUI()
{
    // Undoes the pause that ShowFailUI raised. Restart, revive and play coming on all pass through
    // here, so hiding the views and lifting the pause stay together.
    eventGamePause.Raise(false);
    SetActive(obj_success, false);
    SetActive(obj_fail, false);
}

// ---- A stage is won ----

void NewGamePanel::GameWin()
{
    // A win counts whenever play is on: a pause (settings, store) must not swallow it.
    if (!playOn_)
    {
        return;
    }
    PlayEffect(sound_enterCircle);
    C3CameraControl::instance().PlayVortexExpedite();
    NewCircleControl& control = NewCircleControl::instance();
    control.SetGamePlay(false);
    // Sent before the index moves on, so it carries the zero-based index of the stage just won.
    Host().CustomEvent(engine::Format("levelfinish_{0}_{1}", CurBigLevel, CurLevelIdx));
    CurLevelIdx += 1;
    // Continuous fire freezes the stock; the stage's top-up must still arrive.
    StopContinuousFire();
    // CurLevelIdx now equals the number of stages won. With three stages, the first two wins give
    // 1 and 2 and go on; the third gives 3 and ends the level.
    if (CurLevelIdx < StageCount())
    {
        C3PlayerControl::instance().UpdateBulletNum(kStageBonusBalls);
        // The new rings are not built here: that waits for CenterBreak_eventCenterBreakEnd, which
        // reads the index advanced above.
        control.PlayNext();
        return;
    }
    PlayerData& save = PlayerData::instance();
    Host().LevelFinish(engine::Format("level_{0}_{1}", ConstellationId(), save.last_levelidx + 1));
    control.PlayEnd();
    C3CameraControl::instance().MoveToSettlement();
    // The old best must be read before SaveLevelData stores this result, since ShowWinUI later
    // hands it to the score display. A bonus level or a level without a record leaves it at 0.
    lastMaxScore = 0;
    if (!IsSpecialPlaying)
    {
        if (std::optional<PlayerLevelValue> record = save.GetLevelState(ConstellationId(), save.last_levelidx))
        {
            lastMaxScore = record->maxscore;
        }
    }
    GameScore* score = gameScore.Get();
    // The stored score already includes BulletScore, although the win view calls BulletToScore
    // only later. Without a score object 0 is stored.
    SaveLevelData(score != nullptr ? TableLimits::SaturatingAdd(score->curscore(), score->BulletScore()) : 0);

}

void NewGamePanel::SaveLevelData(int score)
{
    PlayerData& save = PlayerData::instance();
    // A bonus level stores nothing. Clearing both flags here makes the next press of the next
    // button continue with the ordinary levels.
    if (IsSpecialPlaying)
    {
        IsSpecial = false;
        IsSpecialPlaying = false;
        return;
    }
    const int conId = ConstellationId();
    const int idx = save.last_levelidx;
    IsSpecial = false;
    // Holds for the fifth, tenth and so on level, and only while the stored progress still stands
    // at this level, so replaying an older one arms nothing. It has to be tested before
    // SetFinishedLevel records the clear.
    if ((idx + 1) % 5 == 0 && save.GetCurLevelID(conId) == idx)
    {
        // Turns the level index into a bonus index: 4 gives 6 / 5 - 1 = 0, 9 gives 11 / 5 - 1 = 1,
        // 14 gives 16 / 5 - 1 = 2.
        const int special = (idx + 2) / 5 - 1;
        const ConstellationValue* row = ConfigControl::instance().ConstellationConf().GetValueById(conId);
        // Armed only when the constellation has that bonus level; a short list would be read past its end.
        if (row != nullptr && special >= 0 && special < static_cast<int>(row->SpecialIDs().size()))
        {
            IsSpecial = true;
            SpecialIdx = special;
        }
        else
        {
            engine::Log::Error(engine::Format("奖励关卡配置错误{0}", special));
        }
    }
    // Time is stored in whole milliseconds, rounded up.
    save.SetFinishedLevel(conId, idx, static_cast<int>(std::ceil(curtime)), score, 1);
}

void NewGamePanel::CenterBreak_eventClearCircle()
{
    SetGamePanel(false);
}

void NewGamePanel::CenterBreak_eventCenterBreakEnd()
{
    if (levelvalue == nullptr)
    {
        return;
    }
    // GameWin has already advanced the index, so a value below the count names the stage to build
    // now, not the one just won.
    if (CurLevelIdx < StageCount())
    {
        PlayEffect("win");
        NewCircleControl& control = NewCircleControl::instance();
        const CircleData* stage = GetCircleData();
        if (stage == nullptr)
        {
            // The next stage cannot be built: the attempt ends here instead of rebuilding the old rings.
            UIPanelManager::instance().OpenPanel(PanelName::Alert, {Text(kTextLevelMissing)});
            return;
        }
        // The index is known to be in range because GetCircleData returned a row for it. The level
        // is set up before NextCenter is called.
        control.IniLevel(stage, levelvalue->AllLevel()[static_cast<std::size_t>(CurLevelIdx)], CurLevelIdx);
        control.NextCenter();
        return;
    }
    PlayerData& save = PlayerData::instance();
    // The gold, the achievement and the mark on the level are all dealt with before the offer
    // opens, so none of them depends on how the offer ends.
    if (save.IsGoldCenter(levelvalue->id))
    {
        AchieveManager::instance().TriggerEnter(AchievementType::GoldCenterLevel);
        save.SetPlayerGold(ConstData::GOLD_CENTERCIRCLE(), false);
        save.SetGoldCenter(levelvalue->id);
        if (RewardedOffers())
        {
            UIPanelManager& panels = UIPanelManager::instance();
            panels.OpenPanel(PanelName::GetMorePanel, {"success", ConstData::GOLD_CENTERCIRCLE(), "gold_getmore"});
            // The win view follows the offer's close; without the offer it must come now.
            if (panels.PanelIsOpen(PanelName::GetMorePanel))
            {
                return;
            }
        }
    }
    ShowWinUI();
}

void NewGamePanel::GetMorePanel_eventCloseGetMore()
{
    // Picks up where CenterBreak_eventCenterBreakEnd returned with the offer still open.
    ShowWinUI();
}

void NewGamePanel::ShowWinUI()
{
    // Must precede UpdateBulletNum, which would otherwise write the infinity sign instead of the
    // remaining count.
    StopContinuousFire();
    UpdateBulletNum();
    PlayerData& save = PlayerData::instance();
    save.ResetTryOut();
    UpdateNeedAd();
    // An armed bonus level is enough to show the next button. Otherwise the stored progress must
    // lie below the number of levels: with ten levels, 9 shows the button and 10 hides it. A
    // missing constellation row hides it too.
    bool next = IsSpecial;
    if (!next)
    {
        const ConstellationValue* row = ConfigControl::instance().ConstellationConf().GetValueById(ConstellationId());
        next = row != nullptr && save.GetCurLevelID(ConstellationId()) < static_cast<int>(row->LevelIDs().size());
    }
    SetActive(obj_btnnext, next);
    SetActive(obj_success, true);
    C3CameraControl::instance().SetVortexState(false);
    if (GameScore* score = gameScore.Get())
    {
        score->BulletToScore(lastMaxScore);
    }
    eventUpdateGameGoldImmediately.Raise();
    const bool skin = save.EnoughBuySkinBullet();
    SetActive(obj_btnskin, skin);
    if (skin)
    {
        Host().CustomEvent("Game_SkinShop_Show");
    }
}

// ---- Out of balls ----

void NewGamePanel::GameLost()
{
    // While paused the controller checks the stock again when the pause lifts.
    if (!playOn_ || NewCircleControl::IsPause())
    {
        return;
    }
    PlayerData& save = PlayerData::instance();
    const std::string id = engine::Format("level_{0}_{1}", ConstellationId(), save.last_levelidx + 1);
    Host().LevelFail(id);
    Host().CustomEvent(engine::Format("levelfail_{0}_{1}", ConstellationId(), save.last_levelidx + 1));
    C3PlayerControl::instance().ResetAllBallState(false);
    // Play is switched off before the routine starts, so the field does not run on during the wait
    // for the fail view.
    NewCircleControl::instance().SetGamePlay(false);
    StartRoutine(OpenFail(), "OpenFail");
}

engine::Routine NewGamePanel::OpenFail()
{
    PlayEffect(sound_fail);
    UIPanelManager::instance().OpenPanel(PanelName::Alert, {Text(kTextOutOfBalls)});
    // The fail view follows one second after the alert was opened.
    co_await engine::WaitSeconds{1.0f};
    ShowFailUI();
}

void NewGamePanel::ShowFailUI()
{
    UpdateNeedAd();
    eventGamePause.Raise(true);
    // One revive per attempt: ContinueGame raises the count and ResetData sets it back to 0. The
    // result is kept because the button handlers check it later.
    adstate = RewardedOffers() && failedReviveCount == 0;
    if (GameFailAd* button = adState.Get())
    {
        button->SetState(adstate);
        button->gameObject()->SetActive(adstate);
    }
    if (adstate)
    {
        Host().CustomEvent("Rewardad_Failed_Show");
    }
    SetActive(obj_failTip, !adstate);
    SetActive(obj_fail, true);
    // The conditions are tested when the timer fires, not now, so no interstitial is shown if play
    // has resumed within the half second. The lambda captures nothing and so does not need the
    // panel to be alive by then.
    UTimer::AddTimer(0.5f, [] {
        if (!NewCircleControl::IsGamePlay() && NeedAd())
        {
            GameADManager::instance().ShowInterstitialVideoAd(InterstitialVideoAdType::end);
        }
    });
    eventUpdateGameGoldImmediately.Raise();
}

void NewGamePanel::UpdateNeedAd()
{
    // Alternates between 1 and 0. Starting from 0, the first level end gives 1 and NeedAd is
    // false; the second gives 0 and NeedAd is true. Wins and fails must each call this exactly
    // once to keep that rhythm.
    _endCount = (_endCount + 1) % 2;
}

// ---- Revive ----

void NewGamePanel::OnClickedPlayAD()
{
    engine::SceneObject* fail = obj_fail.Get();
    // One request per fail view that offered it; a second press or a stray completion grants nothing.
    if (!adstate || fail == nullptr || !fail->ActiveSelf() || awaitingRevive_)
    {
        return;
    }
    // Set before the video is requested, so a completion that arrives during the call is already
    // expected.
    awaitingRevive_ = true;
    if (GameFailAd* button = adState.Get())
    {
        button->SetState(false);
    }
    GameADManager::instance().PlayAwardVideo(AwardAdType::failed);
    Host().CustomEvent("Rewardad_Failed_Click");
}

void NewGamePanel::AwardVideoCallBack(const std::string& scene)
{
    // The same event reports other rewarded videos, such as the skin try-out, so both the name and
    // the open request must match.
    if (scene != AdTypeName(AwardAdType::failed) || !awaitingRevive_)
    {
        return;
    }
    // Cleared before the routine starts, so a repeated completion cannot add balls twice.
    awaitingRevive_ = false;
    StartRoutine(ContinueGame(), "ContinueGame");
}

engine::Routine NewGamePanel::ContinueGame()
{
    // Counted at once, so the next fail view of this attempt no longer offers a revive.
    failedReviveCount += 1;
    ClearUI();
    co_await engine::WaitSeconds{0.5f};
    // The balls are added and reset before play is switched on, so play does not resume on the
    // stock that lost it. CurLevelIdx is untouched and the same stage goes on.
    C3PlayerControl::instance().UpdateBulletNum(kReviveBalls);
    C3PlayerControl::instance().ResetAllBallState(false);
    NewCircleControl::instance().SetGamePlay(true);
}

// ---- Buttons ----

void NewGamePanel::LeaveLevel()
{
    C3PlayerControl::instance().ResetAllBallState(false);
    NewCircleControl& control = NewCircleControl::instance();
    control.ClearAll();
    C3LevelPathItem* point = control.CurCenterPathItem();
    C3CameraControl& camera = C3CameraControl::instance();
    // Without a current path item the camera gets a null target.
    camera.PlayToIdle(point != nullptr ? point->centergrid.Get() : nullptr);
    camera.PlayVortexClose();
}

void NewGamePanel::OnClickedNext()
{
    if (IsSpecial && !IsSpecialPlaying)
    {
        const ConstellationValue* row = ConfigControl::instance().ConstellationConf().GetValueById(ConstellationId());
        const int count = row != nullptr ? static_cast<int>(row->SpecialIDs().size()) : 0;
        // The index was checked when it was armed and is checked again before use. One that is too
        // high falls back to the first bonus level; with an empty list 0 < 0 fails and the
        // ordinary path below takes over.
        if (SpecialIdx >= count)
        {
            SpecialIdx = 0;
            engine::Log::Error(engine::Format("奖励关卡配置错误{0}", SpecialIdx));
        }
        if (SpecialIdx < count)
        {
            // Set before ResetData, which picks the bonus title by this flag. IsSpecial stays set
            // until the bonus level's result reaches SaveLevelData.
            IsSpecialPlaying = true;
            ResetData(row->SpecialIDs()[static_cast<std::size_t>(SpecialIdx)]);
            C3CameraControl::instance().MoveToNextPoint();
            return;
        }
        // No bonus level to play: go on as after an ordinary win.
        IsSpecial = false;
    }
    IsSpecialPlaying = false;
    const int level = PlayerData::instance().GetNextLevel();
    // A negative result means there is no further level to load, so the screen gives way to the
    // level list.
    if (level < 0)
    {
        LeaveLevel();
        HandOverTo(PanelName::LevelPanel);
        return;
    }
    ResetData(level);
    C3CameraControl::instance().MoveToNextPoint();
}

void NewGamePanel::OnClickedHome()
{
    if (adstate)
    {
        Host().CustomEvent("Rewardad_Failed_Return");
    }
    LeaveLevel();
    HandOverTo(PanelName::HomePanel, {PanelType::Home});
}

void NewGamePanel::SettingPanel_eventBackHome()
{
    // Left mid-play: nothing of this attempt may still fire, hit or count once home shows.
    NewCircleControl::instance().SetGamePlay(false);
    OnClickedHome();
}

void NewGamePanel::OnClickedRestart()
{
    if (adstate)
    {
        Host().CustomEvent("Rewardad_Failed_Restart");
    }
    PlayerData::instance().ResetTryOut();
    // Rebuilds the level from its first stage, also after a loss in a later one.
    ResetData(CurBigLevel);
    NewCircleControl& control = NewCircleControl::instance();
    // A cube still crossing from the last attempt would pay into this one.
    control.ClearPropCube();
    // Follows ResetData because that call gives the controller the first stage; the map and the
    // centre are then set going for it.
    control.MapMoveRotate();
    control.IniCenter();
}

void NewGamePanel::OnClickedSkin()
{
    Host().CustomEvent("Game_SkinShop_Click");
    // The argument names this screen as the one that opened the shop, in the same first place
    // NewSkinPanel::OnClickedBuy uses.
    UIPanelManager::instance().OpenPanel(PanelName::SkinPanel, {PanelName::NewGamePanel});
}

void NewGamePanel::OnClickedUseBall()
{
    engine::Log::Info("调用购买");
}

void NewGamePanel::OnClickedExpediteDown()
{
    // Expedite lasts from press to release. The state lives in the controller, so the release or
    // ResetExpedite must reach it to end the effect.
    NewCircleControl::instance().SetExpediteState(true);
}

void NewGamePanel::OnClilckedExpediteUp()
{
    NewCircleControl::instance().SetExpediteState(false);
}

void NewGamePanel::ResetExpedite()
{
    NewCircleControl::instance().SetExpediteState(false);
}

void NewGamePanel::StopContinuousFire()
{
    if (!GameProp_Break::IsContinuous)
    {
        return;
    }
    // The prop itself is asked to stop when one is found, and the search ends at the first. Only a
    // scene without a prop needs the flag cleared by hand below.
    engine::Scene& scene = engine::Scene::Current();
    for (int i = 0; i < scene.RootCount(); ++i)
    {
        engine::SceneObject* root = scene.GetRoot(i);
        if (root == nullptr || root->IsDestroyed())
        {
            continue;
        }
        if (GameProp_Break* prop = root->GetComponentInChildren<GameProp_Break>(true))
        {
            prop->StopContinuous();
            return;
        }
    }
    GameProp_Break::IsContinuous = false;
    // UpdateBulletNum listens to this event, so the counters change from the infinity sign back to
    // a number.
    GameProp_Break::UpdateContinuousState.Raise();
}

// ---- Texts ----

void NewGamePanel::UpdateBulletNum()
{
    std::string value = kInfinity;
    if (!GameProp_Break::IsContinuous)
    {
        value = engine::Format("{0}", C3PlayerControl::instance().GetBallNum());
    }
    // The first text serves as the memory of what was last shown. It has to be compared before the
    // loop overwrites it, so the pulse plays on a real change only; ResetData blanks the texts,
    // which makes the next count differ.
    engine::Text* first = text_bulletnum.empty() ? nullptr : text_bulletnum.front().Get();
    if (engine::Animator* pulse = animator_bulletnum.Get(); pulse != nullptr && first != nullptr && first->GetText() != value)
    {
        if (pulse->HasState("bulletnum_play"))
        {
            pulse->Play("bulletnum_play");
        }
    }
    for (const auto& text : text_bulletnum)
    {
        SetText(text, value);
    }
}

void NewGamePanel::UpdateRate()
{
    SetActive(obj_rate, PlayerData::instance().GetGotoMarket());
}

void NewGamePanel::UpdateLevelProgress()
{
    if (IsSpecialPlaying)
    {
        const std::string bonus = Text(kTextBonusLevel);
        SetText(text_level, bonus);
        C3LevelState::instance().UpdateLevelProgress(bonus, CurLevelIdx);
        return;
    }
    const int number = PlayerData::instance().last_levelidx + 1;
    SetText(text_level, ConstellationName() + "\n" + std::to_string(number));
    // With last_levelidx 4 and CurLevelIdx 1 the label reads 5-2, while the second argument stays
    // the zero-based 1.
    C3LevelState::instance().UpdateLevelProgress(engine::Format("{0}-{1}", number, CurLevelIdx + 1), CurLevelIdx);
}

// ---- The timer ----

void NewGamePanel::ResetTime()
{
    isstartTiming = false;
    curtime = 0.0f;
    UpdateTime();
    // The old routine is stopped first, as two running together would both add to curtime. A new
    // one is started only while the panel is active.
    StopRoutine("UpdateUseTime");
    if (IsActiveAndEnabled())
    {
        StartRoutine(UpdateUseTime(), "UpdateUseTime");
    }
}

engine::Routine NewGamePanel::UpdateUseTime()
{
    curtime = 0.0f;
    cubeRequested_ = false;
    while (!cubeRequested_)
    {
        co_await engine::NextFrame{};
        // Frames count only when both the panel's own flag and the controller's play state are on.
        // The delta is in seconds, so a frame of 0.02 adds 20 milliseconds.
        if (isstartTiming && NewCircleControl::IsGamePlay())
        {
            curtime += engine::Clock::DeltaTime() * 1000.0f;
        }
        if (curtime >= kCubeAfterMs)
        {
            NewCircleControl::instance().ShowPropCube();
            cubeRequested_ = true;
        }
    }
}

void NewGamePanel::UpdateTime()
{
    const int ms = static_cast<int>(std::ceil(curtime));
    char buffer[32];
    // Shows seconds and hundredths: 12345 ms becomes 12:34. Seconds are not carried into minutes,
    // so 75000 ms reads 75:00.
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", ms / 1000, (ms % 1000) / 10);
    for (const auto& text : text_usetime)
    {
        SetText(text, buffer);
    }
}

void RegisterNewGamePanel()
{
    using P = NewGamePanel;
    // The strings are the names under which fields and methods are looked up, separate from the
    // C++ identifiers. Renaming a string breaks whatever refers to it by name, even though the
    // code still compiles.
    engine::TypeRegistry::Register<NewGamePanel>("NewGamePanel")
        .Base<BasePanel>()
        .Field("sound_enterCircle", &P::sound_enterCircle)
        .Field("sound_fail", &P::sound_fail)
        .Field("text_LevelName", &P::text_LevelName)
        .Field("Text_finishedLevel", &P::Text_finishedLevel)
        .Field("text_level", &P::text_level)
        .Field("text_price_replace", &P::text_price_replace)
        .Field("text_bulletnum", &P::text_bulletnum)
        .Field("text_usetime", &P::text_usetime)
        .Field("obj_Expedite", &P::obj_Expedite)
        .Field("obj_success", &P::obj_success)
        .Field("obj_fail", &P::obj_fail)
        .Field("obj_failTip", &P::obj_failTip)
        .Field("obj_btnnext", &P::obj_btnnext)
        .Field("obj_btnskin", &P::obj_btnskin)
        .Field("obj_rate", &P::obj_rate)
        .Field("obj_score", &P::obj_score)
        .Field("animator_gamepanel", &P::animator_gamepanel)
        .Field("animator_bulletnum", &P::animator_bulletnum)
        .Field("gameScore", &P::gameScore)
        .Field("adState", &P::adState)
        .Method("OnClickedNext", &P::OnClickedNext)
        .Method("OnClickedHome", &P::OnClickedHome)
        .Method("OnClickedRestart", &P::OnClickedRestart)
        .Method("OnClickedSkin", &P::OnClickedSkin)
        .Method("OnClickedPlayAD", &P::OnClickedPlayAD)
        .Method("OnClickedUseBall", &P::OnClickedUseBall)
        .Method("OnClickedExpediteDown", &P::OnClickedExpediteDown)
        .Method("OnClilckedExpediteUp", &P::OnClilckedExpediteUp)
        .Method("ResetExpedite", &P::ResetExpedite)
        .Method("OpenEnd", &P::OpenEnd)
        .Method("OpenGameGold", &P::OpenGameGold)
        .Method("CloseGameGold", &P::CloseGameGold)
        .Method("ShowWinUI", &P::ShowWinUI)
        .Method("ShowFailUI", &P::ShowFailUI);
}
