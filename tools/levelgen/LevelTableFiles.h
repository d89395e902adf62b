#pragma once

#include <string>

#include "LevelGenerator.h"

// The level tables as they are committed: one row per line, so changes read well in a diff.
class LevelTableFiles
{
public:
    static std::string SmallLevelsText(const SmallLevelConfig& table);
    static std::string BigLevelsText(const NewLevelConfig& table);
    static std::string ConstellationsText(const ConstellationConfig& table);

    // Writes the three tables into the folder; false (with a message) when one cannot be written.
    static bool Write(const std::string& folder, const GeneratedLevels& levels, std::string& error);
    // The names of the files in the folder that differ from the tables; empty when all match.
    static std::string Differences(const std::string& folder, const GeneratedLevels& levels);
};
