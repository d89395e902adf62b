#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"
#include "framework/BasePanel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class Text;
} // namespace engine

class CircleData;
class GameFailAd;
class GameScore;
class NewLevelValue;

// The in-game screen: walks a big level's stages through the level controller, decides win and
// loss from the field's events, shows the play interface, the win view and the fail view, records
// the result and leads on to the next level, home or a restart. It alone writes CurBigLevel and
// CurLevelIdx.
class NewGamePanel : public BasePanel
{
public:
    // The big level being played (a bonus level's id while one runs) and the index of its stage.
    static inline int CurBigLevel = 1;
    static inline int CurLevelIdx = 0;
    // A bonus level is due (armed by a first clear of every fifth level) or being played.
    static inline bool IsSpecial = false;
    static inline int SpecialIdx = 0;
    // The level running is the bonus level itself: its result is not stored.
    static inline bool IsSpecialPlaying = false;
    static inline int failedReviveCount = 0;

    // False by every clear of the views, true when the fail view shows.
    static inline engine::Event<bool> eventGamePause;
    // False when the screen opens, true when it closes.
    static inline engine::Event<bool> eventUpdateAddBtnState;
    // At every (re)start of a big level.
    static inline engine::Event<> eventClearData;
    static inline engine::Event<bool> eventUpdateGameGoldState;
    static inline engine::Event<> eventUpdateGameGoldImmediately;

    // True on every second level end of the run, wins and fails together.
    static bool NeedAd() { return _endCount == 0; }
    // The screen is shown.
    static bool IsOpen();

    std::string sound_enterCircle = "select";
    std::string sound_fail = "fail";

    engine::Handle<engine::Text> text_LevelName;
    engine::Handle<engine::Text> Text_finishedLevel;
    engine::Handle<engine::Text> text_level;
    engine::Handle<engine::Text> text_price_replace;
    std::vector<engine::Handle<engine::Text>> text_bulletnum;
    std::vector<engine::Handle<engine::Text>> text_usetime;

    engine::ObjectRef obj_Expedite;
    engine::ObjectRef obj_success;
    engine::ObjectRef obj_fail;
    engine::ObjectRef obj_failTip;
    engine::ObjectRef obj_btnnext;
    engine::ObjectRef obj_btnskin;
    engine::ObjectRef obj_rate;
    engine::ObjectRef obj_score;

    engine::Handle<engine::Animator> animator_gamepanel;
    engine::Handle<engine::Animator> animator_bulletnum;

    engine::Handle<GameScore> gameScore;
    engine::Handle<GameFailAd> adState;

    // The record of the current big level, the best score before this result, and whether the last
    // fail view offered the revive.
    NewLevelValue* levelvalue = nullptr;
    int lastMaxScore = 0;
    bool adstate = false;
    bool isstartTiming = false;
    // Milliseconds of running play in this attempt.
    float curtime = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

    void OnOpenPanel(const PanelArgs& args) override;
    void OnClosePanel(const PanelArgs& args) override;

    // Start or restart of a big level.
    void ResetData(int level);
    // The small level of the current stage; null (logged) when the table lacks it.
    const CircleData* GetCircleData();
    void SetGamePanel(bool state);
    void ClearUI();
    void ShowWinUI();
    void ShowFailUI();
    void SaveLevelData(int score);
    void UpdateNeedAd();
    void UpdateAllLevelNum() {}
    void UpdatePropColor() {}
    void UpdateBaseTime() {}

    // Field events.
    void GameWin();
    void GameLost();
    void NewCircleControl_eventUpdateGameState(bool state);
    void CenterBreak_eventCenterBreakEnd();
    void CenterBreak_eventClearCircle();
    void SettingPanel_eventBackHome();
    void GetMorePanel_eventCloseGetMore();
    void AwardVideoCallBack(const std::string& scene);
    void UpdateBulletNum();
    void UpdateRate();
    void UpdateLevelProgress();

    // Buttons.
    void OnClickedNext();
    void OnClickedHome();
    void OnClickedRestart();
    void OnClickedSkin();
    void OnClickedPlayAD();
    void OnClickedUseBall();
    void OnClickedExpediteDown();
    void OnClilckedExpediteUp();
    void ResetExpedite();

    // Clip events of the play interface.
    void OpenEnd();
    void OpenGameGold();
    void CloseGameGold();
    void UpdateGuide();

    // The timer.
    void ResetTime();
    void UpdateTime();

    // The revive asked for by the fail view and not yet granted.
    bool AwaitingRevive() const { return awaitingRevive_; }
    // The play flag as the controller last reported it, pause or not.
    bool PlayOn() const { return playOn_; }

    // Level-end toggle (tests reset it).
    static inline int _endCount = 0;

private:
    engine::Routine OpenFail();
    engine::Routine ContinueGame();
    engine::Routine UpdateUseTime();
    void LeaveLevel();
    void StopContinuousFire();
    int StageCount();
    std::string ConstellationName();
    int ConstellationId();

    std::vector<engine::Connection> subscriptions_;
    bool playOn_ = false;
    bool awaitingRevive_ = false;
    bool cubeRequested_ = false;
};

void RegisterNewGamePanel();
