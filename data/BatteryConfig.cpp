/*
 * Looks up launcher skins by id and parses their buff and unlock texts into lists on first
 * request, keeping the result in the row.
 */
#include "data/BatteryConfig.h"

#include "data/TableLookup.h"
#include "data/TableText.h"

const std::vector<BatteryBuffValue>& BatterySkinValue::GetSkinBuff() const
{
    // An empty optional means not parsed yet, so a text without pairs is still parsed only once.
    // By the row's format, "1:20,3:2" gives SkillSpeed 20 and ButtetNum 2. Changes to the text
    // after that are not picked up.
    if (!buffvalue)
    {
        buffvalue.emplace();
        for (auto [buff, value] : TableText::ToIntPairs(type))
        {
            buffvalue->push_back({static_cast<BatteryBuff>(buff), value});
        }
    }
    return *buffvalue;
}

const std::vector<UnlockWay>& BatterySkinValue::GetUnlockWay() const
{
    if (!unlockway)
    {
        unlockway.emplace();
        for (auto [way, cost] : TableText::ToIntPairs(unlock))
        {
            unlockway->push_back({static_cast<UnlockType>(way), cost});
        }
    }
    return *unlockway;
}

const UnlockWay* BatterySkinValue::GetUnlockWayByType(int unlockType) const
{
    return TableLookup::First(GetUnlockWay(),
                              [&](const UnlockWay& way) { return static_cast<int>(way.unlocktype) == unlockType; });
}

const BatterySkinValue* BatteryConfig::GetValueById(int id) const
{
    return TableLookup::First(dataMaps, [&](const BatterySkinValue& row) { return row.id == id; });
}
