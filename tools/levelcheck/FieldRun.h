#pragma once

#include "data/ConfigControl.h"
#include "data/ConstData.h"
#include "data/NewLevelValue.h"
#include "data/PlayerData.h"
#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/time/Clock.h"
#include "framework/CommonFunc.h"
#include "gameplay/ArcItem.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/CenterBreak.h"
#include "gameplay/CenterItem.h"
#include "gameplay/FieldLayers.h"
#include "gameplay/GameFire.h"
#include "gameplay/GameProp_Break.h"
#include "gameplay/NewCircleControl.h"
#include "screens/NewGamePanel.h"

#include <glm/geometric.hpp>

#include <functional>
#include <string>
#include <vector>

// Plays big levels on the real field without the in-game screen: it answers the field's events as that
// screen does (a stage won, the next stage, out of balls), keeps the score by the score widget's rules
// and fires through the fire button. The level checker and the scene tests share it.
class FieldRun
{
public:
    enum class State
    {
        Idle,
        Playing,
        Won,
        Lost,
    };

    struct Result
    {
        int levelId = 0;
        bool won = false;
        int ballsUsed = 0;
        int stock = 0;
        int stars = 0;
        int score = 0;
        double seconds = 0.0;
        std::string reason;
    };

    // Builds the field from the template "GameRoot" and a fire button beside it.
    FieldRun()
    {
        root_ = engine::Templates::Instantiate("GameRoot");
        engine::SceneObject* button = engine::Scene::Current().CreateObject("FireButton");
        fire_ = button->AddComponent<GameFire>();
        prop_ = button->AddComponent<GameProp_Break>();
        Connect();
    }

    bool Built() const { return root_ != nullptr && NewCircleControl::HasInstance(); }
    GameFire& Fire() { return *fire_; }
    GameProp_Break& Prop() { return *prop_; }
    State GetState() const { return state_; }
    int Score() const { return score_; }
    int StageCount() const { return stageCount_; }
    // What happened, in order: "start", "progress", "play:on", "play:off", "break:<ring>x<count>",
    // "centre", "stage-won", "break-end", "out-of-balls", "won".
    const std::vector<std::string>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }

    // Starts a big level as the in-game screen and the camera do; false when it is not in the table.
    bool Start(int levelId)
    {
        NewLevelValue* level = ConfigControl::instance().NewLevelConf().GetValueById(levelId);
        NewGamePanel::CurBigLevel = levelId;
        NewGamePanel::CurLevelIdx = 0;
        score_ = 0;
        shots_ = 0;
        startTime_ = engine::Clock::Time();
        NewCircleControl& control = NewCircleControl::instance();
        control.ClearAll();
        if (level == nullptr || level->AllLevel().empty())
        {
            state_ = State::Lost;
            return false;
        }
        level_ = level;
        stageCount_ = static_cast<int>(level->AllLevel().size());
        stock_ = level->bullet;
        state_ = State::Playing;
        NewGamePanel::eventClearData.Raise();
        C3PlayerControl::instance().ClearBreakGlass();
        control.IniLevel(StageRow(0), level->AllLevel()[0], 0);
        control.MapMoveRotate();
        control.IniCenter();
        events_.push_back("start");
        return true;
    }

    static void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            engine::Input::BeginFrame();
            engine::Scene::Current().Update(engine::Clock::FixedDelta());
        }
    }

    // Runs until `done` holds or `seconds` of game time have passed; true when it held.
    static bool StepUntil(const std::function<bool()>& done, double seconds)
    {
        const double end = engine::Clock::Time() + seconds;
        while (!done())
        {
            if (engine::Clock::Time() >= end)
            {
                return false;
            }
            Step();
        }
        return true;
    }

    // A press and release of the fire button; true when a ball left the launcher.
    bool Shoot()
    {
        C3PlayerControl& launcher = C3PlayerControl::instance();
        const std::size_t flying = launcher.UsedBalls().size();
        const int before = launcher.CurBallNum();
        fire_->OnPointDown();
        fire_->OnPointUp();
        if (launcher.CurBallNum() < before)
        {
            ++shots_;
        }
        return launcher.UsedBalls().size() > flying;
    }

    // The aiming rule: the line from the launcher to the centre, as wide as a ball, meets no arc
    // that cannot break.
    static bool ShotLineOpen()
    {
        NewCircleControl& control = NewCircleControl::instance();
        engine::SceneObject* target = control.trans_centerparent.Get();
        if (target == nullptr)
        {
            return false;
        }
        const glm::vec3 from = C3PlayerControl::instance().GetTransform().Position();
        const glm::vec3 to = target->GetTransform().Position();
        const float distance = glm::length(to - from);
        if (distance < 1e-4f)
        {
            return false;
        }
        const glm::vec3 dir = (to - from) / distance;
        const glm::vec3 side = glm::normalize(glm::cross(dir, glm::vec3(0.0f, 0.0f, 1.0f)));
        const std::uint32_t mask = ~FieldLayers::Mask(FieldLayers::Ball);
        for (float offset : {0.0f, -kBallRadius, kBallRadius})
        {
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(from + side * offset, dir, distance, mask, hit, false))
            {
                continue;
            }
            const ArcItem* arc = hit.object != nullptr ? hit.object->GetComponentInParent<ArcItem>() : nullptr;
            if (arc != nullptr && !arc->CanHit())
            {
                return false;
            }
        }
        return true;
    }

    // One frame of the checker's player: fire when play allows, nothing is in flight and the line is open.
    void Think()
    {
        C3PlayerControl& launcher = C3PlayerControl::instance();
        if (state_ != State::Playing || !NewCircleControl::IsGamePlay() || !NewCircleControl::instance().CanFire())
        {
            return;
        }
        if (!launcher.UsedBalls().empty() || launcher.CurBallNum() <= 0)
        {
            return;
        }
        if (ShotLineOpen())
        {
            Shoot();
        }
    }

    // Plays a whole level with the aiming rule.
    Result Play(int levelId, double maxSeconds = 1200.0)
    {
        Result result;
        result.levelId = levelId;
        if (!Start(levelId))
        {
            result.reason = "not in the table";
            return result;
        }
        result.stock = stock_;
        const bool ended = StepUntil(
            [this] {
                Think();
                return state_ != State::Playing;
            },
            maxSeconds);
        result.won = state_ == State::Won;
        result.ballsUsed = shots_;
        result.score = score_;
        result.seconds = engine::Clock::Time() - startTime_;
        if (result.won)
        {
            result.stars = CommonFunc::GetStarNum(true, score_, level_);
        }
        else
        {
            result.reason = ended ? "out of balls" : "time out";
        }
        NewCircleControl::instance().ClearAll();
        C3PlayerControl::instance().ResetAllBallState(false);
        return result;
    }

    static constexpr float kBallRadius = 0.08f;

