/*
 * Finds a sign-in day by id and parses its reward text into items on first use, keeping the result
 * in the row.
 */
#include "data/DailyRewardConfig.h"

#include "data/TableLookup.h"
#include "data/TableText.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

const std::vector<ItemValue>& DailyRewardValue::allItem() const
{
    if (!_items)
    {
        // Set before parsing, so a day without readable items still counts as parsed and its error
        // is logged once. The type number is stored without a check against the known reward
        // types.
        _items.emplace();
        int bad = 0;
        for (auto [type, value] : TableText::ToIntPairs(Items, &bad))
        {
            _items->push_back({type, value});
        }
        if (bad > 0)
        {
            engine::Log::Error(engine::Format("Sign-in day {0}: {1} item(s) of \"{2}\" are not type:value and are skipped", ID, bad, Items));
        }
    }
    return *_items;
}

const DailyRewardValue* DailyRewardConfig::GetValueById(int id) const
{
    return TableLookup::First(dataMaps, [&](const DailyRewardValue& row) { return row.ID == id; });
}
