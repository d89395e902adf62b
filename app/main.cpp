#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/HeadlessBackend.h"
#include "engine/app/SdlWindowBackend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/SceneEvents.h"
#include "framework/AppConst.h"
#include "framework/GameTypes.h"
#include "platform/DesktopHost.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{
// Without its scene the game would start on an empty screen, so a resource folder that is missing,
// empty or without the scene is refused at once.
std::optional<std::string> AssetsProblem(const std::string& folder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
    {
        return engine::Format("the assets folder {0} does not exist", folder);
    }
    if (std::filesystem::is_empty(folder, error))
    {
        return engine::Format("the assets folder {0} is empty", folder);
    }
    if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / "Scene" / "main.json", error))
    {
        return engine::Format("the assets folder {0} holds no Scene/main.json", folder);
    }
    return std::nullopt;
}

void BuildScene()
{
    const char* scenePath = "Scene/main.json";
    const std::optional<std::string> file = engine::AppFolders::ResolveAsset(scenePath);
    if (!file || !engine::Files::Exists(*file))
    {
        engine::Log::Info("no Scene/main.json: the scene starts empty");
        return;
    }
    if (engine::Templates::InstantiateAsset(scenePath) != nullptr)
    {
        engine::Log::Info("scene built from Scene/main.json");
        engine::SceneEvents::sceneLoaded.Raise();
    }
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<engine::AppOptions> parsed = engine::AppOptions::Parse(args, error);
    if (!parsed)
    {
        std::cerr << "ringshot: " << error << "\n" << engine::AppOptions::Usage() << "\n";
        return 2;
    }
    engine::AppOptions options = *parsed;
    if (options.help)
    {
        std::cout << engine::AppOptions::Usage() << "\n";
        return 0;
    }
    engine::Log::SetLevel(options.logLevel);

    // --assets, else the assets folder beside the executable, else ./assets.
    if (options.assets.empty())
    {
        options.assets = engine::AppFolders::DefaultAssets();
    }
    if (const std::optional<std::string> problem = AssetsProblem(options.assets))
    {
        std::cerr << "ringshot: " << *problem << "\n";
        return 1;
    }
    if (options.dataDir.empty())
    {
        options.dataDir = engine::AppFolders::DefaultData();
    }
    engine::AppFolders::SetAssets(options.assets);
    engine::AppFolders::SetData(options.dataDir);
    engine::Log::OpenFile(options.dataDir + "/log");

    if (!options.seed)
    {
        options.seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    }
    engine::Random::Seed(*options.seed);
    engine::AppOptions::SetCurrent(options);
    engine::Log::Info(engine::Format("ringshot starting: assets {0}, data {1}, seed {2}{3}", options.assets,
                                     options.dataDir, *options.seed, options.headless ? ", headless" : ""));

    engine::RegisterEngineTypes();
    RegisterGameTypes();

    engine::KeyValueStore::Open(options.dataDir + "/" + engine::KeyValueStore::kFileName);
    if (!options.lang.empty())
    {
        AppConst::SetLanguageOverride(options.lang);
    }
    // The desktop build talks to the stand-in host; it must be in place before the scene is built.
    DesktopHost::Install(options.hostFile);
    // Without a sound device the game still runs silently; the device logs its own warning.
    engine::AudioDevice::Open();

    std::unique_ptr<engine::AppBackend> backend;
    if (options.headless)
    {
        backend = std::make_unique<engine::HeadlessBackend>();
    }
    else
    {
        backend = std::make_unique<engine::SdlWindowBackend>();
    }
    engine::Application application(options, std::move(backend));
    // A window (on screen or offscreen) draws every frame and can write the screenshot.
    if (!options.headless)
    {
        engine::RenderSystem::Install(application);
    }
    // Game start-up proper is the scene's own start-up component.
    application.SetStartCallback(BuildScene);
    const int status = application.Run();
    engine::Log::Info(engine::Format("ringshot stopped after {0} frames", application.FramesRun()));
    engine::KeyValueStore::Close();
    engine::AudioDevice::Close();
    engine::Log::CloseFile();
    return status;
}
