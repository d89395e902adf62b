// Simulation cost of the playing field (everything but drawing: rings, arcs, physics, tweens, routines)
// per 60 Hz frame, and the cost of building a stage's rings: on the heaviest shipped stage, and on
// made-up stages whose rings, arcs per ring and balls in flight are the benchmark's arguments.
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
#include <string>
#include <memory>

namespace
{
// The winning stage together with what is needed to open it again. `row` is borrowed from the
// config table, not owned, and stays null until a stage with at least one arc slot is found.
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
                // A stage whose LevelID has no row in the small-level table cannot be opened, so
                // it does not compete.
                continue;
            }
            int arcs = 0;
            for (const OneCircleData& ring : row->AllCircle())
            {
                // Every entry of HitState counts as one slot, whatever its value.
                arcs += static_cast<int>(ring.HitState.size());
            }
            // The strict comparison keeps the first of equals: with totals 40, 52, 52 the second
            // stage wins. A stage with 0 slots never replaces the empty start value.
            if (arcs > best.arcs)
            {
                best = {level.id, row, stage, arcs};
            }
        }
    }
    return best;
}

// Puts the game's shared scene and singletons into a known state for one benchmark run. Since that
// state is global, a second Field clears the scene the first one was using.
class Field
{
public:
    Field()
    {
        // Runs once per process, because the benchmark library may call a benchmark function
        // several times while it settles the iteration count. Later Fields reuse the folders,
        // registered types and open store, and only rebuild the scene.
        static const bool ready = [] {
            engine::Log::SetLevel(engine::LogLevel::Error);
            const auto data = std::filesystem::temp_directory_path() / "ringshot-fieldbench";
            std::filesystem::create_directories(data);
            engine::AppFolders::SetAssets(RINGSHOT_SOURCE_DIR "/assets");
            engine::AppFolders::SetData(data.string());
            engine::RegisterEngineTypes();
            RegisterGameTypes();
            engine::KeyValueStore::Open(":memory:");
            InlandSdkTools::SetTransport(std::make_shared<RecordingTransport>());
            AchieveManager::instance().Initialize();
            return true;
        }();
        (void)ready;
        // Reseeding for each Field starts every run from the same random sequence.
        engine::Random::Seed(7);
        engine::Scene::Current().Clear();
        engine::Templates::Instantiate("GameRoot");
        Frames(2);
        heaviest = FindHeaviest();
    }

    // Advances the scene by fixed steps without waiting for real time. It is static so that
    // BuildRepeatedly can use it without a Field.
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
        return Open(*heaviest.row, heaviest.bigLevel, heaviest.stage);
    }

    // Opens a made-up stage of plain arcs in the heaviest stage's place; rings turn in turn.
    bool Open(int rings, int arcsPerRing)
    {
        if (heaviest.row == nullptr)
        {
            return false;
        }
        // Starting from a blank row leaves nothing behind from an earlier call; the id is that of
        // the real row it replaces.
        made = CircleData{};
        made.id = heaviest.row->id;
        made.num = rings;
        std::string hits;
        // Builds a comma-separated list with one "1" per arc: 3 arcs give "1,1,1".
        for (int a = 0; a < arcsPerRing; ++a)
        {
            hits += a == 0 ? "1" : ",1";
        }
        // Hit and RingSpeed count rings from 1. The speed grows by 6 per ring, from 36 for ring 1
        // to 60 for ring 5.
        for (int k = 1; k <= rings; ++k)
        {
            made.Hit(k) = hits;
            made.RingSpeed(k) = 30.0f + 6.0f * static_cast<float>(k);
        }
        return Open(made, heaviest.bigLevel, heaviest.stage);
    }

    Heaviest heaviest;
    // A member rather than a local of Open, since the ring control is handed its address and the
    // field goes on running after Open returns.
    CircleData made;

private:
    static bool Open(const CircleData& row, int bigLevel, const LevelData& stage)
    {
        NewGamePanel::CurBigLevel = bigLevel;
        NewGamePanel::CurLevelIdx = 0;
        NewCircleControl& control = NewCircleControl::instance();
        control.IniLevel(&row, stage, 0);
        control.MapMoveRotate();
        control.IniCenter();
        // 150 steps are 2.5 s of game time at 60 Hz; only then is the control asked whether play
        // has begun.
        Frames(150);
        return NewCircleControl::IsGamePlay();
    }
};

// Frames with up to `balls` balls in the air, one fired every 20 frames while there are fewer.
void RunFrames(benchmark::State& state, std::size_t balls)
{
    C3PlayerControl& launcher = C3PlayerControl::instance();
    int frame = 0;
    for (auto _ : state)
    {
        // The first shot comes on frame 20, so 3 balls need at least 60 frames to be launched.
        // With `balls` at 0 the size test is never true and nothing is fired.
        if (++frame % 20 == 0 && launcher.UsedBalls().size() < balls)
        {
            // Setting the count before each shot keeps a long run from depending on how many balls
            // it has already fired.
            launcher.CurBallNum(10);
            launcher.FireBall();
        }
        engine::Scene::Current().Update(engine::Clock::FixedDelta());
    }
}

void BM_FieldFrame(benchmark::State& state)
{
    Field field;
    if (!field.Open())
    {
        state.SkipWithError("the heaviest stage did not open");
        return;
    }
    RunFrames(state, 3);
    state.counters["arcs"] = field.heaviest.arcs;
    state.counters["rings"] = field.heaviest.row->num;
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

void BM_FieldFrameWork(benchmark::State& state)
{
    Field field;
    if (!field.Open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
    {
        state.SkipWithError("the made-up stage did not open");
        return;
    }
    RunFrames(state, static_cast<std::size_t>(state.range(2)));
}
// Growth along each of rings, arcs per ring and balls from a heavy field (5 x 12, 3 balls).
BENCHMARK(BM_FieldFrameWork)
    ->ArgNames({"rings", "arcs", "balls"})
    ->Args({1, 12, 3})
    ->Args({3, 12, 3})
    ->Args({5, 12, 3})
    ->Args({5, 4, 3})
    ->Args({5, 24, 3})
    ->Args({5, 12, 0})
    ->Args({5, 12, 10})
    ->Unit(benchmark::kMicrosecond);

// Times CreateCircle alone. Clearing and one scene update follow with the clock paused, so rings
// do not pile up from one iteration to the next. The caller must have opened a stage first.
void BuildRepeatedly(benchmark::State& state)
{
    NewCircleControl& control = NewCircleControl::instance();
    for (auto _ : state)
    {
        control.CreateCircle();
        state.PauseTiming();
        control.ClearCircle();
        Field::Frames(1);
        state.ResumeTiming();
    }
}

void BM_StageBuild(benchmark::State& state)
{
    Field field;
    if (!field.Open())
    {
        state.SkipWithError("the heaviest stage did not open");
        return;
    }
    BuildRepeatedly(state);
    state.counters["arcs"] = field.heaviest.arcs;
}
BENCHMARK(BM_StageBuild)->Unit(benchmark::kMicrosecond);

void BM_StageBuildWork(benchmark::State& state)
{
    // Must stay alive until BuildRepeatedly returns, as the made-up row being built from is its
    // member.
    Field field;
    if (!field.Open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
    {
        state.SkipWithError("the made-up stage did not open");
        return;
    }
    BuildRepeatedly(state);
}
BENCHMARK(BM_StageBuildWork)
    ->ArgNames({"rings", "arcs"})
    ->Args({1, 12})
    ->Args({3, 12})
    ->Args({5, 12})
    ->Args({5, 4})
    ->Args({5, 24})
    ->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
