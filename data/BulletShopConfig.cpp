/*
 * Finds ball-skin groups by id or by position, and gives the position for an id, through
 * TableLookup over dataMaps.
 */
#include "data/BulletShopConfig.h"

#include "data/TableLookup.h"

const BulletShopValue* BulletShopConfig::GetValueById(int id) const
{
    return TableLookup::First(dataMaps, [&](const BulletShopValue& row) { return row.id == id; });
}

const BulletShopValue* BulletShopConfig::GetValueByIdx(int idx) const
{
    return TableLookup::At(dataMaps, idx);
}

int BulletShopConfig::GetIdxById(int id) const
{
    // Gives a position in dataMaps, the same numbering that GetValueByIdx takes.
    return TableLookup::IndexOf(dataMaps, [&](const BulletShopValue& row) { return row.id == id; });
}
