// Frame cost of whole screens of the game as a player sees them, offscreen at 576 x 1024: the logo,
// the home screen, the in-game screen during play, and the in-game screen under the guide overlay
// (the dimmed "tap to continue" tip with lifted field objects). Each frame is a scene update plus
// the render, waited for.
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=8 ./ScreenBench
#include "data/PlayerData.h"
#include "engine/app/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/ui/UISystem.h"
#include "framework/GameTypes.h"
#include "framework/PanelName.h"
#include "framework/SingletonRegistry.h"
#include "framework/UIPanelManager.h"
#include "platform/InlandSdkTools.h"
#include "platform/RecordingTransport.h"
#include "screens/NewGamePanel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
constexpr int Width = 576;
constexpr int Height = 1024;

// CPU time of the whole process (the rasteriser's threads included), in milliseconds: the work a
// frame takes, which a loaded machine changes far less than the wall-clock time.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

engine::OffscreenContext& Context()
{
    static engine::OffscreenContext context;
    return context;
}

void Tap(glm::vec2 point)
{
    engine::InputEvent down;
    down.type = engine::InputEvent::Type::Down;
    down.position = point;
    engine::Input::Inject(down);
    engine::InputEvent up = down;
    up.type = engine::InputEvent::Type::Up;
    engine::Input::Inject(up);
}

void Frame()
{
    engine::Input::BeginFrame();
    engine::Scene::Current().Update(engine::Clock::FixedDelta());
    engine::RenderSystem::RenderFrame({Width, Height}, false);
    engine::Graphics::Finish();
}

void Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        Frame();
    }
}

// A fresh game from the shipped scene with an empty save.
bool StartGame()
{
    static const bool ready = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!Context().Valid())
        {
            return false;
        }
        engine::Log::SetLevel(engine::LogLevel::Error);
        const auto data = std::filesystem::temp_directory_path() / "ringshot-screenbench";
        std::filesystem::create_directories(data);
        engine::AppFolders::SetAssets(
            RINGSHOT_SOURCE_DIR "/assets");
        engine::AppFolders::SetData(data.string());
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        InlandSdkTools::SetTransport(std::make_shared<RecordingTransport>());
        engine::Input::SetWindowSize(Width, Height);
        return true;
    }();
    if (!ready)
    {
        return false;
    }
    engine::Scene::Current().Clear();
    engine::Scene::Current().FlushDestroyed();
    SingletonRegistry::ResetAll();
    engine::UISystem::ResetPointers();
    engine::Input::Reset();
    NewGamePanel::CurBigLevel = 1;
    NewGamePanel::CurLevelIdx = 0;
    engine::KeyValueStore::Close();
    engine::KeyValueStore::Open(":memory:");
    // A player past the tutorial, so play shows the field alone; the guide case opens its step itself.
    for (int step = 1; step <= 20; ++step)
    {
        PlayerData::instance().SetGuideState(step);
    }
    engine::Random::Seed(1);
    return engine::Templates::InstantiateAsset("Scene/main.json") != nullptr;
}

enum class Screen
{
    Logo,
    Home,
    Play,
    PlayWithGuide,
};

void ScreenFrame(benchmark::State& state, Screen screen, const char* name)
{
    if (!StartGame())
    {
        state.SkipWithError(("the game did not start: " + Context().Reason()).c_str());
        return;
    }
    // Frame counts as in the shipped input scripts: the logo plays for 3 s, home is idle by 240,
    // Play at 200 reaches the field, whose rings have opened by 560.
    switch (screen)
    {
    case Screen::Logo: Frames(60); break;
    case Screen::Home: Frames(300); break;
    case Screen::Play:
    case Screen::PlayWithGuide:
        Frames(200);
        Tap({288.0f, 694.0f});
        Frames(360);
        break;
    }
    if (screen == Screen::PlayWithGuide)
    {
        // The stage-2 tip over the field: dimmed screen, lifted ball-paying arcs, "tap to continue".
        UIPanelManager::instance().OpenPanel(PanelName::GuidePanel, {7});
        Frames(30);
        if (!UIPanelManager::instance().PanelIsOpen(PanelName::GuidePanel))
        {
            state.SkipWithError("the guide overlay did not open");
            return;
        }
    }
    Frames(10);
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        Frame();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const engine::FrameStats stats = engine::RenderSystem::LastStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    if (const char* shot = std::getenv("SCREEN_BENCH_SHOT"))
    {
        engine::RenderSystem::SaveScreenshotPng(std::string(shot) + "-" + name + ".png");
    }
}

void BM_Logo(benchmark::State& state)
{
    ScreenFrame(state, Screen::Logo, "logo");
}
void BM_Home(benchmark::State& state)
{
    ScreenFrame(state, Screen::Home, "home");
}
void BM_Play(benchmark::State& state)
{
    ScreenFrame(state, Screen::Play, "play");
}
void BM_PlayWithGuide(benchmark::State& state)
{
    ScreenFrame(state, Screen::PlayWithGuide, "guide");
}
} // namespace

BENCHMARK(BM_Logo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_Home)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_Play)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_PlayWithGuide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

BENCHMARK_MAIN();
