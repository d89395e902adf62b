/*
 * Cross-checks the level, constellation and text tables and collects a readable line for each
 * problem instead of stopping at the first. Check passes one problem list through the stages:
 * small levels, then the big levels that play them, then the constellations that group big levels,
 * and last the texts. The text stage needs both language tables, which ShippedLanguage can supply;
 * without them Check records a skipped entry. Tables come from ConfigControl, so a check loads
 * those not yet read.
 */
#include "data/LevelContentChecker.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/ConfigControl.h"
#include "data/TableText.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"
#include "gameplay/RingSlotLimits.h"
#include "gameplay/RingText.h"

namespace
{
using Problems = std::vector<std::string>;

template <typename... Args> void Add(Problems& problems, std::string_view format, const Args&... args)
{
    problems.push_back(engine::Format(format, args...));
}

// Must hold before a shape number is cast to ShapeTypeEnum for the build limits.
bool IsRingShape(int shape)
{
    return shape >= 0 && shape <= 2;
}

// The same values as CenterTypeEnum; a solid added there must be added here too, or its levels are
// reported.
bool IsCenterType(int type)
{
    static const std::set<int> types{0, 3, 6, 8, 12, 20};
    return types.count(type) > 0;
}

void CheckSmallLevels(const SmallLevelConfig& levels, Problems& problems)
{
    std::set<int> seen;
    for (const CircleData& row : levels.dataMaps)
    {
        if (row.id <= 0)
        {
            Add(problems, "small level {0}: the id must be above 0", row.id);
        }
        // insert fails from the second use on, so an id used three times is reported twice.
        if (!seen.insert(row.id).second)
        {
            Add(problems, "small level {0}: the id is used twice", row.id);
        }
        if (row.num < 1 || row.num > CircleData::kMaxRings)
        {
            Add(problems, "small level {0}: {1} rings (1 to 5 can be built)", row.id, row.num);
            // The ring checks below read rings 1 to num, so a count outside the limit skips them
            // for this row.
            continue;
        }
        for (int k = 1; k <= row.num; ++k)
        {
            const std::optional<std::string>& hit = row.Hit(k);
            if (!hit)
            {
                Add(problems, "small level {0} ring {1}: no ring text", row.id, k);
                // Absent text leaves nothing to parse, so the other checks of this ring are
                // skipped. Text that is present but empty still goes to the parser.
                continue;
            }
            int errors = 0;
            // The row's accessors count rings from 1, while the parser is given the index from 0.
            // Unreadable hit counts are reported, and the slots that come back are still checked.
            std::vector<ArcItemData> slots = RingText::Parse(*hit, row.id, k - 1, &errors);
            if (errors > 0)
            {
                Add(problems, "small level {0} ring {1}: \"{2}\" has {3} unreadable hit count(s)", row.id, k, *hit, errors);
            }
            if (!IsRingShape(row.Shape(k)))
            {
                Add(problems, "small level {0} ring {1}: shape {2} is not 0, 1 or 2", row.id, k, row.Shape(k));
            }
            else if (slots.size() > 1 || slots[0].hitNum != -1)
            {
                // Reached for a known shape when the ring has several slots, or one slot whose
                // hitNum is not -1. A single -1 slot skips the build limits.
                std::string why;
                if (!RingSlotLimits::CanBuild(static_cast<ShapeTypeEnum>(row.Shape(k)), k, static_cast<int>(slots.size()), &why))
                {
                    Add(problems, "small level {0} ring {1}: {2}", row.id, k, why);
                }
            }
            // Only exactly 0 and 180 pass, since a half turn about Y leaves the ring in its plane.
            // Equivalent angles such as 360 or -180 are reported.
            if (row.RotationY(k) != 0 && row.RotationY(k) != 180)
            {
                Add(problems, "small level {0} ring {1}: rotation {2} tilts the ring out of its plane", row.id, k, row.RotationY(k));
            }
            // Written as a negated "greater than" so that NaN is reported as well as zero and
            // negative values.
            if (!(row.SpeedAdd(k) > 0.0f))
            {
                Add(problems, "small level {0} ring {1}: speed boost {2} must be above 0", row.id, k, row.SpeedAdd(k));
            }
            // Becomes true once one slot offers a way through. A Color slot does so with a hitNum
            // of 0 or more, the default kinds with any hitNum but 0, and a Level slot never does.
            // For example, default slots with 0, 0 and 3 pass because of the third, while a ring
            // of Color slots all at -1 is reported.
            bool opens = false;
            for (const ArcItemData& slot : slots)
            {
                switch (slot.arcType)
                {
                case ArcTypeEnum::Level:
                    // Existence is tested first, so a missing target gives one problem and Reaches
                    // is asked only about levels that have a row.
                    if (levels.GetValueById(slot.levelId) == nullptr)
                    {
                        Add(problems, "small level {0} ring {1}: nested small level {2} does not exist", row.id, k, slot.levelId);
                    }
                    else if (levels.Reaches(row.id, slot.levelId))
                    {
                        Add(problems, "small level {0} ring {1}: nested small level {2} leads back to it", row.id, k, slot.levelId);
                    }
                    break;
                case ArcTypeEnum::Color:
                    opens = opens || slot.hitNum >= 0;
                    break;
                default:
                    opens = opens || slot.hitNum != 0;
                    break;
                }
            }
            if (!opens)
            {
                Add(problems, "small level {0} ring {1}: \"{2}\" has no gap and nothing to break", row.id, k, *hit);
            }
        }
    }
}

// Checks the comma-separated entries of the form stage:ring&ring. For "2:1&3" the colon splits off
// stage 2, and the ampersand gives rings 1 and 3 of the small level played at that stage. Stages
// and rings both count from 1.
void CheckExpand(NewLevelValue& level, const SmallLevelConfig& levels, int stageCount, Problems& problems)
{
    if (level.expand.empty() || level.expand == "0")
    {
        return;
    }
    std::set<int> stages;
    for (const std::string& piece : TableText::Split(level.expand, ','))
    {
        if (piece.empty() || piece == "0")
        {
            // Empty and "0" entries inside a longer list count as no entry.
            continue;
        }
        std::vector<std::string> parts = TableText::Split(piece, ':');
        std::optional<int> stage = TableText::ParseInt(parts[0]);
        // A missing colon part leaves the pair empty, so the size test below rejects the entry
        // without reading past the end.
        std::vector<std::string> pair = parts.size() >= 2 ? TableText::Split(parts[1], '&') : std::vector<std::string>{};
        std::optional<int> a = pair.size() >= 2 ? TableText::ParseInt(pair[0]) : std::nullopt;
        std::optional<int> b = pair.size() >= 2 ? TableText::ParseInt(pair[1]) : std::nullopt;
        if (!stage || !a || !b || pair.size() != 2)
        {
            Add(problems, "big level {0}: expand entry \"{1}\" is not stage:ring&ring", level.id, piece);
            continue;
        }
        // The stage must be in range before it is used to read a stage column below.
        if (*stage < 1 || *stage > stageCount)
        {
            Add(problems, "big level {0}: expand entry \"{1}\" names stage {2} of {3}", level.id, piece, *stage, stageCount);
            continue;
        }
        if (!stages.insert(*stage).second)
        {
            Add(problems, "big level {0}: stage {1} is named twice in expand", level.id, *stage);
        }
        // A stage whose small level does not exist counts as having 0 rings, so its entry is
        // reported here too. With 3 rings, "2:1&4" fails because 4 is too high and "2:2&2" fails
        // because the rings must differ.
        const CircleData* row = levels.GetValueById(level.SmallLevel(*stage));
        int rings = row != nullptr ? row->num : 0;
        if (*a == *b || *a < 1 || *b < 1 || *a > rings || *b > rings)
        {
            Add(problems, "big level {0}: expand entry \"{1}\" names rings {2} and {3} of a stage with {4}", level.id, piece,
                *a, *b, rings);
        }
    }
}

void CheckBigLevels(NewLevelConfig& bigLevels, const SmallLevelConfig& levels, Problems& problems)
{
    std::set<int> seen;
    for (NewLevelValue& level : bigLevels.dataMaps)
    {
        if (!seen.insert(level.id).second)
        {
            Add(problems, "big level {0}: the id is used twice", level.id);
        }
        // Counts the stage columns filled without a break from the first. Columns 11, 12, 0, 14
        // give a count of 2, and the loop below then reports stage 4 as following an empty column.
        int count = 0;
        while (count < NewLevelValue::kMaxStages && level.SmallLevel(count + 1) > 0)
        {
            ++count;
        }
        if (count == 0)
        {
            Add(problems, "big level {0}: no stage", level.id);
        }
        for (int k = count + 1; k <= NewLevelValue::kMaxStages; ++k)
        {
            if (level.SmallLevel(k) > 0)
            {
                Add(problems, "big level {0}: stage {1} follows an empty stage column", level.id, k);
            }
        }
        // Only the counted stages are looked up; ones after a break have already been reported.
        for (int k = 1; k <= count; ++k)
        {
            if (levels.GetValueById(level.SmallLevel(k)) == nullptr)
            {
                Add(problems, "big level {0}: stage {1} plays small level {2}, which does not exist", level.id, k, level.SmallLevel(k));
            }
        }
        if (!IsCenterType(level.center_type))
        {
            Add(problems, "big level {0}: centre type {1} is not a centre solid", level.id, level.center_type);
        }
        if (level.bullet <= 0)
        {
            Add(problems, "big level {0}: a ball stock of {1}", level.id, level.bullet);
        }
        if (level.veer != "" && level.veer != "0")
        {
            // Each piece must be a stage from 1 to count, so with two stages "1,3" is reported for
            // the 3. Unlike expand, a "0" within a longer list is reported.
            for (const std::string& piece : TableText::Split(level.veer, ','))
            {
                std::optional<int> stage = TableText::ParseInt(piece);
                if (!stage || *stage < 1 || *stage > count)
                {
                    Add(problems, "big level {0}: veer entry \"{1}\" names no stage of {2}", level.id, piece, count);
                }
            }
        }
        CheckExpand(level, levels, count, problems);
    }
}

void CheckConstellations(const ConstellationConfig& constellations, NewLevelConfig& bigLevels, Problems& problems)
{
    std::set<int> seen;
    // Maps a big level id to the first constellation that names it. It is shared by both columns
    // and all rows, so a repeat within one constellation is reported as well.
    std::map<int, int> owner;
    int previousCount = 0;
    for (std::size_t i = 0; i < constellations.dataMaps.size(); ++i)
    {
        const ConstellationValue& group = constellations.dataMaps[i];
        if (group.id < 1 || !seen.insert(group.id).second)
        {
            Add(problems, "constellation {0}: the id must be above 0 and used once", group.id);
        }
        // Parses the raw text instead of using the row's cached lists, so bad items land in the
        // problem list with their column name. The returned ids include ones without a big level,
        // and those count in the totals below.
        auto checkIds = [&](const std::string& text, const char* column) {
            int bad = 0;
            std::vector<int> ids = TableText::ToIntList(text, ',', &bad);
            if (bad > 0)
            {
                Add(problems, "constellation {0}: {1} \"{2}\" holds items that are not numbers", group.id, column, text);
            }
            for (int id : ids)
            {
                if (bigLevels.GetValueById(id) == nullptr)
                {
                    Add(problems, "constellation {0}: {1} names big level {2}, which does not exist", group.id, column, id);
                }
                auto [it, added] = owner.emplace(id, group.id);
                if (!added)
                {
                    Add(problems, "constellation {0}: big level {1} already belongs to constellation {2}", group.id, id, it->second);
                }
            }
            return ids;
        };
        std::vector<int> levelIds = checkIds(group.levelID, "levelID");
        std::vector<int> bonusIds = checkIds(group.specialLv, "specialLv");
        if (levelIds.empty())
        {
            Add(problems, "constellation {0}: no big level", group.id);
        }
        // Integer division: 12 levels need 2 bonus levels, and 4 levels need none.
        if (bonusIds.size() < levelIds.size() / 5)
        {
            Add(problems, "constellation {0}: {1} bonus levels for {2} levels (one per five levels)", group.id, bonusIds.size(),
                levelIds.size());
        }
        // Allows at most 3 stars for each levelID entry of the previous row, so 10 levels permit
        // up to 30; bonus levels are not counted. The first row has no predecessor and is only
        // checked for a negative number.
        if (group.unlockNum < 0 || (i > 0 && group.unlockNum > 3 * previousCount))
        {
            Add(problems, "constellation {0}: {1} stars to unlock cannot be earned in the previous one", group.id, group.unlockNum);
        }
        // Updated after the test above, which needs the previous row's count.
        previousCount = static_cast<int>(levelIds.size());
    }
}

void CheckTexts(ConfigControl& config, const Config::LanguageConfig& english, const Config::LanguageConfig& chinese,
                Problems& problems)
{
    // Maps each required text id to who needs it. emplace keeps the first entry, so an id used by
    // both the code and a tutorial step is reported as needed by the game.
    std::map<std::string, std::string> wanted;
    for (int id : LevelContentChecker::CodeTextIds())
    {
        // Ids are compared as text, so a table row written "045" would not satisfy the code's 45.
        wanted.emplace(std::to_string(id), "the game");
    }
    for (const GuideValue& step : config.GuideConf().dataMaps)
    {
        wanted.emplace(step.des, engine::Format("tutorial step {0}", step.id));
    }
    for (const DailyRewardValue& day : config.DailyRewardConf().dataMaps)
    {
        wanted.emplace(day.DailyName, engine::Format("sign-in day {0}", day.ID));
    }
    auto ids = [](const Config::LanguageConfig& table) {
        std::map<std::string, std::string> texts;
        for (const Config::LanguageConfig::KeyValue& row : table.dataMaps)
        {
            // For a repeated id the first text is kept.
            texts.emplace(row.id, row.value);
        }
        return texts;
    };
    const std::map<std::string, std::string> en = ids(english);
    const std::map<std::string, std::string> zh = ids(chinese);
    for (const auto& [id, user] : wanted)
    {
        for (const auto& [language, texts] : {std::pair{"English", &en}, std::pair{"Chinese", &zh}})
        {
            auto it = texts->find(id);
            // An empty text counts as missing.
            if (it == texts->end() || it->second.empty())
            {
                Add(problems, "text id \"{0}\" ({1}) has no {2} text", id, user, language);
            }
        }
    }
    // Compares the two tables by id alone, including ids nothing above asks for. A required id
    // found in only one language is therefore reported twice, once above and once here.
    for (const auto& [id, text] : en)
    {
        if (zh.count(id) == 0)
        {
            Add(problems, "text id \"{0}\" has an English text but no Chinese one", id);
        }
    }
    for (const auto& [id, text] : zh)
    {
        if (en.count(id) == 0)
        {
            Add(problems, "text id \"{0}\" has a Chinese text but no English one", id);
        }
    }
}
} // namespace

