#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/BaseArchive.h"

// One reward item of a sign-in day: type 0 gold (value = amount), type 1 a ball skin (value = skin id).
struct ItemValue
{
    int type = 0;
    int value = 0;
};

// One day of the sign-in calendar; rows are days 1, 2, 3 ... in table order.
class DailyRewardValue
{
public:
    int ID = 0;
    std::string Items;
    std::string Icon;
    std::string DailyName;
    std::string Des;

    template <typename Self, typename Visit> static void Columns(Self& row, Visit& visit)
    {
        visit("ID", row.ID);
        visit("Items", row.Items);
        visit("Icon", row.Icon);
        visit("DailyName", row.DailyName);
        visit("Des", row.Des);
    }

    // Items parsed on first read and kept; a piece that is not "type:value" is skipped with an error line.
    const std::vector<ItemValue>& allItem() const;

private:
    mutable std::optional<std::vector<ItemValue>> _items;
};

class DailyRewardConfig : public Config::BaseArchive<DailyRewardConfig>
{
public:
    static constexpr const char* kName = "DailyRewardConfig";

    std::vector<DailyRewardValue> dataMaps;

    const DailyRewardValue* GetValueById(int id) const;
    const std::vector<DailyRewardValue>& GetAllValue() const { return dataMaps; }
};
