// Simulation cost of the playing field (everything but drawing: rings, arcs, physics, tweens, routines)
// per 60 Hz frame on the heaviest shipped stage, with balls in flight, and the cost of building that
// stage's rings.
//   ./FieldBench
#include "data/AchieveManager.h"
#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "engine/app/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "framework/GameTypes.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/CircleItem.h"
#include "gameplay/NewCircleControl.h"
#include "platform/InlandSdkTools.h"
#include "platform/RecordingTransport.h"
#include "screens/NewGamePanel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace
{
struct Heaviest
{
    int bigLevel = 0;
    const CircleData* row = nullptr;
    LevelData stage;
    int arcs = 0;
};

// The stage with the most arc slots over all shipped big levels.
Heaviest FindHeaviest()
{
    Heaviest best;
    for (NewLevelValue& level : ConfigControl::instance().NewLevelConf().dataMaps)
    {
        for (const LevelData& stage : level.AllLevel())
        {
            const CircleData* row = ConfigControl::instance().SmallLevelConf().GetValueById(stage.LevelID);
            if (row == nullptr)
            {
                continue;
            }
            int arcs = 0;
            for (const OneCircleData& ring : row->AllCircle())
            {
                arcs += static_cast<int>(ring.HitState.size());
            }
            if (arcs > best.arcs)
            {
                best = {level.id, row, stage, arcs};
            }
        }
    }
    return best;
}

class Field
{
public:
    Field()
    {
        static const bool ready = [] {
            engine::Log::SetLevel(engine::LogLevel::Error);
            const auto data = std::filesystem::temp_directory_path() / "ringshot-fieldbench";
            std::filesystem::create_directories(data);
            engine::AppFolders::SetAssets((std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string());
            engine::AppFolders::SetData(data.string());
            engine::RegisterEngineTypes();
            RegisterGameTypes();
            engine::KeyValueStore::Open(":memory:");
            InlandSdkTools::SetTransport(std::make_shared<RecordingTransport>());
            AchieveManager::instance().Initialize();
            return true;
        }();
        (void)ready;
        engine::Random::Seed(7);
        engine::Scene::Current().Clear();
        engine::Templates::Instantiate("GameRoot");
        Frames(2);
        heaviest = FindHeaviest();
    }

    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            engine::Scene::Current().Update(engine::Clock::FixedDelta());
        }
    }

    // Opens the heaviest stage and waits until every ring has opened.
    bool Open()
    {
        if (heaviest.row == nullptr)
        {
            return false;
        }
        NewGamePanel::CurBigLevel = heaviest.bigLevel;
        NewGamePanel::CurLevelIdx = 0;
        NewCircleControl& control = NewCircleControl::instance();
        control.IniLevel(heaviest.row, heaviest.stage, 0);
        control.MapMoveRotate();
        control.IniCenter();
        Frames(150);
        return NewCircleControl::IsGamePlay();
    }

    Heaviest heaviest;
};

void BM_FieldFrame(benchmark::State& state)
{
    Field field;
    if (!field.Open())
    {
        state.SkipWithError("the heaviest stage did not open");
        return;
    }
    C3PlayerControl& launcher = C3PlayerControl::instance();
    int frame = 0;
    for (auto _ : state)
    {
        // Keep three balls in the air: one fired every 20 frames.
        if (++frame % 20 == 0 && launcher.UsedBalls().size() < 3)
        {
            launcher.CurBallNum(10);
            launcher.FireBall();
        }
        engine::Scene::Current().Update(engine::Clock::FixedDelta());
    }
    state.counters["arcs"] = field.heaviest.arcs;
    state.counters["rings"] = field.heaviest.row->num;
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

void BM_StageBuild(benchmark::State& state)
{
    Field field;
    if (!field.Open())
    {
        state.SkipWithError("the heaviest stage did not open");
        return;
    }
    NewCircleControl& control = NewCircleControl::instance();
    for (auto _ : state)
    {
        control.CreateCircle();
        state.PauseTiming();
        control.ClearCircle();
        Field::Frames(1);
        state.ResumeTiming();
    }
    state.counters["arcs"] = field.heaviest.arcs;
}
BENCHMARK(BM_StageBuild)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
