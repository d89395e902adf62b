/*
 * Finds constellations by id or by row position and turns their comma-separated level lists into
 * integers on demand. Each row keeps its parsed lists, so later reads return the same vector
 * without parsing.
 */
#include "data/ConstellationConfig.h"

#include "data/TableLookup.h"
#include "data/TableText.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace
{
// The optional tells "not parsed yet" from "parsed and empty", so an empty list is not parsed
// again and bad items are logged once per cached list. Text changed after the first read is not
// picked up.
const std::vector<int>& ParsedIds(std::optional<std::vector<int>>& cache, const std::string& text, int rowId,
                                  const char* column)
{
    if (!cache)
    {
        int bad = 0;
        cache = TableText::ToIntList(text, ',', &bad);
        if (bad > 0)
        {
            engine::Log::Error(engine::Format("Constellation {0}: {1} item(s) of {2} \"{3}\" are not numbers and are skipped",
                                              rowId, bad, column, text));
        }
    }
    return *cache;
}
} // namespace

const std::vector<int>& ConstellationValue::LevelIDs() const
{
    return ParsedIds(_levelIDs, levelID, id, "levelID");
}

const std::vector<int>& ConstellationValue::SpecialIDs() const
{
    return ParsedIds(_specialLv, specialLv, id, "specialLv");
}

const ConstellationValue* ConstellationConfig::GetValueById(int id) const
{
    return TableLookup::First(dataMaps, [&](const ConstellationValue& row) { return row.id == id; });
}

// Gives the row's position, which is also its place in the play order.
int ConstellationConfig::GetIdxeById(int id) const
{
    return TableLookup::IndexOf(dataMaps, [&](const ConstellationValue& row) { return row.id == id; });
}

const ConstellationValue* ConstellationConfig::GetValueByIdx(int idx) const
{
    return TableLookup::At(dataMaps, idx);
}
