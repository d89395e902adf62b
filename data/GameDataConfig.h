#pragma once

#include <string>
#include <vector>

#include "framework/BaseArchive.h"

// One named constant: its name, a designer's note and its value as text.
struct GameDataValue
{
    std::string id;
    std::string describe;
    std::string value;

    template <typename Self, typename Visit> static void Columns(Self& row, Visit& visit)
    {
        visit("id", row.id);
        visit("describe", row.describe);
        visit("value", row.value);
    }
};

// The table of named tuning constants.
class GameDataConfig : public Config::BaseArchive<GameDataConfig>
{
public:
    static constexpr const char* kName = "GameDataConfig";

    std::vector<GameDataValue> dataMaps;

    // The value text of the constant; "" when it is absent.
    std::string GetValueById_String(const std::string& id) const;
    // Typed reads; 0 and an information line when the value is absent or does not parse.
    int GetValueById_Int(const std::string& id) const;
    float GetValueById_Float(const std::string& id) const;
};
