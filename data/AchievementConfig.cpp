/*
 * Answers lookups in the achievement table by handing dataMaps and a key to TableLookup; the key
 * is the text id, the position, or type and target together.
 */
#include "data/AchievementConfig.h"

#include "data/TableLookup.h"

const AchievementValue* AchievementConfig::GetValueById(const std::string& id) const
{
    return TableLookup::First(dataMaps, [&](const AchievementValue& row) { return row.id == id; });
}

const AchievementValue* AchievementConfig::GetValueByIdx(int idx) const
{
    return TableLookup::At(dataMaps, idx);
}

const AchievementValue* AchievementConfig::GetValueByType_Param(int type, int param) const
{
    return TableLookup::First(dataMaps, [&](const AchievementValue& row) { return row.type == type && row.param == param; });
}
