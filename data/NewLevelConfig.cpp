/*
 * Serves the big-level rows as writable pointers by id or by position, after parsing has brought
 * each row's ball stock into range.
 */
#include "data/NewLevelConfig.h"

#include "data/TableLimits.h"
#include "data/TableLookup.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

NewLevelValue* NewLevelConfig::GetValueById(int id)
{
    return TableLookup::First(dataMaps, [&](const NewLevelValue& row) { return row.id == id; });
}

NewLevelValue* NewLevelConfig::GetLevelByIdx(int idx)
{
    // Dropping const is legal because dataMaps itself is not const, and callers need it since
    // GetAllScore stores its results in the row.
    return const_cast<NewLevelValue*>(TableLookup::At(dataMaps, idx));
}

void NewLevelConfig::OnParseAfter()
{
    for (NewLevelValue& row : dataMaps)
    {
        row.bullet = TableLimits::Clamp(row.bullet, 0, TableLimits::kMaxBalls, kName,
                                        engine::Format("bullet of row {0}", row.id));
    }
}

void NewLevelConfig::DebugAllScore()
{
    for (NewLevelValue& row : dataMaps)
    {
        engine::Log::Info("关卡id = " + std::to_string(row.id) + "   ==== allscore = " + std::to_string(row.GetAllScore()));
    }
}
