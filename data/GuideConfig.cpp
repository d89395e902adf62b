/*
 * Finds a tutorial step by its own id, not its preid.
 */
#include "data/GuideConfig.h"

#include "data/TableLookup.h"

const GuideValue* GuideConfig::GetValueById(int id) const
{
    return TableLookup::First(dataMaps, [&](const GuideValue& row) { return row.id == id; });
}
