/*
 * Runs the start-up object MainMono in a test scene with an in-memory key-value store and a host
 * transport that answers for the platform and notes when each request came. Create builds the
 * object from JSON and stops after its creation hook, so a test can call single start-up steps by
 * hand; Start also runs the first frame and with it the whole start-up sequence. The tests then
 * cover the timing of idle ads, the share reward, the conversion of old saves, achievements,
 * settings and debug operations. Singletons, store and language are shared by the whole process,
 * so the fixture resets them around each test.
 */
#include "support/EngineFixture.h"
#include "support/ShippedFolders.h"
#include "support/TimedTransport.h"

#include "data/AchieveManager.h"
#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "engine/app/Application.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/AppConst.h"
#include "framework/BasePanel.h"
#include "framework/MainMono.h"
#include "framework/SingletonRegistry.h"
#include "framework/SoundManager.h"
#include "framework/UIPanelManager.h"
#include "platform/GameADManager.h"
#include "platform/InlandSdkTools.h"
#include "platform/PurchaserManager.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Length of one frame in seconds, used as the unit for the timing tolerance.
constexpr double kFrame = 1.0 / 60.0;

class MainMonoTest : public EngineFixture
{
  protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        folders.Use();
        SingletonRegistry::ResetAll();
        AppConst::ResetLanguage();
        engine::KeyValueStore::Open(":memory:");
        // A host with ads, like a phone: the ad set-up raises the ad-state event.
        host = std::make_shared<TimedTransport>();
        host->Answer("includeAD", true);
        host->Answer("isReadyRewardVideo", true);
        InlandSdkTools::SetTransport(host);
        MainMono::ShareCallBack = nullptr;
    }
    // The scene is cleared first, then the singletons are reset, and only then is the store
    // closed, so whatever objects and singletons do while going away still finds it open.
    void TearDown() override
    {
        // The callback is static and may hold references to locals of the test that has just
        // ended, so it must not stay behind for the next resume.
        MainMono::ShareCallBack = nullptr;
        engine::Scene::Current().Clear();
        SingletonRegistry::ResetAll();
        AppConst::ResetLanguage();
        engine::KeyValueStore::Close();
        folders.Restore();
        EngineFixture::TearDown();
    }

    // The start-up object as the scene makes it, with extra field values; its creation hook runs.
    MainMono& Create(nlohmann::json fields = nlohmann::json::object())
    {
        // The first panel (HomePanel by default) is a bare one, created already.
        UIPanelManager::instance().AddPanel(&FakePanel(PanelName::HomePanel));
        // The field values go in through the template because the creation hook already uses them,
        // as the language test shows; setting them on the returned object would come too late.
        const nlohmann::json document = {{"name", "Main"},
                                         {"components", {{{"type", "MainMono"}, {"fields", fields}}}}};
        engine::SceneObject* object = engine::Templates::InstantiateJson(document, nullptr, "test scene");
        return *object->GetComponent<MainMono>();
    }
    // Created and started (the start-up sequence runs in the first frame).
    MainMono& Start(nlohmann::json fields = nlohmann::json::object())
    {
        MainMono& mono = Create(std::move(fields));
        Step();
        return mono;
    }

    // Game times of the interstitial requests whose argument is "noaction". Matching on the
    // argument keeps requests made for other reasons out of the timeline.
    std::vector<double> IdleRequests() const
    {
        const HostArgs noaction{std::string("noaction")};
        return host->TimesOf("loadAndShowInterstitialVideoAd", &noaction);
    }

    // A panel with a name and nothing else. The scene owns it, so the reference is good until the
    // scene is cleared. It is not registered here; Create does that itself for the home panel.
    static BasePanel& FakePanel(PanelName name)
    {
        engine::SceneObject* object = engine::Scene::Current().CreateObject(PanelNameText(name));
        auto* panel = object->AddComponent<BasePanel>();
        panel->panel_name = name;
        return *panel;
    }

    static void OldLevel(int oldNumber) { engine::KeyValueStore::SetInt("key_new_curlevelid", oldNumber); }
    // Reads the current level index of a constellation as the number of levels won: with levels 0
    // to 13 won, the index stands at 14.
    static int LevelsWon(int constellationId)
    {
        return PlayerData::instance().GetCurLevelID(constellationId);
    }

    ShippedFolders folders;
    std::shared_ptr<TimedTransport> host;
};

