/*
 * Keeps the score of an attempt and, on the win view, turns the leftover balls into points. Breaks
 * and hit streaks arrive as events while the object is enabled and go through curscore(int), which
 * redraws the texts, the slider and the star effect from the current big level's row.
 * BulletToScore prepares the win view and starts the ShowBulletToScore routine. That routine fixes
 * the end score first, sends out up to kPoolSize icons whose landings call Land, and then sets the
 * end score outright. ClearData belongs at the start of each attempt, because it stops the routine
 * and renews the cached row.
 */
#include "screens/GameScore.h"

#include "data/ConfigControl.h"
#include "data/ConstData.h"
#include "data/NewLevelValue.h"
#include "data/PlayerData.h"
#include "data/TableLimits.h"
#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "framework/PathE.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"
#include "gameplay/ArcItem.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/CenterItem.h"
#include "gameplay/NewCircleControl.h"
#include "platform/AdTypes.h"
#include "platform/GameADManager.h"
#include "screens/GameMaxScore.h"
#include "screens/InterfacePoint.h"
#include "screens/NewGamePanel.h"
#include "screens/StarItem.h"

#include <algorithm>
#include <optional>

void GameScore::OnStart()
{
    engine::SceneObject* icon = ritem.Get();
    if (icon == nullptr)
    {
        return;
    }
    // bullet_items is a registered field and may already hold entries, so the pool is topped up to
    // kPoolSize rather than extended by that many.
    while (static_cast<int>(bullet_items.size()) < kPoolSize)
    {
        engine::SceneObject* clone = CommonFunc::CreateObject(&GetTransform(), icon);
        if (clone == nullptr)
        {
            break;
        }
        clone->SetActive(false);
        bullet_items.push_back(clone->Ref());
    }
}

void GameScore::OnEnable()
{
    // Every enable adds these three connections and OnDisable empties the list, so a break is not
    // scored twice after the object is switched off and on.
    subscriptions_.push_back(
        ArcItem::eventBreakGlass.Connect([this](int circleidx, int num) { OnBreakGlass(circleidx, num); }));
    subscriptions_.push_back(CenterItem::eventBreakCenter.Connect([this](int circleidx, int num)
                                                                  { OnBreakGlass(circleidx, num); }));
    subscriptions_.push_back(NewCircleControl::eventContinueHit.Connect(
        [this](HitType hittype) { NewCircleControl_eventContinueHit(hittype); }));
}

void GameScore::OnDisable()
{
    subscriptions_.clear();
    // The routine stops with the object; its flights in the air go with it.
    for (engine::Tween& flight : flights_)
    {
        flight.Kill();
    }
    flights_.clear();
}

void GameScore::curscore(int value)
{
    // Score changes come through here, so the display cannot lag behind _curscore.
    _curscore = value;
    UpdateScore();
}

void GameScore::ClearData()
{
    // A count-up still running would take balls from the new attempt's stock and, at its end, set
    // the old level's score and empty the stock.
    StopCountUp();
    // The flag and the row are renewed before curscore(0), because that call redraws the slider
    // and would otherwise measure against the previous level's thresholds.
    missingRowLogged_ = false;
    curlevelval = ConfigControl::instance().NewLevelConf().GetValueById(NewGamePanel::CurBigLevel);
    curscore(0);
    for (const engine::ObjectRef& eff : eff_star)
    {
        // UpdateScore changes the effects only when the star count exceeds lastStarNum, so the old
        // attempt's effect has to be hidden here.
        if (engine::SceneObject* object = eff.Get())
        {
            object->SetActive(false);
        }
    }
}

int GameScore::BulletScore() const
{
    // The product is formed in long long: 30000 balls at 100000 points would be 3000000000, more
    // than a 32-bit int holds.
    return TableLimits::SaturatingAdd(0, static_cast<long long>(C3PlayerControl::instance().GetBallNum()) *
                                             ConstData::SCORE_BULLET());
}

void GameScore::OnBreakGlass(int circleidx, int num)
{
    const ScoreValue* row = ConfigControl::instance().ScoreConf().GetValueById(circleidx);
    if (row == nullptr)
    {
        engine::Log::Error(engine::Format("GameScore: ScoreConfig has no row {0}; the break scores 0", circleidx));
        return;
    }
    // circleidx picks the row and num multiplies its score: 3 pieces on a row worth 50 add 150.
    curscore(TableLimits::SaturatingAdd(_curscore, static_cast<long long>(num) * row->score));
}

void GameScore::NewCircleControl_eventContinueHit(HitType hittype)
{
    curscore(TableLimits::SaturatingAdd(_curscore, CommonFunc::GetHitScoreByHitType(hittype)));
}

