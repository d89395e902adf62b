/*
 * Turns generated level tables into JSON text, one row per line, and either writes the three files
 * or compares them with those in a folder. Write and Differences both take names and text from
 * Files, so a comparison uses the same text that a write hands over. RowsText does the formatting
 * for each table type.
 */
#include "LevelTableFiles.h"

#include <algorithm>
#include <type_traits>

#include "engine/storage/Files.h"
#include "framework/TableJsonWriter.h"

namespace
{
// The columns of rings past a row's ring count are never read; they are left out and read back as
// their defaults.
void DropUnusedRings(const CircleData& row, nlohmann::ordered_json& object)
{
    // With num 2 the columns from c_3_hit onward go; a negative num counts as 0, so the columns go
    // from c_1 on.
    for (int k = std::max(row.num, 0) + 1; k <= CircleData::kMaxRings; ++k)
    {
        for (const char* column : {"hit", "shape", "speed", "speed_add", "rotation_Y"})
        {
            object.erase("c_" + std::to_string(k) + "_" + column);
        }
    }
}

template <typename Row> std::string RowsText(const std::vector<Row>& rows)
{
    std::string text = "{\"dataMaps\":[\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        Config::TableJsonWriter writer;
        Row::Columns(rows[i], writer);
        nlohmann::ordered_json object = writer.Object();
        // For other row types this branch is discarded at compile time, as DropUnusedRings takes
        // only CircleData.
        if constexpr (std::is_same_v<Row, CircleData>)
        {
            DropUnusedRings(rows[i], object);
        }
        text += object.dump();
        text += i + 1 < rows.size() ? ",\n" : "\n";
    }
    return text + "]}\n";
}

struct File
{
    const char* name;
    std::string text;
};

std::vector<File> Files(const GeneratedLevels& levels)
{
    return {{"SmallLevelConfig.json", LevelTableFiles::SmallLevelsText(levels.smallLevels)},
            {"NewLevelConfig.json", LevelTableFiles::BigLevelsText(levels.bigLevels)},
            {"ConstellationConfig.json", LevelTableFiles::ConstellationsText(levels.constellations)}};
}
} // namespace

std::string LevelTableFiles::SmallLevelsText(const SmallLevelConfig& table)
{
    return RowsText(table.dataMaps);
}

std::string LevelTableFiles::BigLevelsText(const NewLevelConfig& table)
{
    return RowsText(table.dataMaps);
}

std::string LevelTableFiles::ConstellationsText(const ConstellationConfig& table)
{
    return RowsText(table.dataMaps);
}

bool LevelTableFiles::Write(const std::string& folder, const GeneratedLevels& levels, std::string& error)
{
    for (const File& file : Files(levels))
    {
        std::string path = folder + "/" + file.name;
        // The first failure ends the run, but files written before it stay replaced, so the folder
        // can then hold a mix of tables.
        if (!engine::Files::WriteAllText(path, file.text))
        {
            error = "could not write " + path;
            return false;
        }
    }
    return true;
}

std::string LevelTableFiles::Differences(const std::string& folder, const GeneratedLevels& levels)
{
    std::string different;
    for (const File& file : Files(levels))
    {
        auto text = engine::Files::ReadAllText(folder + "/" + file.name);
        // A file that cannot be read counts as different, and so does one that differs only in
        // spacing.
        if (!text || *text != file.text)
        {
            different += (different.empty() ? "" : ", ") + std::string(file.name);
        }
    }
    return different;
}
