#pragma once

#include "data/AchievementType.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "framework/DeviceLanguage.h"
#include "framework/PanelName.h"

#include <functional>
#include <string>

class ConstellationValue;

// The start-up object: the scene holds exactly one. It applies the language override when it is
// created, runs the start-up sequence once when it starts, advances the Scheduler every frame,
// owns the idle-interstitial timer ("OpenAds"), runs a pending share reward on resume, and offers
// debug operations to scene buttons.
class MainMono : public engine::Component
{
  public:
    // The idle wait after an ad-state event.
    static constexpr float kAdStateWait = 60.0f;

    PanelName FirstPanel = PanelName::HomePanel;
    bool uselg = false;
    DeviceLanguage lg = static_cast<DeviceLanguage>(0);
    float sound_Left_Right = 0.8f;
    std::string key_dealOldLevelData = "key_dealOldLevelData";
    float waittime_ad = 45.0f;
    float waittime_ad_first = 180.0f;

    // Debug values.
    engine::ObjectRef obj_testmodel;
    int gold = 1000;
    AchievementType achievementType = AchievementType::None;
    int achievnmentnum = 0;
    std::string achieveid = "10001";
    int TestOldLevel = 10;
    int skinid = 0;
    // The debug operations change the save (gold, records, a full wipe); they do nothing unless
    // this is on, and the shipped scene leaves it off.
    bool debugOperations = false;

    // The pending share reward.
    static inline std::function<void()> ShareCallBack;
    // Raised only by the debug operation AddSkill.
    static inline engine::Event<> eventAddSkill;

    // The pending share reward, replacing any earlier one; it runs at the next resume.
    static void SetShareCallBack(std::function<void()> action);

    void OnCreate() override;
    void OnStart() override;
    void Update() override;
    void OnAppPause(bool paused) override;
    void OnDestroy() override;

    // Cancels every pending "OpenAds" of this object and schedules one after `time` seconds.
    void ResetOpenAds(float time);
    // One idle-interstitial check; reached as the delayed call "OpenAds".
    void OpenAds();
    void GameADManager_eventUpdateAdState();
    // The one-time conversion of a save from the old level layout.
    void DealOldLevelData();
    // Re-reports finished constellations to the achievement tracker.
    void ExamAchieveLevelState();

    // Debug operations, reached only from scene buttons.
    void AddSkill();
    void AddGoldNum();
    void AddBall();
    void AddAchieveProgress();
    void DebugAllScore();
    void ShowCompletedTip();
    void CreateOldData();
    void ClearData();
    void OnClickedTest();
    void TestNewSkin();
    void TestConfig();
    void ExamSmallLevel();
    // Shows the vibration test panel over the interface, or takes it away again.
    void OpenTestVibrator();

  private:
    bool DebugAllowed(const char* operation) const;
    // Records levels [0, count) of a constellation as won with their three-star score.
    static int MarkLevelsWon(const ConstellationValue& constellation, int count);

    engine::Connection adState_;
};

void RegisterMainMono();
