/*
 * Searches the loaded skin rows: by id it gives a pointer into dataMaps, by group it gives copies,
 * with an empty vector when no row has that type.
 */
#include "data/BulletSkinConfig.h"

#include "data/TableLookup.h"

const BulletSkinValue* BulletSkinConfig::GetValueById(int id) const
{
    return TableLookup::First(dataMaps, [&](const BulletSkinValue& row) { return row.id == id; });
}

std::vector<BulletSkinValue> BulletSkinConfig::GetValueByType(int group) const
{
    std::vector<BulletSkinValue> rows;
    for (const BulletSkinValue& row : dataMaps)
    {
        if (row.type == group)
        {
            rows.push_back(row);
        }
    }
    return rows;
}
