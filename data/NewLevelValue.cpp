/*
 * Turns one big-level row into playable data. The text columns are split into veer and expand
 * lists, those feed the stage list, and the stages are looked up in the small-level table to give
 * a maximum score and three star thresholds. The stage list is kept once built and the score once
 * it is above 0. GetAllScore has to run before the thresholds are read, because it overwrites the
 * values that came from the table.
 */
#include "data/NewLevelValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/ConfigControl.h"
#include "data/ConstData.h"
#include "data/TableLimits.h"
#include "data/TableText.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace
{
// base x percent / 100 in single precision, truncated toward zero.
int Threshold(float base, float percent)
{
    float value = base * percent / 100.0f;
    if (!std::isfinite(value))
    {
        return 0;
    }
    // 2147483520 is the largest float below 2^31; converting a larger one to int would be
    // undefined.
    value = std::clamp(value, static_cast<float>(std::numeric_limits<int>::min()), 2147483520.0f);
    return static_cast<int>(value);
}
} // namespace

int NewLevelValue::SmallLevel(int k) const
{
    switch (k)
    {
    case 1: return small_level_1;
    case 2: return small_level_2;
    case 3: return small_level_3;
    case 4: return small_level_4;
    default: return 0;
    }
}

void NewLevelValue::VeerLevel()
{
    allveer.clear();
    if (veer.empty() || veer == "0")
    {
        return;
    }
    for (const std::string& piece : TableText::Split(veer, ','))
    {
        // Unreadable pieces and numbers below 1 are dropped, so "2,x,0,3" gives 2 and 3.
        if (auto stage = TableText::ParseInt(piece); stage && *stage > 0)
        {
            allveer.push_back(*stage);
        }
    }
}

void NewLevelValue::ExpandLevel()
{
    allexpand.clear();
    if (expand.empty() || expand == "0")
    {
        return;
    }
    for (const std::string& piece : TableText::Split(expand, ','))
    {
        if (piece.empty() || piece == "0")
        {
            continue;
        }
        std::vector<std::string> parts = TableText::Split(piece, ':');
        if (parts.size() < 2)
        {
            engine::Log::Error(engine::Format("大关卡{0}的扩张信息错误", id));
            continue;
        }
        auto stage = TableText::ParseInt(parts[0]);
        if (!stage || *stage <= 0)
        {
            continue;
        }
        // emplace leaves an existing key alone: "2:a,2:b" keeps a for stage 2.
        if (!allexpand.emplace(*stage, parts[1]).second)
        {
            engine::Log::Error(engine::Format("Big level {0} names stage {1} twice in its expand entries; the first is kept",
                                              id, *stage));
        }
    }
}

const std::vector<LevelData>& NewLevelValue::AllLevel()
{
    if (_alllevel)
    {
        return *_alllevel;
    }
    VeerLevel();
    ExpandLevel();
    _alllevel.emplace();
    // The first column at 0 or below ends the list: 11, 12, 0, 14 gives two stages and 14 is not
    // reached.
    for (int k = 1; k <= kMaxStages && SmallLevel(k) > 0; ++k)
    {
        _alllevel->emplace_back(k, SmallLevel(k), allveer, allexpand, CenterType());
    }
    if (_alllevel->empty())
    {
        engine::Log::Error(engine::Format("Big level {0} has no stage", id));
    }
    return *_alllevel;
}

int NewLevelValue::GetAllScore()
{
    if (score > 0)
    {
        return score;
    }
    ConfigControl& config = ConfigControl::instance();
    const ScoreValue* stageRow = config.ScoreConf().GetValueById(0);
    if (stageRow == nullptr)
    {
        engine::Log::Error("ScoreConfig has no row 0; a stage's centre scores 0");
    }
    int stageScore = stageRow != nullptr ? stageRow->score : 0;
    int arcs = 0;
    for (const LevelData& stage : AllLevel())
    {
        // A stage missing from the small-level table adds neither score nor arcs.
        if (const CircleData* row = config.SmallLevelConf().GetValueById(stage.LevelID))
        {
            score = TableLimits::SaturatingAdd(score, static_cast<long long>(row->GetAllScore()) + stageScore);
            arcs = TableLimits::SaturatingAdd(arcs, row->GetCanHitNum());
        }
    }
    // Widened before the multiplication so that a large arc count cannot overflow int. The bonus
    // enters only the threshold base; the returned score leaves it out.
    const long long bonus = static_cast<long long>(ConstData::SCORE_GOOD()) +
                            static_cast<long long>(ConstData::SCORE_PREFECT()) * (arcs - 4) + ConstData::SCORE_COOL();
    float base = static_cast<float>(TableLimits::SaturatingAdd(score, bonus));
    three_star_score = Threshold(base, ConstData::STARSCORE_3());
    two_star_score = Threshold(base, ConstData::STARSCORE_2());
    one_star_score = Threshold(base, ConstData::STARSCORE_1());
    // These replace the computed thresholds, so the ConstData percentages have no effect on big
    // levels 1 and 2.
    if (id == 1)
    {
        one_star_score = 100;
        two_star_score = 150;
        three_star_score = 190;
    }
    else if (id == 2)
    {
        one_star_score = 100;
        two_star_score = 200;
        three_star_score = 300;
    }
    return score;
}

bool NewLevelValue::IsFinallyLevel(int smallLevelId)
{
    const std::vector<LevelData>& stages = AllLevel();
    return !stages.empty() && stages.back().LevelID == smallLevelId;
}
