/*
 * Holds the ball skin table in memory and pairs each column name with the row field that stores
 * it. Lookups by id point into dataMaps, so such a pointer lasts only while that vector is left
 * unchanged.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/BaseArchive.h"

// One ball skin: its effect templates, group, icon, effect price and unlocking achievement.
struct BulletSkinValue
{
    int id = 0;
    std::string res;
    std::string resboom;
    int type = 0;
    std::string icon;
    int effect_price = 0;
    std::string achievement_id;
    std::string Desc_CN;
    std::string Desc_EN;

    // Self is deduced, so one column list serves both const and writable rows. The quoted names
    // are the column keys, and a new field needs its own visit here.
    template <typename Self, typename Visit> static void Columns(Self& row, Visit& visit)
    {
        visit("id", row.id);
        visit("res", row.res);
        visit("resboom", row.resboom);
        visit("type", row.type);
        visit("icon", row.icon);
        visit("effect_price", row.effect_price);
        visit("achievement_id", row.achievement_id);
        visit("Desc_CN", row.Desc_CN);
        visit("Desc_EN", row.Desc_EN);
    }
};

class BulletSkinConfig : public Config::BaseArchive<BulletSkinConfig>
{
public:
    static constexpr const char* kName = "BulletSkinConfig";

    std::vector<BulletSkinValue> dataMaps;

    const BulletSkinValue* GetValueById(int id) const;
    const std::vector<BulletSkinValue>& GetAllValue() const { return dataMaps; }
    // The skins of a group, in table order.
    std::vector<BulletSkinValue> GetValueByType(int group) const;
};
