/*
 * Builds table objects directly from values, without files or the loader, so that a test states
 * just the columns it cares about and the others keep their defaults.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/ConfigControl.h"

// Small tables built in code for the scoring and constants tests.
namespace TableFixtures
{

inline GameDataConfig Constants(std::vector<std::pair<std::string, std::string>> values)
{
    GameDataConfig table;
    for (auto& [id, value] : values)
    {
        table.dataMaps.push_back({id, "", value});
    }
    return table;
}

inline CircleData SmallLevel(int id, std::vector<std::string> texts)
{
    CircleData row;
    row.id = id;
    row.num = static_cast<int>(texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k)
    {
        // Hit counts its columns from 1, so texts[0] goes to Hit(1).
        row.Hit(static_cast<int>(k) + 1) = texts[k];
    }
    return row;
}

inline NewLevelValue BigLevel(int id, std::vector<int> stages)
{
    NewLevelValue row;
    row.id = id;
    // A fifth stage and later ones are dropped; with two stages, small_level_3 and small_level_4
    // keep their defaults.
    for (std::size_t k = 0; k < stages.size() && k < 4; ++k)
    {
        int* columns[] = {&row.small_level_1, &row.small_level_2, &row.small_level_3, &row.small_level_4};
        *columns[k] = stages[k];
    }
    return row;
}

} // namespace TableFixtures