// --- idle interstitial ---------------------------------------------------------------------------

struct IdleAction
{
    enum Kind
    {
        TouchDown,
        TouchUp,
        Resume,
        OpenGame,
        CloseGame,
        OpenStore,
        CloseStore,
        RewardedVideo,
    };
    // Game time in seconds. A script has to be sorted by it, as the test walks through the script
    // once and never looks back.
    double at;
    Kind kind;
};

struct IdleCase
{
    const char* name;
    std::vector<IdleAction> script;
    // The number of requests is compared exactly, so this must not fall within a few frames of an
    // expected one. AdStateEventWaitsSixtySeconds stops at 240 because the next request would come
    // at 250.
    double until;
    std::vector<double> checks; // game times of the "noaction" requests
};

class IdleTimeline : public MainMonoTest, public ::testing::WithParamInterface<IdleCase>
{
};

TEST_P(IdleTimeline, RequestsTheIdleInterstitialOnTime)
{
    const IdleCase& c = GetParam();
    Start();
    BasePanel& game = FakePanel(PanelName::NewGamePanel);
    BasePanel& store = FakePanel(PanelName::StorePanel);
    UIPanelManager& panels = UIPanelManager::instance();
    std::size_t next = 0;
    while (engine::Clock::Time() < c.until)
    {
        // Applies the actions that are due before the frame is stepped, several in one frame if
        // need be. The small margin makes up for rounding in the summed frame times, which could
        // otherwise delay an action by a frame.
        while (next < c.script.size() && c.script[next].at <= engine::Clock::Time() + 1e-6)
        {
            switch (c.script[next].kind)
            {
            case IdleAction::TouchDown:
                engine::Input::Inject({engine::InputEvent::Type::Down, 0, {288.0f, 900.0f}});
                break;
            case IdleAction::TouchUp:
                engine::Input::Inject({engine::InputEvent::Type::Up, 0, {288.0f, 900.0f}});
                break;
            case IdleAction::Resume:
                // False means that the app comes back, so this is a resume without a pause before
                // it.
                engine::Scene::Current().BroadcastAppPause(false);
                break;
            case IdleAction::OpenGame:
                panels.OpenPanel(&game);
                break;
            case IdleAction::CloseGame:
                panels.ClosePanel(&game);
                break;
            case IdleAction::OpenStore:
                panels.OpenPanel(&store);
                break;
            case IdleAction::CloseStore:
                panels.ClosePanel(&store);
                break;
            case IdleAction::RewardedVideo:
                GameADManager::instance().PlayAwardVideo(AwardAdType::free);
                break;
            }
            ++next;
        }
        Step();
    }
    const std::vector<double> got = IdleRequests();
    // A wrong count ends the test here, since the loop below uses the same index for both lists.
    ASSERT_EQ(got.size(), c.checks.size()) << ::testing::PrintToString(got);
    for (std::size_t i = 0; i < got.size(); ++i)
    {
        // The start-up frame and the last touching frame each add a frame.
        EXPECT_NEAR(got[i], c.checks[i], 3 * kFrame) << "check " << i;
    }
}

