/*
 * Describes a row of the achievement table and the archive that holds the rows in dataMaps, with
 * lookups by id, position, or type and target.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/BaseArchive.h"

// One achievement: titles and descriptions per language, its event kind, target and gold reward.
struct AchievementValue
{
    // The key of the saved state is built from this text, so changing an id cuts the row off from
    // its stored state.
    std::string id;
    std::string name_ch;
    std::string desc_ch;
    std::string name_en;
    std::string desc_en;
    std::string icon;
    int type = 0;
    // The row completes once the progress of its type is at least this number.
    int param = 0;
    int reward = 0;

    // Self is a template parameter so that one column list can serve both a row being filled and a
    // const row being read.
    template <typename Self, typename Visit> static void Columns(Self& row, Visit& visit)
    {
        visit("id", row.id);
        visit("name_ch", row.name_ch);
        visit("desc_ch", row.desc_ch);
        visit("name_en", row.name_en);
        visit("desc_en", row.desc_en);
        visit("icon", row.icon);
        visit("type", row.type);
        visit("param", row.param);
        visit("reward", row.reward);
    }
};

class AchievementConfig : public Config::BaseArchive<AchievementConfig>
{
public:
    static constexpr const char* kName = "AchievementConfig";

    std::vector<AchievementValue> dataMaps;

    const std::vector<AchievementValue>& GetAllValue() const { return dataMaps; }
    const AchievementValue* GetValueById(const std::string& id) const;
    // None past either end of the list.
    const AchievementValue* GetValueByIdx(int idx) const;
    const AchievementValue* GetValueByType_Param(int type, int param) const;
};
