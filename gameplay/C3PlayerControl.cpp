/*
 * Runs the launcher's balls: the ready pool (FireBalls), those in play (usedballs), those waiting
 * to be taken back (returning) and the one being drawn into the centre (centerball). FireBall
 * moves the front ready ball to usedballs and slides in the next. A contact reaches CloseBall,
 * which pulls the ball into the centre or starts BackBall, and ReturnToReady puts it back in the
 * pool. The stock falls at firing, but eventGameOver waits until usedballs is empty too. The round
 * ball, obj_palyerRound, stays outside the pool and goes home through MoveBack.
 */
#include "gameplay/C3PlayerControl.h"

#include "data/AchieveManager.h"
#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "data/TableLimits.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "gameplay/C3Ball.h"
#include "gameplay/FieldLayers.h"
#include "gameplay/GameProp_Break.h"
#include "gameplay/NewCircleControl.h"
#include "screens/NewGamePanel.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

namespace
{
bool Contains(const std::vector<engine::ObjectRef>& list, const engine::SceneObject* obj)
{
    return std::any_of(list.begin(), list.end(), [obj](const engine::ObjectRef& ref) { return ref.Get() == obj; });
}

void Remove(std::vector<engine::ObjectRef>& list, const engine::SceneObject* obj)
{
    // Also drops references whose object is gone, so one call clears dead entries along with obj.
    std::erase_if(list, [obj](const engine::ObjectRef& ref) { return ref.Get() == obj || ref.IsNull(); });
}

void ResetLocal(engine::SceneObject& obj)
{
    obj.GetTransform().SetLocal(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
}
} // namespace

void C3PlayerControl::OnCreate()
{
    SingletonMono<C3PlayerControl>::OnCreate();
    // Balls pass through each other. The surface only the replace prop's button ray looks for
    // touches nothing: a field-wide box overlapping every arc's mesh would cost a contact test per
    // triangle each step.
    engine::Physics::LayerCollision(FieldLayers::Ball, FieldLayers::Ball, false);
    for (int layer = 0; layer < engine::kPhysicsLayerCount; ++layer)
        engine::Physics::LayerCollision(FieldLayers::Ignore, layer, false);
}

void C3PlayerControl::OnStart()
{
    if (ballitem.IsNull())
    {
        engine::Log::Warning("C3PlayerControl: no ball template");
        return;
    }
    for (int i = 0; i < kStartPool; ++i)
    {
        NewBall();
    }
}

void C3PlayerControl::OnEnable()
{
    // The lambda holds this, so the connection is kept from OnEnable to OnDisable; OnDestroy
    // clears the list as well.
    enabledSubscriptions.push_back(
        PlayerData::eventUpdateSkinSpend.Connect([this] { PlayerData_eventUpdateSkinSpend(); }));
}

void C3PlayerControl::OnDisable()
{
    enabledSubscriptions.clear();
}

void C3PlayerControl::OnDestroy()
{
    enabledSubscriptions.clear();
    SingletonMono<C3PlayerControl>::OnDestroy();
}

engine::SceneObject* C3PlayerControl::NewBall()
{
    engine::SceneObject* tmpl = ballitem.Get();
    if (tmpl == nullptr)
    {
        return nullptr;
    }
    // The clone joins the template's parent, so ball_enterPos and ball_startPos are positions in
    // that parent's space.
    engine::SceneObject* ball = engine::Templates::Clone(*tmpl, tmpl->Parent());
    ball->SetActive(false);
    // Balls made before a skin is known stay undressed here; SetBallColor dresses the whole pool
    // later.
    if (C3Ball* component = ball->GetComponent<C3Ball>(); component != nullptr && !ballskin.res.empty())
    {
        component->SetColor(ballskin);
    }
    FireBalls.push_back(ball->Ref());
    return ball;
}

void C3PlayerControl::InitData(const BulletSkinValue& skinval, int ballnum)
{
    SetBallColor(skinval);
    CurBallNum(ballnum);
    // Starts the new round with continueObstacle at 0 and, if it stood above 2, raises its event
    // with false.
    HitState(true);
}

void C3PlayerControl::CurBallNum(int value)
{
    _curballnum = value;
    eventUpdateBullet.Raise();
}

void C3PlayerControl::FireBall()
{
    // Cricle and Continuous shots cost no ball and can be fired with a stock of 0; any other type
    // pays one.
    const bool freeShot = curPropType == PropBreakType::Cricle || curPropType == PropBreakType::Continuous;
    if (!freeShot && _curballnum <= 0)
    {
        return;
    }
    // Without a ball template nothing can fly, and the stock must not pay for it.
    if (FireBalls.empty() && ballitem.IsNull())
    {
        engine::Log::Warning("C3PlayerControl: no ball to fire");
        return;
    }
    if (!freeShot)
    {
        CurBallNum(_curballnum - 1);
        AchieveManager::instance().TriggerEnter(AchievementType::BulletNum);
    }
    engine::SceneObject* ball = GetFirstBall();
    if (ball == nullptr)
    {
        return;
    }
    // Must leave the pool before ShowFirstBall at the end, which takes the front of the same list
    // and would move this ball back to the entry position.
    Remove(FireBalls, ball);
    usedballs.push_back(ball->Ref());
    ball->GetTransform().SetLocalScale(glm::vec3(1.0f));

    C3Ball* component = ball->GetComponent<C3Ball>();
    engine::Rigidbody* body = component != nullptr ? component->BallRigidBody() : ball->GetComponent<engine::Rigidbody>();

    glm::vec3 from = GetTransform().Position();
    glm::vec3 to = from;
    if (NewCircleControl::HasInstance())
    {
        if (engine::SceneObject* target = NewCircleControl::instance().trans_centerparent.Get())
        {
            to = target->GetTransform().Position();
        }
    }
    glm::vec3 dir = to - from;
    // A target closer than 1e-6 gives no usable direction, and normalizing a zero vector yields
    // NaN, so the shot goes straight up instead.
    dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : glm::vec3(0.0f, 1.0f, 0.0f);
    // speedRate is a percentage on top of speed: with speed 10 and speedRate 20 the ball leaves at
    // 12.
    glm::vec3 velocity = dir * speed * (1.0f + speedRate / 100.0f);

    if (component != nullptr)
    {
        component->balltype = curPropType;
    }
    // Read before the next line clears curPropType. A prop type serves one shot, and the ball
    // keeps its own copy in balltype.
    const bool propShot = curPropType != PropBreakType::None;
    curPropType = PropBreakType::None;
    if (component != nullptr)
    {
        component->SetEffectState(false, true, propShot ? 3 : EffectLv());
        component->PlayBoom(false);
        if (engine::Collider* collider = component->BallCollider())
        {
            collider->SetTrigger(false);
        }
    }
    if (body != nullptr)
    {
        // C3Ball::OnDisable leaves a pooled body kinematic, so it is released before it is given
        // speed.
        body->SetKinematic(false);
        body->SetVelocity(velocity);
    }
    ball->SetActive(true);
    if (body != nullptr)
    {
        body->SetVelocity(velocity);
    }
    ShowFirstBall(false);
}

// The ball returned is still listed in FireBalls; a caller that sends it into play has to remove
// it. With the pool empty, a new ball is cloned, or null comes back when there is no template.
engine::SceneObject* C3PlayerControl::GetFirstBall()
{
    std::erase_if(FireBalls, [](const engine::ObjectRef& ref) { return ref.IsNull(); });
    if (!FireBalls.empty())
    {
        engine::SceneObject* ball = FireBalls.front().Get();
        // A ready ball may still be sliding into place, and an unfinished tween would go on
        // setting its position during the flight.
        engine::Tweens::KillTarget(ball);
        return ball;
    }
    return NewBall();
}

// False slides a ball in from ball_enterPos to ball_startPos; true sends the ready ball out to
// ball_enterPos and back, as SetBallColor asks after a skin change.
void C3PlayerControl::ShowFirstBall(bool needback)
{
    if (!NewGamePanel::IsOpen())
    {
        return;
    }
    engine::SceneObject* ball = GetFirstBall();
    if (ball == nullptr)
    {
        return;
    }
    if (C3Ball* component = ball->GetComponent<C3Ball>())
    {
        component->SetEffectState(true, true, EffectLv());
    }
    ball->SetActive(true);
    if (!needback)
    {
        ball->GetTransform().SetLocalPosition(ball_enterPos);
        engine::Tween::MoveLocal(ball, ball_startPos, time_move);
        return;
    }
    // The callback keeps a reference and not the pointer, since the ball may be gone when the
    // first tween ends.
    engine::ObjectRef ref = ball->Ref();
    engine::Tween::MoveLocal(ball, ball_enterPos, time_leave).OnComplete([this, ref] {
        if (engine::SceneObject* obj = ref.Get())
        {
            engine::Tween::MoveLocal(obj, ball_startPos, time_move);
        }
    });
}

// Doubles as the end check, for which CloseBall and BackBall pass 0. With no stock but one ball
// still in usedballs nothing is raised; the call made after that ball is home raises
// eventGameOver.
void C3PlayerControl::UpdateBulletNum(int num)
{
    // During a continuous shot both the stock change and the end check are skipped.
    if (GameProp_Break::IsContinuous)
    {
        return;
    }
    CurBallNum(TableLimits::SaturatingAdd(_curballnum, num));
    std::erase_if(usedballs, [](const engine::ObjectRef& ref) { return ref.IsNull(); });
    if (_curballnum <= 0 && usedballs.empty())
    {
        eventGameOver.Raise();
    }
}

void C3PlayerControl::CloseBall(C3Ball* ball, engine::SceneObject* obj)
{
    if (ball == nullptr || ball->gameObject() == nullptr)
    {
        return;
    }
    engine::SceneObject* ballObj = ball->gameObject();
    // One retirement per flight: a ball may touch two things in one physics step.
    if (Contains(returning, ballObj) || centerball.Get() == ballObj)
    {
        return;
    }
    // A ready ball at the muzzle is not in play.
    if (!IsRoundBall(ballObj) && !Contains(usedballs, ballObj))
    {
        return;
    }
    // A null obj gives an empty name, so the ball takes the ordinary way back.
    const std::string name = obj != nullptr ? obj->Name() : std::string();
    // While paused the centre takes no ball: it bounces off and comes home like any other.
    if (name.find("centeritem") != std::string::npos && !NewCircleControl::IsPause())
    {
        PullIntoCenter(ball);
        return;
    }
    // Marked before the wait begins, so further contacts during it stop at the returning test
    // above.
    returning.push_back(ballObj->Ref());
    if (IsRoundBall(ballObj))
    {
        if (engine::Rigidbody* body = ball->BallRigidBody())
        {
            body->SetVelocity(glm::vec3(0.0f));
        }
        if (engine::Collider* collider = ball->BallCollider())
        {
            collider->SetEnabled(false);
        }
        trans_target = trans_home;
        // Only sets up the flight; FixedStep carries it out. The mark in returning is lifted at
        // once because the round ball does not go through BackBall, which would lift it later.
        playerMove = [this](float dt) { MoveBack(dt); };
        Remove(returning, ballObj);
    }
    else
    {
        // A spent ball dims its skin while it waits to be taken back.
        ball->SetEffectState(true, false, 0);
    }
    if (!IsRoundBall(ballObj) && StartRoutine(BackBall(ballObj->Ref()), "BackBall") == 0)
    {
        // The launcher is not running routines (inactive): take the ball back at once.
        Remove(returning, ballObj);
        ReturnToReady(ballObj);
    }
    // While BackBall waits, the ball is still in usedballs and the game cannot end here. If it was
    // taken back at once, this is the call that can end it.
    UpdateBulletNum(0);
}

engine::Routine C3PlayerControl::BackBall(engine::ObjectRef ball)
{
    co_await engine::WaitSeconds{0.3f};
    if (engine::SceneObject* obj = ball.Get())
    {
        Remove(returning, obj);
        // ClearAllUsedBall may already have taken the ball home during the wait.
        if (Contains(usedballs, obj))
        {
            ReturnToReady(obj);
        }
    }
    UpdateBulletNum(0);
}

// Deactivating makes the body kinematic through C3Ball::OnDisable, and the reset pose restores the
// scale that PullIntoCenter shrinks to zero. The pool test keeps a ball from being listed twice.
void C3PlayerControl::ReturnToReady(engine::SceneObject* ball)
{
    ball->SetActive(false);
    ResetLocal(*ball);
    if (!Contains(FireBalls, ball))
    {
        FireBalls.push_back(ball->Ref());
    }
    Remove(usedballs, ball);
}

void C3PlayerControl::PullIntoCenter(C3Ball* ball)
{
    engine::SceneObject* obj = ball->gameObject();
    // Set for the whole pull: meanwhile CloseBall refuses further contacts of this ball and
    // ClearAllUsedBall leaves it to its tweens.
    centerball = obj->Ref();
    if (engine::Collider* collider = ball->BallCollider())
    {
        collider->SetTrigger(true);
    }
    // A trigger ball must not keep flying through the centre while it is pulled in.
    if (engine::Rigidbody* body = ball->BallRigidBody())
    {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetKinematic(true);
    }
    // Without trans_center the ball shrinks where it is.
    glm::vec3 target = trans_center ? trans_center->GetTransform().Position() : obj->GetTransform().Position();
    const bool round = IsRoundBall(obj);
    engine::ObjectRef ref = obj->Ref();
    engine::Tween::Move(obj, target, 0.1f).OnComplete([this, ref, round] {
        engine::SceneObject* pulled = ref.Get();
        if (pulled == nullptr)
        {
            centerball.Reset();
            return;
        }
        engine::Tween::ScaleLocal(pulled, glm::vec3(0.0f), 0.1f).OnComplete([this, round] {
            // Cleared first, because ResetAllBallState calls ClearAllUsedBall, which skips
            // centerball and would leave this ball in usedballs.
            centerball.Reset();
            // The round ball is shown again only if it was the one pulled in and play is on; a
            // pool ball reaching the centre hides it.
            ResetAllBallState(round ? NewCircleControl::IsGamePlay() : false);
        });
    });
}

void C3PlayerControl::ResetAllBallState(bool state)
{
    if (engine::SceneObject* round = obj_palyerRound.Get())
    {
        round->SetActive(state);
        if (state)
        {
            if (C3Ball* component = round->GetComponent<C3Ball>())
            {
                component->PlayBoom(false);
            }
        }
    }
    ResetBallRound();
    ClearAllUsedBall();
}

void C3PlayerControl::ResetBallRound()
{
    // Drops a flight home that was cut short, so FixedStep does not resume it after the ball has
    // been put back.
    playerMove = nullptr;
    if (engine::SceneObject* round = obj_palyerRound.Get())
    {
        round->SetParent(trans_home.Get(), false);
        ResetLocal(*round);
    }
    if (NewCircleControl::HasInstance())
    {
        NewCircleControl::instance().SetChangeBall(false);
    }
}

void C3PlayerControl::ClearAllUsedBall()
{
    // A copy, because ReturnToReady removes entries from usedballs while the loop runs.
    std::vector<engine::ObjectRef> flying = usedballs;
    for (const engine::ObjectRef& ref : flying)
    {
        engine::SceneObject* ball = ref.Get();
        if (ball == nullptr || ball == centerball.Get())
        {
            continue;
        }
        Remove(returning, ball);
        ReturnToReady(ball);
    }
    std::erase_if(usedballs, [](const engine::ObjectRef& ref) { return ref.IsNull(); });
    // Their return routines have nothing left to do.
    if (returning.empty())
    {
        StopRoutine("BackBall");
    }
}

// Hides the ready balls without emptying the pool and leaves them at ball_enterPos, where
// ShowFirstBall(false) starts its slide.
void C3PlayerControl::CloseBallShow()
{
    for (const engine::ObjectRef& ref : FireBalls)
    {
        if (engine::SceneObject* ball = ref.Get())
        {
            ball->SetActive(false);
            ball->GetTransform().SetLocalPosition(ball_enterPos);
        }
    }
}

// Counts false calls in a row. The third raises the event with true, a fourth raises nothing, and
// the next true call raises it with false and returns the count to 0. After two false calls, a
// true call only resets.
void C3PlayerControl::HitState(bool state)
{
    if (state)
    {
        if (continueObstacle > 2)
        {
            eventContinueObstacle.Raise(false);
        }
        continueObstacle = 0;
        return;
    }
    ++continueObstacle;
    if (continueObstacle == 3)
    {
        eventContinueObstacle.Raise(true);
    }
}

// Sends the effect level to the front ready ball again; EffectLv reads the unlock state, not this
// count.
void C3PlayerControl::breakCount(int value)
{
    _breakcount = value;
    if (!FireBalls.empty())
    {
        if (engine::SceneObject* ready = FireBalls.front().Get())
        {
            if (C3Ball* component = ready->GetComponent<C3Ball>())
            {
                component->SetEffectState(true, true, EffectLv());
            }
        }
    }
}

void C3PlayerControl::SetBreakGlass()
{
    breakCount(_breakcount + 1);
    time_LastBreakGlass = static_cast<float>(engine::Clock::Time());
}

int C3PlayerControl::EffectLv() const
{
    // The condition groups before the question mark: 0 needs the skin unlocked and its effect
    // still locked. If both are locked, or both unlocked, the level is 6.
    return bulletState.isUnlock_Skin && !bulletState.isUnlock_Effect ? 0 : 6;
}

void C3PlayerControl::SetBallColor(const BulletSkinValue& skinval)
{
    ballskin = skinval;
    // Needed before ShowFirstBall below, which takes its level from bulletState through EffectLv.
    bulletState = PlayerData::instance().SkinIsUnlock_Bullet(skinval.id);
    auto dress = [&skinval](engine::SceneObject* ball) {
        if (ball != nullptr)
        {
            if (C3Ball* component = ball->GetComponent<C3Ball>())
            {
                component->SetColor(skinval);
            }
        }
    };
    dress(obj_palyerRound.Get());
    for (const engine::ObjectRef& ref : FireBalls)
    {
        dress(ref.Get());
    }
    for (const engine::ObjectRef& ref : usedballs)
    {
        dress(ref.Get());
    }
    ShowFirstBall(true);
}

void C3PlayerControl::PlayerData_eventUpdateSkinSpend()
{
    const BulletSkinValue* row = ConfigControl::instance().BulletSkinConf().GetValueById(PlayerData::instance().GetSkinBullet());
    if (row == nullptr)
    {
        engine::Log::Warning("C3PlayerControl: the chosen ball skin has no table row");
        return;
    }
    SetBallColor(*row);
}

void C3PlayerControl::PlayIn()
{
    engine::Tween::MoveLocal(gameObject(), player_in, 0.5f);
}

void C3PlayerControl::PlayOut()
{
    // The delay holds the launcher still first, so leaving takes a full second in all while PlayIn
    // takes half of one.
    engine::Tween::MoveLocal(gameObject(), player_out, 0.5f).SetDelay(0.5f);
}

bool C3PlayerControl::IsRoundBall(const engine::SceneObject* obj) const
{
    // The null test matters when no round ball is set: two nulls would otherwise compare equal.
    return obj != nullptr && obj == obj_palyerRound.Get();
}

void C3PlayerControl::UpdatePreview(const BulletSkinValue& skinval)
{
    engine::SceneObject* parent = parent_preview.Get();
    if (parent == nullptr)
    {
        return;
    }
    engine::SceneObject* old = obj_preview.Get();
    // A preview is named after its skin's res, so asking for the one already shown changes
    // nothing.
    if (old != nullptr && old->Name() == skinval.res)
    {
        return;
    }
    if (old != nullptr)
    {
        engine::ObjectRef ref = old->Ref();
        glm::vec3 fall = old->GetTransform().Position();
        // The old preview drops to a height of -10 over one second and is then destroyed, while
        // the new one is created at once.
        fall.y = -10.0f;
        engine::Tween::Move(old, fall, 1.0f).OnComplete([ref] {
            if (engine::SceneObject* obj = ref.Get())
            {
                obj->GetScene().Destroy(obj);
            }
        });
    }
    const std::string name = skinval.res + "_time";
    if (!engine::Templates::Exists("effect/" + name))
    {
        obj_preview.Reset();
        return;
    }
    engine::SceneObject* preview = engine::Templates::Instantiate("effect/" + name, parent);
    if (preview != nullptr)
    {
        preview->SetName(skinval.res);
        obj_preview = preview->Ref();
    }
}

void C3PlayerControl::Update()
{
    // Called once per frame with the frame's own time, so dt varies despite the method's name.
    FixedStep(engine::Clock::DeltaTime());
}

void C3PlayerControl::FixedStep(float dt)
{
    // A stored move is kept, not lost, while isRound is false or play is not on.
    if (playerMove && isRound && NewCircleControl::IsGamePlay())
    {
        playerMove(dt);
    }
}

void C3PlayerControl::MoveBack(float dt)
{
    engine::SceneObject* round = obj_palyerRound.Get();
    engine::SceneObject* target = trans_target.Get();
    if (round == nullptr || target == nullptr)
    {
        playerMove = nullptr;
        return;
    }
    glm::vec3 from = round->GetTransform().Position();
    glm::vec3 to = target->GetTransform().Position();
    // A share of the remaining distance, so the ball slows as it nears home: speed_round 5 and dt
    // 0.02 give a tenth. The cap at 1 prevents overshoot when such a frame lasts longer than 0.2
    // s.
    float step = std::min(1.0f, speed_round * dt);
    round->GetTransform().SetPosition(from + (to - from) * step);
    // Shares of a shrinking distance may never add up to the whole, so a ball that began this step
    // within 1e-3 of its target is put home by ResetBallRound.
    if (step >= 1.0f || glm::length(to - from) < 1e-3f)
    {
        isRound = false;
        ResetBallRound();
    }
}

void RegisterC3PlayerControl()
{
    engine::TypeRegistry::Register<C3PlayerControl>("C3PlayerControl")
        .Field("ballitem", &C3PlayerControl::ballitem)
        .Field("obj_palyerRound", &C3PlayerControl::obj_palyerRound)
        .Field("isRound", &C3PlayerControl::isRound)
        .Field("trans_center", &C3PlayerControl::trans_center)
        .Field("trans_home", &C3PlayerControl::trans_home)
        .Field("trans_other", &C3PlayerControl::trans_other)
        .Field("trans_target", &C3PlayerControl::trans_target)
        .Field("speed", &C3PlayerControl::speed)
        .Field("speed_round", &C3PlayerControl::speed_round)
        .Field("parent_preview", &C3PlayerControl::parent_preview)
        .Field("ball_enterPos", &C3PlayerControl::ball_enterPos)
        .Field("ball_startPos", &C3PlayerControl::ball_startPos)
        .Field("time_move", &C3PlayerControl::time_move)
        .Field("time_leave", &C3PlayerControl::time_leave)
        .Field("player_in", &C3PlayerControl::player_in)
        .Field("player_out", &C3PlayerControl::player_out)
        .Method("FireBall", &C3PlayerControl::FireBall)
        .Method("PlayIn", &C3PlayerControl::PlayIn)
        .Method("PlayOut", &C3PlayerControl::PlayOut)
        .Method("CloseBallShow", &C3PlayerControl::CloseBallShow)
        .Method("ClearAllUsedBall", &C3PlayerControl::ClearAllUsedBall);
}
