/*
 * Describes launcher skins, their buffs and unlock ways, and the archive that holds the rows. The
 * table stores buffs and unlock ways as text, and the getters turn them into typed lists when
 * first asked.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/BaseArchive.h"

// The numbers are what the type text of a skin holds, so renumbering changes the meaning of
// existing rows.
enum class BatteryBuff : int
{
    None = 0,
    SkillSpeed = 1,
    ButtetSpeed = 2,
    ButtetNum = 3,
};

// The numbers before the colon in the unlock text; they are cast without a range check, so a value
// outside this list can appear.
enum class UnlockType : int
{
    None = 0,
    Free = 1,
    Gold = 2,
    Level = 3,
    Ads = 4,
};

struct BatteryBuffValue
{
    BatteryBuff buff = BatteryBuff::None;
    int buffval = 0;
};

struct UnlockWay
{
    UnlockType unlocktype = UnlockType::None;
    int spend = 0;
};

// A launcher skin with its buffs ("buff:value,...") and unlock ways ("type:cost,...").
class BatterySkinValue
{
public:
    int id = 0;
    std::string describe;
    std::string res;
    std::string type;
    std::string unlock;

    template <typename Self, typename Visit> static void Columns(Self& row, Visit& visit)
    {
        visit("id", row.id);
        visit("describe", row.describe);
        visit("res", row.res);
        visit("type", row.type);
        visit("unlock", row.unlock);
    }

    const std::vector<BatteryBuffValue>& GetSkinBuff() const;
    const std::vector<UnlockWay>& GetUnlockWay() const;
    const UnlockWay* GetUnlockWayByType(int unlockType) const;

private:
    // Mutable so that the const getters can fill them on first use. They are left out of Columns
    // because they derive from type and unlock.
    mutable std::optional<std::vector<BatteryBuffValue>> buffvalue;
    mutable std::optional<std::vector<UnlockWay>> unlockway;
};

class BatteryConfig : public Config::BaseArchive<BatteryConfig>
{
public:
    static constexpr const char* kName = "BatteryConfig";

    std::vector<BatterySkinValue> dataMaps;

    const BatterySkinValue* GetValueById(int id) const;
    const std::vector<BatterySkinValue>& GetAllValue() const { return dataMaps; }
};
