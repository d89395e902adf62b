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
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/CommonFunc.h"
#include "gameplay/ArcItem.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/CenterBreak.h"
#include "gameplay/CenterItem.h"
#include "gameplay/CircleItem.h"
#include "gameplay/FieldLayers.h"
#include "gameplay/GameFire.h"
#include "gameplay/GameProp_Break.h"
#include "gameplay/NewCircleControl.h"
#include "screens/NewGamePanel.h"
#include "tools/levelcheck/PlayerModel.h"
#include "tools/levelgen/LevelRandom.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Plays big levels on the real field without the in-game screen: it answers the field's events as that
// screen does (a stage won, the next stage, out of balls), keeps the score by the score widget's rules
// and fires through the fire button, as one of the simulated players. The level checker and the scene
// tests share it.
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
        int breaks = 0;
        int missed = 0; // balls that broke nothing and reached no centre
        double seconds = 0.0;
        std::string reason;
    };

    // Builds the field from the template "GameRoot" and a fire button beside it.
    FieldRun()
    {
        // The game's scene holds the interface root, under which the gold arcs' break effects show.
        if (engine::Scene::Current().FindObject("PanelParent") == nullptr)
        {
            engine::SceneObject* panels = engine::Scene::Current().CreateObject("PanelParent");
            panels->AddComponent<engine::RectTransform>();
            panels->AddComponent<engine::Canvas>();
        }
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

    // The player of the next runs, and the seed of its presses (the oracle draws nothing).
    void UsePlayer(const PlayerOptions& options, std::uint64_t seed)
    {
        player_ = options;
        random_ = LevelRandom(seed);
    }
    const PlayerOptions& Player() const { return player_; }

    // Starts a big level as the in-game screen and the camera do; false when it is not in the table.
    bool Start(int levelId)
    {
        fireAt_ = -1.0;
        planAt_ = 0.0;
        inFlight_ = false;
        playOnAt_ = engine::Clock::Time();
        nextPress_ = engine::Clock::Time() + player_.period * static_cast<double>(random_.Unit());
        NewLevelValue* level = ConfigControl::instance().NewLevelConf().GetValueById(levelId);
        NewGamePanel::CurBigLevel = levelId;
        NewGamePanel::CurLevelIdx = 0;
        score_ = 0;
        shots_ = 0;
        breaks_ = 0;
        useful_ = 0;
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

    // The arc across a short ray (nothing but arcs counts), or null.
    static const ArcItem* ArcOn(glm::vec3 from, glm::vec3 dir, float length)
    {
        const std::uint32_t mask = ~FieldLayers::Mask(FieldLayers::Ball);
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(from, dir, length, mask, hit, false) || hit.object == nullptr)
        {
            return nullptr;
        }
        return hit.object->GetComponentInParent<ArcItem>();
    }

    // The arc across the band at `radius` where the line towards the launcher (against `dir`) stands
    // once turned by `angle` radians about the centre.
    static const ArcItem* ArcAcross(glm::vec3 centre, glm::vec3 dir, float radius, float angle)
    {
        const glm::vec3 radial(-dir.x * std::cos(angle) + dir.y * std::sin(angle), -dir.x * std::sin(angle) - dir.y * std::cos(angle), 0.0f);
        return ArcOn(centre + radial * (radius - 0.2f), radial, 0.4f);
    }

    // How far ring k turns in `seconds`, in radians, as measured.
    float TurnOf(int k, float seconds) const
    {
        const float turn = k >= 0 && k < static_cast<int>(turnRate_.size()) ? turnRate_[static_cast<std::size_t>(k)] : 0.0f;
        return glm::radians(turn * seconds);
    }

    // The ring slot (1 to 5) an arc belongs to; 0 for an arc of a nested stage.
    static int RingOf(const ArcItem& arc)
    {
        NewCircleControl& control = NewCircleControl::instance();
        for (int j = 1; j < NewCircleControl::kSlotCount; ++j)
        {
            if (arc.circleitem.Get() != nullptr && arc.circleitem.Get() == control.GetCircleItem(j))
            {
                return j;
            }
        }
        return 0;
    }

    // The arc that will stand across band k `seconds` from now, `spread` radians aside. The band is
    // sampled where ring k's turn takes it; when another ring's arc stands there (two rings swapped
    // radii), that ring's own turn decides.
    const ArcItem* ArcOnBand(glm::vec3 centre, glm::vec3 dir, int k, float seconds, float spread) const
    {
        const float radius = 0.8f + 0.4f * static_cast<float>(k - 1);
        const ArcItem* arc = ArcAcross(centre, dir, radius, spread - TurnOf(k, seconds));
        const int owner = arc != nullptr ? RingOf(*arc) : 0;
        if (owner > 0 && owner != k)
        {
            arc = ArcAcross(centre, dir, radius, spread - TurnOf(owner, seconds));
        }
        return arc;
    }

    // The arc a ball fired `ahead` seconds from now meets first: ring by ring from the outside, the arc
    // that will stand on the line when the ball gets there (the rings keep turning as measured). Null: a
    // free way to the centre.
    const ArcItem* PredictedFirstArc(float ahead = 0.0f) const
    {
        glm::vec3 from;
        glm::vec3 centre;
        if (!Line(from, centre))
        {
            return nullptr;
        }
        const float distance = glm::length(centre - from);
        const glm::vec3 dir = (centre - from) / distance;
        const float speed = C3PlayerControl::instance().speed * (1.0f + C3PlayerControl::speedRate / 100.0f);
        for (int k = NewCircleControl::kSlotCount - 1; k >= 1 && speed > 0.0f; --k)
        {
            const float radius = 0.8f + 0.4f * static_cast<float>(k - 1);
            for (float spread : {0.0f, -kBallRadius / radius, kBallRadius / radius})
            {
                if (const ArcItem* arc = ArcOnBand(centre, dir, k, ahead + (distance - radius) / speed, spread))
                {
                    return arc;
                }
            }
        }
        return nullptr;
    }

    // No arc that cannot break stands on the line, as wide as a ball, now.
    bool LineClearNow() const
    {
        glm::vec3 from;
        glm::vec3 centre;
        if (!Line(from, centre))
        {
            return false;
        }
        const float distance = glm::length(centre - from);
        const glm::vec3 dir = (centre - from) / distance;
        const glm::vec3 side = glm::normalize(glm::cross(dir, glm::vec3(0.0f, 0.0f, 1.0f)));
        for (float offset : {0.0f, -kBallRadius, kBallRadius})
        {
            const ArcItem* arc = ArcOn(from + side * offset, dir, distance);
            if (arc != nullptr && !arc->CanHit())
            {
                return false;
            }
        }
        return true;
    }

    // LineClearNow as it will stand `ahead` seconds from now: ring by ring across its band, the rings
    // turned on as measured.
    bool LineClearAhead(float ahead) const
    {
        if (ahead <= 0.0f)
        {
            return LineClearNow();
        }
        glm::vec3 from;
        glm::vec3 centre;
        if (!Line(from, centre))
        {
            return false;
        }
        const glm::vec3 dir = glm::normalize(centre - from);
        for (int k = 1; k < NewCircleControl::kSlotCount; ++k)
        {
            const float radius = 0.8f + 0.4f * static_cast<float>(k - 1);
            for (float spread : {0.0f, -kBallRadius / radius, kBallRadius / radius})
            {
                const ArcItem* arc = ArcOnBand(centre, dir, k, ahead, spread);
                if (arc != nullptr && !arc->CanHit())
                {
                    return false;
                }
            }
        }
        return true;
    }

    // The aiming rule for a ball fired `ahead` seconds from now: the line clear, and the ball will first
    // meet nothing or an arc that breaks.
    bool ShotLineOpen(float ahead = 0.0f) const
    {
        if (!LineClearAhead(ahead))
        {
            return false;
        }
        const ArcItem* first = PredictedFirstArc(ahead);
        return first == nullptr || first->CanHit();
    }

    // Shots aimed at chosen arcs: for the first `perStage` shots of every stage, fire only when the
    // first arc the ball will meet breaks and `choose` takes it.
    void PreferArcs(int perStage, std::function<bool(const ArcItem&)> choose)
    {
        preferPerStage_ = perStage;
        preferLeft_ = perStage;
        prefer_ = std::move(choose);
    }

    // Measures how fast every ring turns (degrees per second, about the field's axis).
    void MeasureRings()
    {
        NewCircleControl& control = NewCircleControl::instance();
        const double now = engine::Clock::Time();
        turnRate_.resize(NewCircleControl::kSlotCount, 0.0f);
        lastAngle_.resize(NewCircleControl::kSlotCount, 0.0f);
        for (int k = 1; k < NewCircleControl::kSlotCount; ++k)
        {
            // The ring's own x axis as it stands in the field's plane: right for a ring turned over about
            // y too, where the Euler angles' z may read the other way.
            const CircleItem* ring = control.GetCircleItem(k);
            const glm::vec3 axis =
                ring != nullptr ? ring->GetTransform().LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
            const float angle = glm::degrees(std::atan2(axis.y, axis.x));
            const auto i = static_cast<std::size_t>(k);
            if (now > lastTime_)
            {
                float delta = angle - lastAngle_[i];
                delta -= 360.0f * std::round(delta / 360.0f);
                turnRate_[i] = delta / static_cast<float>(now - lastTime_);
            }
            lastAngle_[i] = angle;
        }
        lastTime_ = now;
    }

    // One frame of the checker's player.
    void Think()
    {
        MeasureRings();
        switch (player_.kind)
        {
        case PlayerOptions::Kind::Human: ThinkHuman(); break;
        case PlayerOptions::Kind::Blind: ThinkBlind(); break;
        default: ThinkOracle(); break;
        }
    }

    // How long a stage's rings take to open before a human can read them.
    static constexpr double kRingsOpen = 0.4;
    // How far ahead a human looks for an opening, and how finely.
    static constexpr double kLookAhead = 2.5;
    static constexpr double kLookStep = 1.0 / 30.0;

    // The human: after the field settles (its rings open, its last ball resolved) it reads the rings,
    // picks an opening at least a reaction delay ahead and presses at it with a timing error.
    void ThinkHuman()
    {
        C3PlayerControl& launcher = C3PlayerControl::instance();
        const double now = engine::Clock::Time();
        if (state_ != State::Playing || !NewCircleControl::IsGamePlay())
        {
            fireAt_ = -1.0;
            return;
        }
        if (!launcher.UsedBalls().empty())
        {
            inFlight_ = true;
            return;
        }
        if (inFlight_)
        {
            // What the last ball did changes the rings: read them again.
            inFlight_ = false;
            fireAt_ = -1.0;
            planAt_ = now;
        }
        if (now < playOnAt_ + kRingsOpen || launcher.CurBallNum() <= 0)
        {
            return;
        }
        if (fireAt_ < 0.0)
        {
            if (now < planAt_)
            {
                return;
            }
            std::vector<bool> open;
            for (double ahead = player_.reaction; ahead <= player_.reaction + kLookAhead; ahead += kLookStep)
            {
                open.push_back(ShotLineOpen(static_cast<float>(ahead)));
            }
            const std::optional<double> aim =
                AimInOpenings(open, player_.reaction, kLookStep, 2.0 * player_.timingSd, 2.5 * player_.timingSd + kLookStep);
            if (!aim)
            {
                planAt_ = now + kLookAhead / 2.0;
                return;
            }
            fireAt_ = std::max(now, now + *aim + player_.timingSd * random_.Normal());
        }
        if (now + 0.5 * engine::Clock::FixedDelta() < fireAt_)
        {
            return;
        }
        fireAt_ = -1.0;
        if (!Shoot())
        {
            planAt_ = now;
        }
    }

    // The blind player: a press every period or so, whatever the field shows.
    void ThinkBlind()
    {
        const double now = engine::Clock::Time();
        if (state_ != State::Playing || now + 0.5 * engine::Clock::FixedDelta() < nextPress_)
        {
            return;
        }
        Shoot();
        nextPress_ = std::max(nextPress_ + player_.period + player_.jitter * random_.Normal(), now + engine::Clock::FixedDelta());
    }

    // The oracle: fire when play allows, nothing is in flight and the line is open.
    void ThinkOracle()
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
        if (preferLeft_ > 0 && prefer_)
        {
            const ArcItem* first = PredictedFirstArc();
            if (first != nullptr && first->CanHit() && prefer_(*first) && LineClearNow() && Shoot())
            {
                --preferLeft_;
            }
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
        result.breaks = breaks_;
        result.missed = std::max(0, shots_ - useful_);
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
    // The launcher and the centre it aims at.
    static bool Line(glm::vec3& from, glm::vec3& centre)
    {
        engine::SceneObject* target = NewCircleControl::instance().trans_centerparent.Get();
        if (target == nullptr)
        {
            return false;
        }
        from = C3PlayerControl::instance().GetTransform().Position();
        centre = target->GetTransform().Position();
        return glm::length(centre - from) > 1e-4f;
    }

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
        links_.push_back(NewCircleControl::eventUpdateGameState.Connect([this](bool on) {
            events_.push_back(on ? "play:on" : "play:off");
            if (on)
            {
                playOnAt_ = engine::Clock::Time();
                preferLeft_ = preferPerStage_;
            }
        }));
        links_.push_back(ArcItem::eventBreakGlass.Connect([this](int ring, int count) {
            events_.push_back(engine::Format("break:{0}x{1}", ring, count));
            score_ += count * RowScore(ring);
            breaks_ += count;
            ++useful_;
        }));
        links_.push_back(CenterItem::eventBreakCenter.Connect([this](int, int) {
            events_.push_back("centre");
            ++useful_;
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
    int breaks_ = 0;
    int useful_ = 0;
    double startTime_ = 0.0;
    std::vector<std::string> events_;
    std::vector<engine::Connection> links_;
    std::function<bool(const ArcItem&)> prefer_;
    int preferPerStage_ = 0;
    int preferLeft_ = 0;
    std::vector<float> turnRate_;
    std::vector<float> lastAngle_;
    double lastTime_ = -1.0;
    PlayerOptions player_;
    LevelRandom random_{1};
    double fireAt_ = -1.0;
    double planAt_ = 0.0;
    double playOnAt_ = 0.0;
    bool inFlight_ = false;
    double nextPress_ = 0.0;
};
