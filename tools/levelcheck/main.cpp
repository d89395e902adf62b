#include "FieldRun.h"

#include "data/AchieveManager.h"
#include "data/ConfigControl.h"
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
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace
{
int Usage()
{
    std::cerr << "usage: levelcheck [--level ID] [--assets DIR] [--seed N] [--verbose]\n";
    return 2;
}
} // namespace

// Plays every shipped big level (or one) headless on the real field and reports each result.
int main(int argc, char** argv)
{
    std::vector<int> only;
    std::string assets = RINGSHOT_SOURCE_DIR "/assets";
    std::uint64_t seed = 1;
    bool verbose = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--level" && i + 1 < argc)
        {
            only.push_back(std::atoi(argv[++i]));
        }
        else if (arg == "--assets" && i + 1 < argc)
        {
            assets = argv[++i];
        }
        else if (arg == "--seed" && i + 1 < argc)
        {
            seed = std::strtoull(argv[++i], nullptr, 10);
        }
        else if (arg == "--verbose")
        {
            verbose = true;
        }
        else
        {
            return Usage();
        }
    }

    engine::Log::SetLevel(verbose ? engine::LogLevel::Info : engine::LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "ringshot-levelcheck";
    std::filesystem::create_directories(data);
    engine::AppFolders::SetAssets(assets);
    engine::AppFolders::SetData(data.string());
    engine::Random::Seed(seed);
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::KeyValueStore::Open(":memory:");
    InlandSdkTools::SetTransport(std::make_shared<RecordingTransport>());
    AchieveManager::instance().Initialize();
    // The tutorial's steps are done, so stage 2 of level 1 fires at once.
    for (int step = 1; step <= 20; ++step)
    {
        PlayerData::instance().SetGuideState(step);
    }

    std::vector<int> levels = only;
    if (levels.empty())
    {
        for (const NewLevelValue& row : ConfigControl::instance().NewLevelConf().dataMaps)
        {
            levels.push_back(row.id);
        }
    }

    FieldRun run;
    if (!run.Built())
    {
        std::cerr << "levelcheck: the field template \"GameRoot\" did not build\n";
        return 1;
    }
    FieldRun::Step(2);
    int passed = 0;
    int failed = 0;
    for (int id : levels)
    {
        const FieldRun::Result r = run.Play(id);
        std::printf("level %d: %s, balls %d of %d, stars %d, score %d, arcs broken %d, %.0f s%s%s\n", r.levelId,
                    r.won ? "won" : "lost", r.ballsUsed, r.stock, r.stars, r.score, r.breaks, r.seconds,
                    r.reason.empty() ? "" : ", ", r.reason.c_str());
        std::fflush(stdout);
        (r.won ? passed : failed) += 1;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    engine::KeyValueStore::Close();
    return failed == 0 && passed > 0 ? 0 : 1;
}