private:
    static const CircleData* StageRow(int idx)
    {
        NewLevelValue* level = ConfigControl::instance().NewLevelConf().GetValueById(NewGamePanel::CurBigLevel);
        if (level == nullptr || idx >= static_cast<int>(level->AllLevel().size()))
        {
            return nullptr;
        }
        return ConfigControl::instance().SmallLevelConf().GetValueById(level->AllLevel()[static_cast<std::size_t>(idx)].LevelID);
    }

    void Connect()
    {
        links_.push_back(CenterItem::eventGameOver.Connect([this] { StageWon(); }));
        links_.push_back(CenterBreak::eventCenterBreakEnd.Connect([this] { BreakEnd(); }));
        links_.push_back(C3PlayerControl::eventGameOver.Connect([this] { OutOfBalls(); }));
        links_.push_back(NewCircleControl::eventUpdateLevelProgress.Connect([this] { events_.push_back("progress"); }));
        links_.push_back(NewCircleControl::eventUpdateGameState.Connect(
            [this](bool on) { events_.push_back(on ? "play:on" : "play:off"); }));
        links_.push_back(ArcItem::eventBreakGlass.Connect([this](int ring, int count) {
            events_.push_back(engine::Format("break:{0}x{1}", ring, count));
            score_ += count * RowScore(ring);
        }));
        links_.push_back(CenterItem::eventBreakCenter.Connect([this](int, int) {
            events_.push_back("centre");
            score_ += RowScore(0);
        }));
        links_.push_back(NewCircleControl::eventContinueHit.Connect(
            [this](HitType type) { score_ += CommonFunc::GetHitScoreByHitType(type); }));
    }

    static int RowScore(int id)
    {
        const ScoreValue* row = ConfigControl::instance().ScoreConf().GetValueById(id);
        return row != nullptr ? row->score : 0;
    }

    void StageWon()
    {
        if (!NewCircleControl::IsGamePlay())
        {
            return;
        }
        events_.push_back("stage-won");
        NewCircleControl& control = NewCircleControl::instance();
        control.SetGamePlay(false);
        NewGamePanel::CurLevelIdx += 1;
        if (NewGamePanel::CurLevelIdx < stageCount_)
        {
            C3PlayerControl::instance().UpdateBulletNum(5);
            control.PlayNext();
        }
        else
        {
            control.PlayEnd();
        }
    }

    void BreakEnd()
    {
        events_.push_back("break-end");
        if (state_ != State::Playing)
        {
            return;
        }
        const int idx = NewGamePanel::CurLevelIdx;
        if (idx < stageCount_)
        {
            NewCircleControl& control = NewCircleControl::instance();
            control.IniLevel(StageRow(idx), level_->AllLevel()[static_cast<std::size_t>(idx)], idx);
            control.NextCenter();
            return;
        }
        GameProp_Break::IsContinuous = false;
        score_ += C3PlayerControl::instance().GetBallNum() * ConstData::SCORE_BULLET();
        state_ = State::Won;
        events_.push_back("won");
    }

    void OutOfBalls()
    {
        if (!NewCircleControl::IsGamePlay())
        {
            return;
        }
        events_.push_back("out-of-balls");
        C3PlayerControl::instance().ResetAllBallState(false);
        NewCircleControl::instance().SetGamePlay(false);
        state_ = State::Lost;
    }

    engine::SceneObject* root_ = nullptr;
    GameFire* fire_ = nullptr;
    GameProp_Break* prop_ = nullptr;
    NewLevelValue* level_ = nullptr;
    State state_ = State::Idle;
    int stageCount_ = 0;
    int stock_ = 0;
    int shots_ = 0;
    int score_ = 0;
    double startTime_ = 0.0;
    std::vector<std::string> events_;
    std::vector<engine::Connection> links_;
};