// After its first request a chain asks again every 45 s: one gives 60, 105, 150, 195 and 240, the
// other 180 and 225. Touch, resume and the ad-state event replace both chains with a single one.
// Lifting the finger at 61 leads to 106, a resume at 10 to 55, and the event at 10 to 70, as it
// waits 60 s first. An open game or store panel only silences the requests that fall due
// meanwhile: 60 and 105 are missing, but 150 and 180 come as planned.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdleTimeline,
    ::testing::Values(
        // The ad set-up's event gives the 60 s chain, the start-up's own call the 180 s one.
        IdleCase{"NoTouchRunsTwoChains", {}, 250.0, {60, 105, 150, 180, 195, 225, 240}},
        IdleCase{"FingerHeldForAMinute",
                 {{1.0, IdleAction::TouchDown}, {61.0, IdleAction::TouchUp}},
                 250.0,
                 {106, 151, 196, 241}},
        IdleCase{"InGameScreenOpenAsksNoAd",
                 {{0.0, IdleAction::OpenGame}, {120.0, IdleAction::CloseGame}},
                 250.0,
                 {150, 180, 195, 225, 240}},
        IdleCase{"StoreOpenAsksNoAd",
                 {{0.0, IdleAction::OpenStore}, {120.0, IdleAction::CloseStore}},
                 250.0,
                 {150, 180, 195, 225, 240}},
        IdleCase{"ResumeLeavesOneChain", {{10.0, IdleAction::Resume}}, 250.0, {55, 100, 145, 190, 235}},
        IdleCase{"AdStateEventWaitsSixtySeconds",
                 {{10.0, IdleAction::RewardedVideo}},
                 240.0,
                 {70, 115, 160, 205}}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

// --- share reward ------------------------------------------------------------------------------

TEST_F(MainMonoTest, ShareRewardRunsOnceAtTheNextResume)
{
    // The object must be in the scene, since the pause and resume broadcasts below reach it there.
    Start();
    std::vector<std::string> ran;
    // Replaced by the next call before any resume, so "first" must never run: one callback is
    // kept, not a queue.
    MainMono::SetShareCallBack([&] { ran.push_back("first"); });
    MainMono::SetShareCallBack(
        [&]
        {
            ran.push_back("second");
            // A share started from inside the reward waits for the next resume.
            MainMono::SetShareCallBack([&] { ran.push_back("third"); });
        });
    engine::Scene& scene = engine::Scene::Current();
    scene.BroadcastAppPause(true);
    EXPECT_TRUE(ran.empty());
    // The callback has to be taken out of ShareCallBack before it runs. Clearing it afterwards
    // would throw away "third", which is set during the run.
    scene.BroadcastAppPause(false);
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
    scene.BroadcastAppPause(false);
    // A resume with nothing waiting; the list must not grow.
    scene.BroadcastAppPause(false);
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "third"}));
    EXPECT_FALSE(MainMono::ShareCallBack);
}

// --- old save ----------------------------------------------------------------------------------

struct OldSaveCase
{
    const char* name;
    // The cases fit one won level for every four of n: 59 gives 14, 60 and 61 give 15, and 70
    // gives 17, which is the 15 of constellation 1 and 2 more.
    int oldNumber; // stored under "key_new_curlevelid"; n is one more
    int firstWon;  // levels of constellation 1 marked won
    int secondWon; // of constellation 2
};

class OldSaveConversion : public MainMonoTest, public ::testing::WithParamInterface<OldSaveCase>
{
};

