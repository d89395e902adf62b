#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/BaseArchive.h"

// A group of big levels; the table's row order is the play order.
class ConstellationValue
{
public:
    int id = 0;
    std::string name_CN;
    std::string name_EN;
    std::string icon;
    std::string effect;
    std::string model;
    std::string levelID;
    int unlockNum = 0;
    std::string specialLv;

    template <typename Self, typename Visit> static void Columns(Self& row, Visit& visit)
    {
        visit("id", row.id);
        visit("name_CN", row.name_CN);
        visit("name_EN", row.name_EN);
        visit("icon", row.icon);
        visit("effect", row.effect);
        visit("model", row.model);
        visit("levelID", row.levelID);
        visit("unlockNum", row.unlockNum);
        visit("specialLv", row.specialLv);
    }

    // The big-level ids in play order and the bonus big-level ids, parsed on first read and kept.
    const std::vector<int>& LevelIDs() const;
    const std::vector<int>& SpecialIDs() const;

private:
    mutable std::optional<std::vector<int>> _levelIDs;
    mutable std::optional<std::vector<int>> _specialLv;
};

class ConstellationConfig : public Config::BaseArchive<ConstellationConfig>
{
public:
    static constexpr const char* kName = "ConstellationConfig";

    std::vector<ConstellationValue> dataMaps;

    const ConstellationValue* GetValueById(int id) const;
    int GetIdxeById(int id) const;
    const ConstellationValue* GetValueByIdx(int idx) const;
    const std::vector<ConstellationValue>& GetAllValue() const { return dataMaps; }
    int GetCount() const { return static_cast<int>(dataMaps.size()); }
};
