/*
 * Finds scoring rows by id and, after parsing, limits each row's score in place.
 */
#include "data/ScoreConfig.h"

#include "data/TableLimits.h"
#include "data/TableLookup.h"
#include "engine/core/Format.h"

const ScoreValue* ScoreConfig::GetValueById(int id) const
{
    return TableLookup::First(dataMaps, [&](const ScoreValue& row) { return row.id == id; });
}

void ScoreConfig::OnParseAfter()
{
    for (ScoreValue& row : dataMaps)
    {
        // The lower bound is negative, so a score below zero survives down to -kMaxScore.
        row.score = TableLimits::Clamp(row.score, -TableLimits::kMaxScore, TableLimits::kMaxScore, kName,
                                       engine::Format("score of row {0}", row.id));
    }
}
