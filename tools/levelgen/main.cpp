// levelgen: writes the level tables (small levels, big levels, constellations) from the knobs and a
// seed, and checks the shipped level content.
//
//   levelgen [--seed N] [--assets DIR] [--out DIR]   write the tables (default: the assets' Config/Json)
//   levelgen --verify [--seed N] [--assets DIR]     fail when the committed tables differ from the output
//   levelgen --check [--assets DIR]                  structural check of the shipped tables

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "LevelGenerator.h"
#include "LevelTableFiles.h"
#include "data/ConfigControl.h"
#include "data/LevelContentChecker.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AppFolders.h"
#include "framework/SingletonRegistry.h"

namespace
{
struct Options
{
    bool check = false;
    bool verify = false;
    std::string assets = RINGSHOT_SOURCE_DIR "/assets";
    std::string out;
    GeneratorKnobs knobs;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--check")
        {
            options.check = true;
        }
        else if (arg == "--verify")
        {
            options.verify = true;
        }
        else if (arg == "--seed" && hasValue)
        {
            options.knobs.seed = std::strtoull(argv[++i], nullptr, 10);
        }
        else if (arg == "--assets" && hasValue)
        {
            options.assets = argv[++i];
        }
        else if (arg == "--out" && hasValue)
        {
            options.out = argv[++i];
        }
        else
        {
            std::fprintf(stderr, "levelgen: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    if (options.out.empty())
    {
        options.out = options.assets + "/Config/Json";
    }
    return true;
}

// Tables are read from the assets only: the writable folder is a scratch folder, so no override of
// the player's applies and nothing is left behind.
class ScratchData
{
public:
    ScratchData()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "levelgen-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        engine::AppFolders::SetData(folder_);
    }
    ~ScratchData()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::string folder_;
};

GeneratedLevels GenerateWithStars(const GeneratorKnobs& knobs)
{
    GeneratedLevels levels = LevelGenerator(knobs).Generate();
    // The star columns are recomputed by the game; they are written as it computes them, for reading.
    ConfigControl& config = ConfigControl::instance();
    config.Use(levels.smallLevels);
    config.Use(levels.bigLevels);
    for (NewLevelValue& level : config.NewLevelConf().dataMaps)
    {
        level.GetAllScore();
    }
    levels.bigLevels = config.NewLevelConf();
    for (NewLevelValue& level : levels.bigLevels.dataMaps)
    {
        level.score = 0;
    }
    SingletonRegistry::ResetAll();
    engine::Scene::Current().Clear();
    return levels;
}

int Check()
{
    engine::LogCapture log;
    ConfigControl& config = ConfigControl::instance();
    config.IniAllConfig();
    LevelContentChecker::Result result = LevelContentChecker::Check(config, LevelContentChecker::ShippedLanguage("English"),
                                                                    LevelContentChecker::ShippedLanguage("Chinese"));
    for (const std::string& skipped : result.skipped)
    {
        std::printf("skipped: %s\n", skipped.c_str());
    }
    for (const std::string& problem : result.problems)
    {
        std::printf("problem: %s\n", problem.c_str());
    }
    int loadErrors = log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning);
    std::printf("%zu small levels, %zu big levels, %zu constellations: %zu problem(s), %d error or warning line(s)\n",
                config.SmallLevelConf().dataMaps.size(), config.NewLevelConf().dataMaps.size(),
                config.ConstellationConf().dataMaps.size(), result.problems.size(), loadErrors);
    return result.Ok() && loadErrors == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        return 2;
    }
    engine::AppFolders::SetAssets(options.assets);
    ScratchData scratch;
    if (options.check)
    {
        return Check();
    }
    GeneratedLevels levels = GenerateWithStars(options.knobs);
    if (options.verify)
    {
        std::string different = LevelTableFiles::Differences(options.out, levels);
        if (!different.empty())
        {
            std::printf("levelgen: %s differ from the generator's output; run levelgen to write them\n", different.c_str());
            return 1;
        }
        std::printf("levelgen: the level tables are current\n");
        return 0;
    }
    std::string error;
    if (!LevelTableFiles::Write(options.out, levels, error))
    {
        std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("levelgen: wrote %zu small levels, %zu big levels and %zu constellations to %s\n",
                levels.smallLevels.dataMaps.size(), levels.bigLevels.dataMaps.size(), levels.constellations.dataMaps.size(),
                options.out.c_str());
    return 0;
}
