/*
 * Describes a ball-skin group of the shop and the archive that keeps the groups in dataMaps, where
 * they can be reached by id or by position.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/BaseArchive.h"

// A ball-skin group of the skin shop; a negative price means its skins cannot be bought with gold.
struct BulletShopValue
{
    int id = 0;
    int price = 0;
    std::string name_cn;
    std::string name_en;

    // Ties each column name to its field; a new field that is not listed here is not passed to the
    // visitor.
    template <typename Self, typename Visit> static void Columns(Self& row, Visit& visit)
    {
        visit("id", row.id);
        visit("price", row.price);
        visit("name_cn", row.name_cn);
        visit("name_en", row.name_en);
    }
};

class BulletShopConfig : public Config::BaseArchive<BulletShopConfig>
{
public:
    static constexpr const char* kName = "BulletShopConfig";

    std::vector<BulletShopValue> dataMaps;

    const BulletShopValue* GetValueById(int id) const;
    const BulletShopValue* GetValueByIdx(int idx) const;
    const std::vector<BulletShopValue>& GetAllValue() const { return dataMaps; }
    int GetCount() const { return static_cast<int>(dataMaps.size()); }
    // Depends on row order, so a position should not outlive a change to dataMaps.
    int GetIdxById(int id) const;
};