LevelContentChecker::Result LevelContentChecker::Check(ConfigControl& config,
                                                       const std::optional<Config::LanguageConfig>& english,
                                                       const std::optional<Config::LanguageConfig>& chinese)
{
    Result result;
    // Refers to the table inside config, so that table must not be replaced with Use() while the
    // check runs.
    const SmallLevelConfig& levels = config.SmallLevelConf();
    CheckSmallLevels(levels, result.problems);
    CheckBigLevels(config.NewLevelConf(), levels, result.problems);
    CheckConstellations(config.ConstellationConf(), config.NewLevelConf(), result.problems);
    if (english && chinese)
    {
        CheckTexts(config, *english, *chinese, result.problems);
    }
    else
    {
        // Reaching this branch means at least one table is absent: if English is present Chinese
        // is the missing one, and the reverse.
        result.skipped.push_back(engine::Format("text ids: the {0} language table is not shipped yet",
                                                english ? "Chinese" : (chinese ? "English" : "English and Chinese")));
    }
    return result;
}

// Returns nothing both when the table is not there and when it cannot be read, but only the second
// case is logged, since a table that is not shipped yet is an expected state.
std::optional<Config::LanguageConfig> LevelContentChecker::ShippedLanguage(const std::string& languageName)
{
    auto path = engine::AppFolders::ResolveAsset("Config/Json/" + Config::LanguageConfig::TableName(languageName) + ".json");
    if (!path || !engine::Files::Exists(*path))
    {
        return std::nullopt;
    }
    auto text = engine::Files::ReadAllText(*path);
    Config::LanguageConfig table;
    std::string error;
    // When the file cannot be read, FromText is not called and the logged reason stays empty.
    if (!text || !Config::LanguageConfig::FromText(*text, table, error))
    {
        engine::Log::Error(engine::Format("The shipped language table {0} cannot be read ({1})", *path, error));
        return std::nullopt;
    }
    return table;
}

// Text ids the game code asks for directly; those of tutorial steps and sign-in days come from
// their tables. An id newly used in code must be added here, or CheckTexts will not require it.
const std::vector<int>& LevelContentChecker::CodeTextIds()
{
    static const std::vector<int> ids{1,   2,   13,  45,  46,  54,  55,  56,  57,  58,  59,  60,  61,  63,
                                      64,  71,  75,  78,  82,  83,  100, 109, 112, 138, 139, 140, 141, 148,
                                      149, 150, 156, 157, 158, 160, 161, 162, 163, 166, 167};
    return ids;
}
