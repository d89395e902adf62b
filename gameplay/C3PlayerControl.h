#pragma once

#include "data/BulletSkinConfig.h"
#include "data/BulletState.h"
#include "engine/core/Event.h"
#include "engine/scene/SceneObject.h"
#include "framework/SingletonMono.h"
#include "gameplay/PropBreakType.h"

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace engine
{
class Rigidbody;
}

class C3Ball;

// The ball launcher: the big level's ball stock, the pool of ready and flying balls, the skin in use,
// the break streak and the run of hits on unbreakable arcs.
class C3PlayerControl : public SingletonMono<C3PlayerControl>
{
public:
    static constexpr int kStartPool = 10;

    // Raised on every write of the stock.
    static inline engine::Event<> eventUpdateBullet;
    // The stock is used up and no ball is in flight.
    static inline engine::Event<> eventGameOver;
    // A run of hits on unbreakable arcs starts (true, at the third) or ends (false).
    static inline engine::Event<bool> eventContinueObstacle;

    // Percentage added to the ball speed; reset at every big-level start.
    static inline float speedRate = 0.0f;

    // Scene fields.
    engine::ObjectRef ballitem;
    engine::ObjectRef obj_palyerRound;
    bool isRound = false;
    engine::ObjectRef trans_center;
    engine::ObjectRef trans_home;
    engine::ObjectRef trans_other;
    engine::ObjectRef trans_target;
    float speed = 5.0f;
    float speed_round = 20.0f;
    engine::ObjectRef parent_preview;
    glm::vec3 ball_enterPos{0.0f, -5.0f, 0.0f};
    glm::vec3 ball_startPos{0.0f, 0.0f, 0.0f};
    float time_move = 0.5f;
    float time_leave = 0.2f;
    glm::vec3 player_in{0.0f, 1.0f, 0.0f};
    glm::vec3 player_out{0.0f, -5.0f, 0.0f};

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void InitData(const BulletSkinValue& skinval, int ballnum);
    void FireBall();
    void SetPropType(PropBreakType ptype) { curPropType = ptype; }
    PropBreakType GetPropType() const { return curPropType; }
    void UpdateBulletNum(int num);
    void CloseBall(C3Ball* ball, engine::SceneObject* obj);
    void ResetAllBallState(bool state);
    void ClearAllUsedBall();
    void HitState(bool state);

    int breakCount() const { return _breakcount; }
    void breakCount(int value);
    int GetBreakGlass() const { return _breakcount; }
    void SetBreakGlass();
    void ClearBreakGlass() { breakCount(0); }

    int CurBallNum() const { return _curballnum; }
    void CurBallNum(int value);
    int GetBallNum() const { return _curballnum; }
    void ClearBallNum() { CurBallNum(0); }
    int ContinueObstacle() const { return continueObstacle; }

    // 0 when the skin is unlocked and its effect is not, else 6.
    int EffectLv() const;
    void SetBallColor(const BulletSkinValue& skinval);
    void ShowFirstBall(bool needback);
    engine::SceneObject* GetFirstBall();
    void CloseBallShow();
    void PlayIn();
    void PlayOut();
    void SetNomalBallSpeed(float s) { speed = s; }
    float GetNomalBllSpeed() const { return speed; }
    bool IsRoundBall(const engine::SceneObject* obj) const;
    void UpdatePreview(const BulletSkinValue& skinval);

    const std::vector<engine::ObjectRef>& ReadyBalls() const { return FireBalls; }
    const std::vector<engine::ObjectRef>& UsedBalls() const { return usedballs; }
    engine::SceneObject* CenterBall() const { return centerball.Get(); }
    const BulletSkinValue& BallSkin() const { return ballskin; }
    // The round ball's mover, run once per physics step.
    void FixedStep(float dt);

private:
    engine::Routine BackBall(engine::ObjectRef ball);
    void PullIntoCenter(C3Ball* ball);
    void ResetBallRound();
    void ReturnToReady(engine::SceneObject* ball);
    void MoveBack(float dt);
    engine::SceneObject* NewBall();
    void PlayerData_eventUpdateSkinSpend();

    std::vector<engine::ObjectRef> FireBalls;
    std::vector<engine::ObjectRef> usedballs;
    std::function<void(float)> playerMove;
    BulletSkinValue ballskin;
    int _curballnum = 0;
    float time_LastBreakGlass = 0.0f;
    int _breakcount = 0;
    engine::ObjectRef obj_preview;
    BulletState bulletState;
    engine::ObjectRef centerball;
    glm::vec3 round_dir{0.0f};
    engine::Handle<engine::Rigidbody> round_rigidbody;
    PropBreakType curPropType = PropBreakType::None;
    int continueObstacle = 0;
    std::vector<engine::ObjectRef> returning; // balls whose return routine is running
    std::vector<engine::Connection> enabledSubscriptions;
};

void RegisterC3PlayerControl();