float GameScore::SliderValue(int score, int one, int two, int three, float oneShare, float twoShare)
{
    // With thresholds 1000, 3000 and 6000 and shares 0.4 and 0.3, a score of 4500 gives 0.4 + 0.3
    // + 0.3 * 1500 / 3000 = 0.85. Anything above the third threshold keeps the initial 1, and a
    // negative score is clamped to 0.
    const auto part = [](int into, int width) {
        return width > 0 ? static_cast<float>(into) / static_cast<float>(width) : 1.0f;
    };
    float x = 1.0f;
    if (score <= one)
    {
        x = oneShare * part(score, one);
    }
    else if (score <= two)
    {
        x = oneShare + twoShare * part(score - one, two - one);
    }
    else if (score <= three)
    {
        x = oneShare + twoShare + twoShare * part(score - two, three - two);
    }
    return std::clamp(x, 0.0f, 1.0f);
}

NewLevelValue* GameScore::LevelRow()
{
    // The row is cached until ClearData replaces it. While it is missing the lookup is repeated on
    // each call, but the error is logged once per attempt.
    if (curlevelval == nullptr)
    {
        curlevelval = ConfigControl::instance().NewLevelConf().GetValueById(NewGamePanel::CurBigLevel);
    }
    if (curlevelval == nullptr && !missingRowLogged_)
    {
        missingRowLogged_ = true;
        engine::Log::Error(engine::Format("GameScore: big level {0} has no row; the star slider stays empty",
                                          NewGamePanel::CurBigLevel));
    }
    return curlevelval;
}

void GameScore::UpdateScore()
{
    // The texts are set before the row is looked up, so the numbers still show for a level without
    // a row.
    SetTexts(text_score, std::to_string(_curscore));
    int best = 0;
    if (std::optional<PlayerLevelValue> record = PlayerData::instance().GetLevelState())
    {
        best = record->maxscore;
    }
    SetTexts(text_maxscore, best <= 0 ? std::string("0") : engine::Format("{0}", best));

    NewLevelValue* row = LevelRow();
    if (row == nullptr)
    {
        return;
    }
    row->GetAllScore();
    int stars = CommonFunc::GetStarNum(true, _curscore, row);
    // A score exactly on the first threshold still counts as no star for the effect, although the
    // slider already stands at val_onestar.
    if (_curscore <= row->one_star_score)
    {
        stars = 0;
    }
    const float x = SliderValue(_curscore, row->one_star_score, row->two_star_score, row->three_star_score,
                                val_onestar, val_twostar);
    if (stars > lastStarNum)
    {
        ShowStarEffect(stars);
    }
    if (engine::Slider* slider = slider_score.Get())
    {
        slider->SetValue(x);
    }
}

void GameScore::ShowStarEffect(int stars)
{
    for (int i = 0; i < static_cast<int>(eff_star.size()); ++i)
    {
        if (engine::SceneObject* object = eff_star[i].Get())
        {
            // Two stars switch on index 1 and switch off all the others.
            object->SetActive(stars == i + 1);
        }
    }
}

void GameScore::BulletToScore(int oldMaxScore)
{
    // A count-up already under way must end first, or two routines would draw on the same balls
    // and icons.
    StopCountUp();
    if (StarItem* stars = starItem.Get())
    {
        stars->SetValue(0, 0.0f);
    }
    RestBtnSize();
    if (GameMaxScore* line = g_maxScore.Get())
    {
        line->GetObject()->SetActive(oldMaxScore > 0);
        line->SetValue(oldMaxScore);
    }
    // StopCountUp and IsCounting find the routine by this string, so the name has to stay the same
    // in all of them.
    StartRoutine(ShowBulletToScore(), "ShowBulletToScore");
}

void GameScore::NewSkinPanel_eventNewSkinPanelClose()
{
    StartRoutine(ShowBulletToScore(), "ShowBulletToScore");
}

void GameScore::RestBtnSize()
{
    for (const engine::ObjectRef& btn : btns)
    {
        if (engine::SceneObject* object = btn.Get())
        {
            // The buttons stay at scale 0 until OpenBtn runs; a count-up stopped early leaves them
            // there.
            object->GetTransform().SetLocalScale(glm::vec3(0.0f));
        }
    }
}

void GameScore::OpenBtn()
{
    for (const engine::ObjectRef& btn : btns)
    {
        if (engine::SceneObject* object = btn.Get())
        {
            // The resting scale is 1.2, not 1.
            engine::Tween::ScaleLocal(object, glm::vec3(1.2f), 0.2f).SetEase(engine::Ease::OutBack);
        }
    }
}