TEST_P(OldSaveConversion, MarksTheLevelsOfTheOldNumber)
{
    const OldSaveCase& c = GetParam();
    OldLevel(c.oldNumber);
    // Create does not run the start-up sequence, so the test prepares the achievements itself
    // before it calls the conversion.
    AchieveManager::instance().Initialize();
    MainMono& mono = Create();
    mono.DealOldLevelData();
    EXPECT_EQ(LevelsWon(1), c.firstWon);
    EXPECT_EQ(LevelsWon(2), c.secondWon);
    // The flag is stored even when there was nothing to convert, as in FreshInstall.
    EXPECT_EQ(engine::KeyValueStore::GetInt("key_dealOldLevelData"), 1);
    if (c.firstWon > 0)
    {
        // Won with a used time of 1 and the three-star score.
        const auto record = PlayerData::instance().GetLevelState(1, 0);
        // Stops the test if there is no record, because the lines below read through the optional.
        ASSERT_TRUE(record.has_value());
        ConfigControl& tables = ConfigControl::instance();
        // The expected score is taken from the first level of constellation 1 in the tables, so
        // the test still holds when the shipped scores change.
        NewLevelValue* level =
            tables.NewLevelConf().GetValueById(tables.ConstellationConf().GetValueById(1)->LevelIDs()[0]);
        ASSERT_NE(level, nullptr);
        level->GetAllScore();
        EXPECT_EQ(record->maxscore, level->three_star_score);
        EXPECT_EQ(record->usetime, 1);
        EXPECT_TRUE(record->IsPass());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OldSaveConversion,
                         ::testing::Values(OldSaveCase{"FreshInstall", 0, 0, 0},
                                           OldSaveCase{"N59", 58, 14, 0}, OldSaveCase{"N60", 59, 15, 0},
                                           OldSaveCase{"N61", 60, 15, 0}, OldSaveCase{"N70", 69, 15, 2}),
                         [](const ::testing::TestParamInfo<OldSaveCase>& info)
                         { return std::string(info.param.name); });

// Old saves the shipped tables do not fit: whatever cannot be marked is skipped, and the done flag
// is stored so the next start does not try again.
struct BadOldSaveCase
{
    const char* name;
    int oldNumber;
    // Edits a copy of the constellation table before it is put to use. At least one row has to
    // remain, because the test reads the id of the last one.
    std::function<void(ConstellationConfig&)> change;
    int firstWon; // the level after the last one of constellation 1 marked won
    int lastWon;  // of the last constellation in the table
};

class BadOldSave : public MainMonoTest, public ::testing::WithParamInterface<BadOldSaveCase>
{
};

TEST_P(BadOldSave, SkipsWhatIsMissingAndStoresTheFlag)
{
    const BadOldSaveCase& c = GetParam();
    ConstellationConfig table = ConfigControl::instance().ConstellationConf();
    c.change(table);
    // Taken before the table is moved into ConfigControl; afterwards the local table must not be
    // read.
    const int lastId = table.dataMaps.back().id;
    ConfigControl::instance().Use(std::move(table));
    OldLevel(c.oldNumber);
    AchieveManager::instance().Initialize();
    Create().DealOldLevelData();
    EXPECT_EQ(engine::KeyValueStore::GetInt("key_dealOldLevelData"), 1);
    EXPECT_EQ(LevelsWon(1), c.firstWon);
    EXPECT_EQ(LevelsWon(lastId), c.lastWon);
}

// An old number of 60 asks for 15 levels. A constellation cut to 10 gives 10, and the other 5 are
// not carried over. With an unknown id in the fifteenth place the 14 before it still count. In the
// last case only constellation 1 is left, so both expected numbers describe the same row and the 2
// levels beyond it are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOldSave,
    ::testing::Values(
        BadOldSaveCase{"PastTheShippedConstellations", 9999, [](ConstellationConfig&) {}, 15, 15},
        BadOldSaveCase{"ShortConstellation", 60,
                       [](ConstellationConfig& t) { t.dataMaps[0].levelID = "1,2,3,4,5,6,7,8,9,10"; }, 10, 0},
        BadOldSaveCase{"MissingBigLevel", 60,
                       [](ConstellationConfig& t)
                       { t.dataMaps[0].levelID = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,99999"; },
                       14, 0},
        BadOldSaveCase{"MissingPartialConstellation", 69,
                       [](ConstellationConfig& t) { t.dataMaps.resize(1); }, 15, 15}),
    [](const ::testing::TestParamInfo<BadOldSaveCase>& info) { return std::string(info.param.name); });

TEST_F(MainMonoTest, StartUpWithTheConversionDoneChangesNoRecord)
{
    // Without this flag the old number 69 would mark 15 levels and 2 more, as in case N70, so the
    // zeros below show that start-up respects it.
    engine::KeyValueStore::SetInt("key_dealOldLevelData", 1);
    OldLevel(69);
    Start();
    EXPECT_EQ(LevelsWon(1), 0);
    EXPECT_EQ(LevelsWon(2), 0);
}

// --- constellation achievements ----------------------------------------------------------------

TEST_F(MainMonoTest, FinishedConstellationsCompleteTheirAchievementAndMissingRowsAreSkipped)
{
    ConstellationConfig constellations = ConfigControl::instance().ConstellationConf();
    // Leaves a gap in the middle of the table: the check must pass over the missing constellation
    // instead of stopping or failing there.
    std::erase_if(constellations.dataMaps, [](const ConstellationValue& row) { return row.id == 3; });
    ConfigControl::instance().Use(std::move(constellations));
    AchievementConfig achievements = ConfigControl::instance().AchievementConf();
    std::erase_if(achievements.dataMaps,
                  [](const AchievementValue& row) { return row.type == 15 && row.param == 2; });
    ConfigControl::instance().Use(std::move(achievements));
    // Comes after both tables are replaced, so that the achievements start from the reduced ones.
    AchieveManager::instance().Initialize();
    OldLevel(119); // constellations 1 and 2 finished
    MainMono& mono = Create();
    // Has to run before the check, which looks at the levels won. The old number 119 means n =
    // 120, so 30 levels, 15 in each of the first two constellations.
    mono.DealOldLevelData();
    mono.ExamAchieveLevelState();
    EXPECT_TRUE(AchieveManager::instance().GetAchievementState("10033"));
    // Constellation 2 is finished too, but its achievement row was removed above, so nothing more
    // than the first achievement may be completed.
    EXPECT_FALSE(AchieveManager::instance().GetAchievementState("10035"));
    EXPECT_FALSE(AchieveManager::instance().GetAchievementState("10036"));
}

// --- creation hook and start-up ----------------------------------------------------------------

TEST_F(MainMonoTest, LanguageOverrideIsSetWhenTheObjectIsCreated)
{
    // The override is chosen to differ from the language of the machine running the test; with the
    // same one the two halves could not be told apart.
    const DeviceLanguage device = AppConst::DeviceLanguageFromLocale();
    const DeviceLanguage other =
        device == DeviceLanguage::Chinese ? DeviceLanguage::English : DeviceLanguage::Chinese;
    Create({{"uselg", false}, {"lg", static_cast<int>(other)}});
    EXPECT_EQ(AppConst::CurLanguage(), device);
    // The first object and the language it left behind have to go, or the second half could read a
    // stale value.
    engine::Scene::Current().Clear();
    AppConst::ResetLanguage();
    Create({{"uselg", true}, {"lg", static_cast<int>(other)}});
    EXPECT_EQ(AppConst::CurLanguage(), other);
}

TEST_F(MainMonoTest, StartUpAppliesTheSoundSettingsAndStoresTheLoginTime)
{
    // One setting feeds two layers with opposite signs: 0.5 puts layer 5 at -0.5 and layer 6 at
    // 0.5.
    Start({{"sound_Left_Right", 0.5}});
    SoundManager& sound = SoundManager::instance();
    EXPECT_FLOAT_EQ(sound.GetPanStereoByLayer(5), -0.5f);
    EXPECT_FLOAT_EQ(sound.GetPanStereoByLayer(6), 0.5f);
    EXPECT_FLOAT_EQ(sound.GetVolumeByLayer(1), 1.0f);
    EXPECT_FLOAT_EQ(sound.GetVolumeByLayer(0), 0.0f);
    EXPECT_FALSE(PlayerData::instance().GetLastLoginTime().empty());
    EXPECT_TRUE(PurchaserManager::instance().IsInitialized());
    EXPECT_TRUE(UIPanelManager::instance().PanelIsOpen(PanelName::HomePanel));
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
}

// --- debug operations --------------------------------------------------------------------------

TEST_F(MainMonoTest, DebugOperationsChangeNothingUnlessSwitchedOn)
{
    MainMono& mono = Start();
    // A witness for ClearData: if that operation did anything while switched off, this key would
    // be gone.
    engine::KeyValueStore::SetInt("key_keep", 7);
    const int gold = PlayerData::instance().GetPlayerGold();
    for (const char* operation : {"ClearData", "AddGoldNum", "CreateOldData"})
    {
        // True only says that the operation was found by its name and called; the checks after the
        // loop show that it changed nothing.
        EXPECT_TRUE(engine::TypeRegistry::Call(mono, operation)) << operation;
    }
    EXPECT_EQ(engine::KeyValueStore::GetInt("key_keep"), 7);
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), gold);
    // Stored by the conversion during Start. CreateOldData removes it further down, so that the
    // next start would convert again.
    EXPECT_TRUE(engine::KeyValueStore::HasKey("key_dealOldLevelData"));

    mono.debugOperations = true;
    mono.AddGoldNum();
    EXPECT_EQ(PlayerData::instance().GetPlayerGold(), gold + mono.gold);
    mono.CreateOldData();
    EXPECT_FALSE(engine::KeyValueStore::HasKey("key_dealOldLevelData"));
    EXPECT_EQ(engine::KeyValueStore::GetInt("key_new_curlevelid"), mono.TestOldLevel);
    // Comes last because it empties the store that the checks above read from.
    mono.ClearData();
    EXPECT_FALSE(engine::KeyValueStore::HasKey("key_keep"));
}

} // namespace
