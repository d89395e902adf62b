/*
 * Drives the whole check: reads the options, sets up the engine with a temporary data folder,
 * plays the chosen levels one after another on a single FieldRun, and prints a line per level, the
 * summary and the failed checks. The save, the engine's random source and the simulated player are
 * all reset before each run, which keeps one run's outcome from leaking into the next.
 */
#include "FieldRun.h"
#include "LevelReport.h"

#include "data/AchieveManager.h"
#include "data/ConfigControl.h"
#include "data/ConstellationConfig.h"
#include "data/PlayerData.h"
#include "engine/app/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/GameTypes.h"
#include "platform/InlandSdkTools.h"
#include "platform/RecordingTransport.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// Returns the exit code for bad arguments, 2, so a script can tell it from a failed check, which
// is 1.
int Usage()
{
    std::cerr << "usage: levelcheck [--player oracle|human|blind] [--seeds N] [--seed N] [--level ID]... [--levels LIST]\n"
                 "                  [--reaction S] [--timing-sd S] [--period S] [--jitter S]\n"
                 "                  [--expect C:LOW-HIGH]... [--rising POINTS] [--assets DIR] [--verbose]\n";
    return 2;
}
} // namespace

// Plays every shipped big level (or the ones asked for) headless on the real field, as the chosen
// simulated player, and reports each level and each constellation.
int main(int argc, char** argv)
{
    CheckOptions options;
    std::string error;
    if (!ParseCheckOptions(std::vector<std::string>(argv + 1, argv + argc), options, error))
    {
        if (!error.empty())
        {
            std::cerr << "levelcheck: " << error << "\n";
        }
        return Usage();
    }

    if (options.assets.empty())
    {
        // Two adjacent string literals joined by the compiler, so the build has to define
        // RINGSHOT_SOURCE_DIR as a quoted string.
        options.assets = RINGSHOT_SOURCE_DIR "/assets";
    }
    engine::Log::SetLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "ringshot-levelcheck";
    std::filesystem::create_directories(data);
    engine::AppFolders::SetAssets(options.assets);
    engine::AppFolders::SetData(data.string());
    // Covers draws made while the field is being set up; the loop below seeds again for each run.
    engine::Random::Seed(options.seed);
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::KeyValueStore::Open(":memory:");
    InlandSdkTools::SetTransport(std::make_shared<RecordingTransport>());
    AchieveManager::instance().Initialize();
    // Every run starts from the same save, its pacing counters (gold arcs, prop cubes) at zero, and with
    // the tutorial's steps done, so stage 2 of level 1 fires at once.
    const auto freshSave = [] {
        // Deletes first, so that the guide steps set afterwards remain.
        engine::KeyValueStore::DeleteAll();
        for (int step = 1; step <= 20; ++step)
        {
            PlayerData::instance().SetGuideState(step);
        }
    };
    freshSave();

    ConfigControl& config = ConfigControl::instance();
    std::vector<int> levels = options.levels;
    if (levels.empty())
    {
        for (const NewLevelValue& row : config.NewLevelConf().dataMaps)
        {
            levels.push_back(row.id);
        }
    }
    std::vector<std::vector<int>> groups;
    std::vector<std::vector<int>> bonus;
    // LevelReport numbers constellations by position in these lists, so row order decides which
    // one is "constellation 1", not the row's id. Both lists get one entry per row and stay
    // aligned.
    for (const ConstellationValue& row : config.ConstellationConf().dataMaps)
    {
        groups.push_back(row.LevelIDs());
        bonus.push_back(row.SpecialIDs());
    }

    FieldRun run;
    if (!run.Built())
    {
        std::cerr << "levelcheck: the field template \"GameRoot\" did not build\n";
        return 1;
    }
    FieldRun::Step(2);
    std::printf("%s\n", PlayerLine(options).c_str());
    LevelReport report(groups, bonus);
    for (int id : levels)
    {
        LevelTally tally;
        tally.levelId = id;
        // With --seed 5 and --seeds 3 the bases are 5, 6 and 7; RunSeed then mixes in the run and
        // the level id.
        for (int r = 0; r < options.seeds; ++r)
        {
            // Every run draws from its own seed, so a level plays the same in any split of the levels.
            const std::uint64_t seed = RunSeed(options.seed + static_cast<std::uint64_t>(r), r, id);
            freshSave();
            engine::Random::Seed(seed);
            // The player takes the same seed as the engine. Both seeds must be set before Play for
            // a run to be repeatable.
            run.UsePlayer(options.player, seed);
            const FieldRun::Result result = run.Play(id);
            tally.Add(result.won, result.ballsUsed, result.missed, result.stock, result.stars, result.seconds, result.reason);
        }
        std::printf("%s\n", tally.Line().c_str());
        // Shows each level's line as soon as it is done, even when the output goes to a pipe or a
        // file.
        std::fflush(stdout);
        report.Add(tally);
    }
    const std::vector<std::string> summary = report.Summary();
    for (const std::string& line : summary)
    {
        std::printf("%s\n", line.c_str());
    }
    const std::vector<std::string> failures = report.Failures(options);
    for (const std::string& line : failures)
    {
        std::printf("check failed: %s\n", line.c_str());
    }
    engine::KeyValueStore::Close();
    // A single failed check makes the exit code 1.
    return failures.empty() ? 0 : 1;
}
