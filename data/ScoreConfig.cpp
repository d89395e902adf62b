#include "data/ScoreConfig.h"

#include "data/TableLookup.h"

const ScoreValue* ScoreConfig::GetValueById(int id) const
{
    return TableLookup::First(dataMaps, [&](const ScoreValue& row) { return row.id == id; });
}