engine::Routine GameScore::ShowBulletToScore()
{
    // Objects are looked up again after every wait: the screen may change under a running count-up.
    NewLevelValue* row = ConfigControl::instance().NewLevelConf().GetValueById(NewGamePanel::CurBigLevel);
    // Taken before any ball is added, so that endStars - oldStars later gives the stars gained by
    // the balls.
    const int oldStars = CommonFunc::GetStarNum(true, _curscore, row);
    if (StarItem* stars = starItem.Get())
    {
        stars->SetValue(oldStars, time_star);
    }
    // time_star covers three stars, so two stars at the default 2 seconds wait 2 * 2 / 3, about
    // 1.33 seconds.
    co_await engine::WaitSeconds{static_cast<float>(oldStars) * time_star / 3.0f};

    // Must be worked out before the loop, which takes balls from the stock and raises _curscore
    // with each landing; afterwards the sum would come out wrong.
    const int endScore = TableLimits::SaturatingAdd(_curscore, BulletScore());
    const int balls = C3PlayerControl::instance().GetBallNum();
    if (engine::Animator* fly = ani_buttleFly.Get())
    {
        fly->GetObject()->SetActive(balls > 0);
    }
    co_await engine::WaitSeconds{time_waitChange};

    const int count = std::min(balls, kPoolSize);
    if (count >= 1)
    {
        engine::Animator* fly = ani_buttleFly.Get();
        if (fly != nullptr)
        {
            fly->Play(kFlyState);
        }
        // Whole balls per icon: 7 balls use 7 icons with 1 each, 23 balls use 10 icons with 2 each
        // to begin with.
        const int once = balls / count;
        const glm::vec3 start = fly != nullptr ? LocalPoint(*fly->GetObject()) : glm::vec3(0.0f);
        // Without a target the path ends where it began; without the animator it starts at this
        // object's own origin.
        const glm::vec3 end = text_targetScore ? LocalPoint(*text_targetScore.Get()) : start;
        int unsent = balls;
        for (int i = 0; i < count; ++i)
        {
            engine::SceneObject* icon = PoolIcon(i);
            if (icon == nullptr)
            {
                break;
            }
            // Placed before it is shown, so a reused icon does not flash at its last landing
            // point.
            icon->GetTransform().SetLocalPosition(start);
            icon->SetActive(true);
            const glm::vec3 middle = start + glm::vec3(engine::Random::Range(offset_minX, offset_maxX),
                                                       engine::Random::Range(offset_minY, offset_maxY), 0.0f);
            // For 23 balls the first eight icons carry 2 and the last two carry 1, which makes 18.
            // The score of the other five comes in with endScore.
            const int carried = unsent > i ? once : 1;
            unsent -= carried;
            C3PlayerControl::instance().UpdateBulletNum(-carried);
            // The path bends through a random point near the start. The callback keeps a reference
            // instead of the pointer, since the icon may be gone by the time it lands.
            flights_.push_back(
                engine::Tween::Path(icon, {middle, end}, time_fly, engine::PathType::CatmullRom, true, 10)
                    .SetEase(engine::Ease::InOutSine)
                    .OnComplete([this, ref = icon->Ref(), carried] { Land(ref, carried); }));
            co_await engine::WaitSeconds{flyInterval};
        }
        // The last icon has already had flyInterval, so by default it gets 0.1 + 0.5 seconds for a
        // 0.5 second path. A landing after this point would add its points on top of the end
        // score.
        co_await engine::WaitSeconds{time_fly};
    }

    // The flights are a show: the total is the end score whatever they carried.
    flights_.clear();
    curscore(endScore);
    // Removes the balls no icon carried, so they cannot be counted a second time.
    C3PlayerControl::instance().ClearBallNum();
    const int endStars = CommonFunc::GetStarNum(true, _curscore, row);
    if (StarItem* stars = starItem.Get())
    {
        stars->AddShowStar(oldStars, endStars, time_star);
    }
    SoundManager::instance().PlayEffectOneShot(PathE::toSoundPath("win"), SoundLayer::SoundOnce, false);
    OpenBtn();
    if (GameMaxScore* line = g_maxScore.Get())
    {
        int best = 0;
        if (std::optional<PlayerLevelValue> record = PlayerData::instance().GetLevelState())
        {
            best = record->maxscore;
        }
        // Shown even if BulletToScore hid it for lack of an earlier best, now with the best stored
        // at this moment.
        line->GetObject()->SetActive(true);
        line->SetValue(best);
    }
    // Only the gained stars count here: one more star waits 2 / 3 + 0.5, about 1.17 seconds by
    // default.
    co_await engine::WaitSeconds{static_cast<float>(endStars - oldStars) * time_star / 3.0f + 0.5f};

    // Asked after the last wait, so the state at that moment decides, not the one when the
    // count-up began.
    if (!NewCircleControl::IsGamePlay() && NewGamePanel::NeedAd())
    {
        GameADManager::instance().ShowInterstitialVideoAd(InterstitialVideoAdType::end);
    }
}

