#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "gameplay/HitType.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine
{
class Animator;
class Slider;
class Text;
} // namespace engine

class GameMaxScore;
class NewLevelValue;
class StarItem;

// The score of an attempt: adds up the field's breaks and streaks, shows the score with the stored
// best and a three-star progress slider, and on the win view turns the balls left in the launcher
// into score with a short flight of ball icons, then reveals the stars, the best-score line and the
// win view's buttons.
class GameScore : public engine::Component
{
public:
    static constexpr int kPoolSize = 10;
    static constexpr const char* kFlyState = "bullet_fly_donghua";

    // Every entry shows the score, and every best-score entry the stored best of the level.
    std::vector<engine::Handle<engine::Text>> text_score;
    std::vector<engine::Handle<engine::Text>> text_maxscore;
    engine::Handle<engine::Slider> slider_score;
    // One per star count, index 0 for one star; only the reached one shows.
    std::vector<engine::ObjectRef> eff_star;
    // Slider share of the first star, and of the second and of the third star each.
    float val_onestar = 0.4f;
    float val_twostar = 0.3f;
    int lastStarNum = 0;
    // The big level's row (tables live as long as the program).
    NewLevelValue* curlevelval = nullptr;
    engine::Handle<StarItem> starItem;
    engine::Handle<GameMaxScore> g_maxScore;
    float time_waitChange = 1.0f;
    // Seconds for revealing three stars.
    float time_star = 2.0f;
    // Its position is where the flights start.
    engine::Handle<engine::Animator> ani_buttleFly;
    // Where the flights land; it hops on each landing.
    engine::ObjectRef text_targetScore;
    // Buttons of the win view, kept at scale 0 until the count-up is over.
    std::vector<engine::ObjectRef> btns;
    std::vector<engine::ObjectRef> bullet_items;
    engine::ObjectRef ritem;
    float offset_minX = -100.0f;
    float offset_maxX = 100.0f;
    float offset_minY = -100.0f;
    float offset_maxY = 100.0f;
    float time_fly = 0.5f;
    float flyInterval = 0.1f;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    int curscore() const { return _curscore; }
    void curscore(int value);

    // A new attempt: score 0, the level's row, no star effect, and no count-up left running.
    void ClearData();
    // Balls left in the launcher times the score of a ball.
    int BulletScore() const;
    // The win view's count-up; oldMaxScore is the best score stored before this result.
    void BulletToScore(int oldMaxScore);
    void UpdateScore();
    void RestBtnSize();
    void OpenBtn();
    engine::Routine ShowBulletToScore();

    void OnBreakGlass(int circleidx, int num);
    void NewCircleControl_eventContinueHit(HitType hittype);
    // Starts the count-up; nothing subscribes it.
    void NewSkinPanel_eventNewSkinPanelClose();

    // The slider's value for a score against the star thresholds; a threshold segment of no width
    // counts as full.
    static float SliderValue(int score, int one, int two, int three, float oneShare, float twoShare);
    bool IsCounting() const { return IsRoutineRunning("ShowBulletToScore"); }

private:
    NewLevelValue* LevelRow();
    engine::SceneObject* PoolIcon(int index);
    glm::vec3 LocalPoint(const engine::SceneObject& object) const;
    void Land(engine::ObjectRef icon, int carried);
    void StopCountUp();
    void ShowStarEffect(int stars);
    static void SetTexts(const std::vector<engine::Handle<engine::Text>>& texts, const std::string& value);

    int _curscore = 0;
    engine::Tween _goldJumpTweener;
    std::vector<engine::Tween> flights_;
    std::vector<engine::Connection> subscriptions_;
    bool missingRowLogged_ = false;
};

void RegisterGameScore();