void GameScore::Land(engine::ObjectRef icon, int carried)
{
    if (engine::SceneObject* object = icon.Get())
    {
        object->SetActive(false);
    }
    // The points are added even if the icon no longer exists.
    curscore(_curscore + ConstData::SCORE_BULLET() * carried);
    engine::SceneObject* target = text_targetScore.Get();
    // A hop ends at the position read when it starts. Starting another in mid-air would take the
    // raised position as the resting place and let the text drift.
    if (target != nullptr && !_goldJumpTweener.IsActive())
    {
        _goldJumpTweener = engine::Tween::Jump(target, target->GetTransform().LocalPosition(), 5.0f, 1, 0.1f, true);
    }
}

engine::SceneObject* GameScore::PoolIcon(int index)
{
    // Grows the pool when OnStart could not fill it. A null result ends the launching loop, and
    // the end score still covers the balls not sent.
    while (static_cast<int>(bullet_items.size()) <= index)
    {
        engine::SceneObject* clone = CommonFunc::CreateObject(&GetTransform(), ritem.Get());
        if (clone == nullptr)
        {
            return nullptr;
        }
        bullet_items.push_back(clone->Ref());
    }
    return bullet_items[index].Get();
}

glm::vec3 GameScore::LocalPoint(const engine::SceneObject& object) const
{
    // The icons are created under this object, so start and end points must be in its local space.
    // Without a RectTransform the world position is converted directly and z is flattened to 0.
    if (const engine::RectTransform* rect = GetComponent<engine::RectTransform>())
    {
        return InterfacePoint::LocalPointOf(object.GetTransform(), *rect);
    }
    const glm::vec3 local = GetTransform().InverseTransformPoint(object.GetTransform().Position());
    return {local.x, local.y, 0.0f};
}

void GameScore::StopCountUp()
{
    // Unlike OnDisable, this also hides the icons: a killed flight does not reach Land, which
    // would have switched its icon off, so it would hang where it stopped.
    StopRoutine("ShowBulletToScore");
    for (engine::Tween& flight : flights_)
    {
        flight.Kill();
    }
    flights_.clear();
    for (const engine::ObjectRef& icon : bullet_items)
    {
        if (engine::SceneObject* object = icon.Get())
        {
            object->SetActive(false);
        }
    }
}

void GameScore::SetTexts(const std::vector<engine::Handle<engine::Text>>& texts, const std::string& value)
{
    for (const auto& text : texts)
    {
        if (engine::Text* t = text.Get())
        {
            t->SetText(value);
        }
    }
}

void RegisterGameScore()
{
    engine::TypeRegistry::Register<GameScore>("GameScore")
        .Field("text_score", &GameScore::text_score)
        .Field("text_maxscore", &GameScore::text_maxscore)
        .Field("slider_score", &GameScore::slider_score)
        .Field("eff_star", &GameScore::eff_star)
        .Field("val_onestar", &GameScore::val_onestar)
        .Field("val_twostar", &GameScore::val_twostar)
        .Field("lastStarNum", &GameScore::lastStarNum)
        .Field("starItem", &GameScore::starItem)
        .Field("g_maxScore", &GameScore::g_maxScore)
        .Field("time_waitChange", &GameScore::time_waitChange)
        .Field("time_star", &GameScore::time_star)
        .Field("ani_buttleFly", &GameScore::ani_buttleFly)
        .Field("text_targetScore", &GameScore::text_targetScore)
        .Field("btns", &GameScore::btns)
        .Field("bullet_items", &GameScore::bullet_items)
        .Field("ritem", &GameScore::ritem)
        .Field("offset_minX", &GameScore::offset_minX)
        .Field("offset_maxX", &GameScore::offset_maxX)
        .Field("offset_minY", &GameScore::offset_minY)
        .Field("offset_maxY", &GameScore::offset_maxY)
        .Field("time_fly", &GameScore::time_fly)
        .Field("flyInterval", &GameScore::flyInterval)
        .Method("ClearData", &GameScore::ClearData)
        .Method("UpdateScore", &GameScore::UpdateScore)
        .Method("RestBtnSize", &GameScore::RestBtnSize)
        .Method("OpenBtn", &GameScore::OpenBtn);
}
