/*
 * Runs the game's start-up, the idle ad timer and a set of debug operations. OnCreate may set the
 * language; OnStart then works through numbered steps whose order matters, as the tables are
 * loaded before the old save is converted and achievements are checked against them. One delayed
 * OpenAds call is kept pending: touches, resumes and ad state changes restart it, and OpenAds
 * books its own successor. OnAppPause also pays a stored share reward. The debug operations first
 * ask DebugAllowed and then act on the shared managers or the key-value store.
 */
#include "framework/MainMono.h"

#include "data/AchieveManager.h"
#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "engine/app/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "framework/AppConst.h"
#include "framework/Scheduler.h"
#include "framework/SoundManager.h"
#include "framework/UIPanelManager.h"
#include "gameplay/C3PlayerControl.h"
#include "platform/GameADManager.h"
#include "platform/InlandSdkTools.h"
#include "platform/PurchaserManager.h"
#include "presentation/C3CameraControl.h"
#include "presentation/GameQuality.h"

namespace
{
// The old layout: 4 old levels made one level, 60 old levels one constellation of 15 levels.
constexpr int kOldLevelsPerLevel = 4;
constexpr int kOldLevelsPerConstellation = 60;
constexpr int kLevelsPerConstellation = 15;
constexpr const char* kOldLevelKey = "key_new_curlevelid";
constexpr int kFirstConstellationId = 1;
constexpr int kLastConstellationId = 8;

void Step(int number, const std::string& what)
{
    engine::Log::Info(engine::Format("start-up {0}: {1}", number, what));
}
} // namespace

// There is one slot: an action set before the next resume replaces the one waiting there.
// OnAppPause runs it once and empties the slot.
void MainMono::SetShareCallBack(std::function<void()> action)
{
    ShareCallBack = std::move(action);
}

void MainMono::OnCreate()
{
    // Without uselg the language AppConst already has stays in use.
    if (uselg)
    {
        AppConst::SetLanguage(lg);
        engine::Log::Info("Interface language set by the scene: " + AppConst::LanguageName(lg));
    }
}

void MainMono::OnStart()
{
    Step(1, "listen to the ad state");
    // The lambda captures this, so the connection is kept in adState_ for OnDestroy to cut;
    // otherwise a later event would call into a destroyed object.
    adState_ = GameADManager::eventUpdateAdState.Connect([this] { GameADManager_eventUpdateAdState(); });

    Step(2, "60 frames per second, screen kept awake");
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetKeepScreenAwake(true);

    Step(3, "open " + PanelNameText(FirstPanel));
    UIPanelManager::instance().OpenPanel(FirstPanel, {});

    Step(4, "stored sound and music volumes");
    PlayerData& player = PlayerData::instance();
    player.UpdateVolume();
    player.UpdateBGM();

    Step(5, "pan the left and right effect layers");
    SoundManager& sound = SoundManager::instance();
    // The two layers get opposite pans: a sound_Left_Right of 0.5 puts layer 5 at -0.5 and layer 6
    // at 0.5.
    sound.SetPanStereoByLayer(5, -sound_Left_Right);
    sound.SetPanStereoByLayer(6, sound_Left_Right);

    Step(6, "load the core tables");
    // Has to come before step 11, which reads the constellation, level and achievement tables. The
    // first panel is opened earlier, so its opening code must not count on this load.
    ConfigControl::instance().IniAllConfig();

    Step(7, "achievements, ads, store products");
    AchieveManager::instance().Initialize();
    GameADManager::instance().Initialize();
    PurchaserManager::instance().Initialize();

    Step(8, "store the login time");
    player.SaveLoginTime();

    Step(9, "apply the render quality");
    C3CameraControl::instance().SetQuality(GameQuality::GetQualityData());

    Step(10, engine::Format("first idle check in {0} s", waittime_ad_first));
    // The call is booked by name, and ResetOpenAds cancels it by the same name. RegisterMainMono
    // registers the method under that text too, so a rename has to change all of them.
    Invoke("OpenAds", waittime_ad_first);

    Step(11, "old-save conversion, constellation achievements, ball skins");
    // The conversion goes first, so that the achievement check sees the levels it marks as won.
    DealOldLevelData();
    ExamAchieveLevelState();
    player.UpdateAllBullet();
    engine::Log::Info("start-up done");
}

void MainMono::Update()
{
    Scheduler::Instance().Update();
    if (engine::Input::TouchCount() > 0)
    {
        // Runs on each frame with a finger down, so the wait is counted from the last touched
        // frame.
        ResetOpenAds(waittime_ad);
    }
}

void MainMono::OnAppPause(bool paused)
{
    if (paused)
    {
        return;
    }
    // Time spent in the background does not count as idle: the wait starts afresh on resume.
    ResetOpenAds(waittime_ad);
    // Taken out before it runs, so a reward it stores itself waits for the next resume.
    std::function<void()> reward = std::move(ShareCallBack);
    // A moved-from std::function may hold anything, so the slot is emptied explicitly. Doing it
    // after the call would wipe a reward stored by the call itself.
    ShareCallBack = nullptr;
    if (reward)
    {
        engine::Log::Info("Resumed: paying the pending share reward");
        reward();
    }
}

void MainMono::OnDestroy()
{
    adState_.Disconnect();
}

// --- idle interstitial -------------------------------------------------------------------------

void MainMono::ResetOpenAds(float time)
{
    // Cancelling first keeps one check pending. Without it each touched frame would book another
    // one.
    CancelInvoke("OpenAds");
    Invoke("OpenAds", time);
}

void MainMono::OpenAds()
{
    UIPanelManager& panels = UIPanelManager::instance();
    GameADManager& ads = GameADManager::instance();
    // All three must hold: isOpenAd is false and neither the game panel nor the store panel is
    // open.
    const bool ask = !ads.isOpenAd() && !panels.PanelIsOpen(PanelName::NewGamePanel) &&
                     !panels.PanelIsOpen(PanelName::StorePanel);
    engine::Log::Info(engine::Format("Idle check at {0} s: {1}", engine::Clock::Time(),
                                     ask ? "asking for an interstitial" : "in a game or the store, no ad"));
    if (ask)
    {
        ads.ShowInterstitialVideoAd(InterstitialVideoAdType::noaction);
    }
    // Booked whether or not an ad was asked for, so the checks go on without a touch.
    Invoke("OpenAds", waittime_ad);
}

void MainMono::GameADManager_eventUpdateAdState()
{
    // Swaps the pending wait for kAdStateWait once; the check that follows goes back to
    // waittime_ad.
    ResetOpenAds(kAdStateWait);
}

// --- old save and achievements -----------------------------------------------------------------

int MainMono::MarkLevelsWon(const ConstellationValue& constellation, int count)
{
    // Marks the first count levels of the constellation as won and returns how many were really
    // marked. Levels that are skipped are left out of the number, which the caller adds up for its
    // log line.
    const std::vector<int>& levelIds = constellation.LevelIDs();
    NewLevelConfig& levels = ConfigControl::instance().NewLevelConf();
    int marked = 0;
    for (int i = 0; i < count; ++i)
    {
        if (i >= static_cast<int>(levelIds.size()))
        {
            engine::Log::Warning(engine::Format("Old save: constellation {0} has only {1} levels",
                                                constellation.id, levelIds.size()));
            // A list that is too short ends the loop, since later positions would be missing too;
            // a level absent from the table below costs only itself.
            break;
        }
        NewLevelValue* level = levels.GetValueById(levelIds[static_cast<std::size_t>(i)]);
        if (level == nullptr)
        {
            engine::Log::Warning(
                engine::Format("Old save: big level {0} of constellation {1} is not in the table",
                               levelIds[static_cast<std::size_t>(i)], constellation.id));
            continue;
        }
        // The result is not used; the call is made before three_star_score is read, and that order
        // must be kept.
        level->GetAllScore();
        // The level is stored by its position i within the constellation, not by its id from the
        // table.
        PlayerData::instance().SetFinishedLevel(constellation.id, i, 1, level->three_star_score, 1);
        ++marked;
    }
    return marked;
}

void MainMono::DealOldLevelData()
{
    // Only the presence of the key counts, not its value. CreateOldData removes it to make the
    // conversion run again.
    if (engine::KeyValueStore::HasKey(key_dealOldLevelData))
    {
        return;
    }
    const int n = PlayerData::instance().GetOldLevelID();
    ConstellationConfig& constellations = ConfigControl::instance().ConstellationConf();
    const int rows = constellations.GetCount();
    // Worked example: n = 130 gives 130 / 60 = 2 full constellations, so positions 0 and 1 get 15
    // levels each. The partial step below gives 130 / 4 - 2 * 15 = 2, so position 2 gets its first
    // two levels.
    int full = n / kOldLevelsPerConstellation;
    if (full > rows)
    {
        engine::Log::Warning(engine::Format(
            "Old save: level {0} is past the {1} constellations; all of them are marked", n, rows));
        // Keeps the loop below inside the table. The partial step still uses the unclamped
        // quotient, so for such a save it asks for a position past the last row and reports a
        // missing row.
        full = rows;
    }
    int marked = 0;
    for (int c = 0; c < full; ++c)
    {
        if (const ConstellationValue* row = constellations.GetValueByIdx(c))
        {
            // Rows are taken by position in the table here, whereas ExamAchieveLevelState looks
            // them up by id.
            marked += MarkLevelsWon(*row, kLevelsPerConstellation);
        }
    }
    // For n of zero or more this lies between 0 and 14. Fewer than four old levels left over count
    // for nothing: n = 63 gives 15 - 15 = 0. A negative n gives no positive value here and no full
    // constellation above, so nothing is marked.
    const int partial = n / kOldLevelsPerLevel - (n / kOldLevelsPerConstellation) * kLevelsPerConstellation;
    if (partial > 0)
    {
        if (const ConstellationValue* row = constellations.GetValueByIdx(n / kOldLevelsPerConstellation))
        {
            marked += MarkLevelsWon(*row, partial);
        }
        else
        {
            engine::Log::Warning(
                engine::Format("Old save: no constellation at position {0}; its {1} levels are skipped",
                               n / kOldLevelsPerConstellation, partial));
        }
    }
    // Stored whatever was skipped, so a bad old save is looked at once, not on every start.
    engine::KeyValueStore::SetInt(key_dealOldLevelData, 1);
    engine::Log::Info(
        engine::Format("Old save converted: old level number {0}, {1} levels marked won", n, marked));
}

// Triggers the achievement of each passed constellation among the fixed ids 1 to 8. Nothing
// remembers earlier runs, so TriggerEnter is called again at every start for constellations passed
// long ago. A constellation added to the table with a higher id is not checked until
// kLastConstellationId is raised.
void MainMono::ExamAchieveLevelState()
{
    ConfigControl& tables = ConfigControl::instance();
    for (int id = kFirstConstellationId; id <= kLastConstellationId; ++id)
    {
        const ConstellationValue* row = tables.ConstellationConf().GetValueById(id);
        if (row == nullptr)
        {
            engine::Log::Warning(
                engine::Format("Constellation {0} is not in the table; its achievement is not checked", id));
            continue;
        }
        // Passed means the current level has reached the number of levels: with 15 levels, 14 is
        // skipped and 15 counts.
        if (PlayerData::instance().GetCurLevelID(id) < static_cast<int>(row->LevelIDs().size()))
        {
            continue;
        }
        const AchievementValue* achievement = tables.AchievementConf().GetValueByType_Param(
            static_cast<int>(AchievementType::PassConstellation), id);
        // A constellation without an achievement row is passed over without a log line.
        if (achievement != nullptr)
        {
            AchieveManager::instance().TriggerEnter(AchievementType::PassConstellation, {achievement->id});
        }
    }
}

// --- debug operations --------------------------------------------------------------------------

bool MainMono::DebugAllowed(const char* operation) const
{
    // Gate of the debug operations: it returns the scene's debugOperations switch, and a refusal
    // is logged with the operation's name so that a dead button can be explained.
    if (!debugOperations)
    {
        engine::Log::Warning(std::string("Debug operation ") + operation +
                             " refused: debug operations are off");
    }
    return debugOperations;
}

void MainMono::AddSkill()
{
    // The gate is asked first, so a refusal is logged even when nobody listens to the event.
    if (DebugAllowed("AddSkill") && eventAddSkill.Count() > 0)
    {
        eventAddSkill.Raise();
    }
}

void MainMono::AddGoldNum()
{
    if (DebugAllowed("AddGoldNum"))
    {
        PlayerData::instance().SetPlayerGold(gold, false);
    }
}

void MainMono::AddBall()
{
    if (DebugAllowed("AddBall"))
    {
        C3PlayerControl::instance().UpdateBulletNum(20);
    }
}

void MainMono::AddAchieveProgress()
{
    if (DebugAllowed("AddAchieveProgress"))
    {
        AchieveManager& achievements = AchieveManager::instance();
        achievements.AddAchieveProgress(static_cast<int>(achievementType), achievnmentnum);
        achievements.GetCurFightChangeList();
    }
}

void MainMono::DebugAllScore()
{
    if (DebugAllowed("DebugAllScore"))
    {
        ConfigControl::instance().NewLevelConf().DebugAllScore();
    }
}

void MainMono::ShowCompletedTip()
{
    if (!DebugAllowed("ShowCompletedTip"))
    {
        return;
    }
    if (const AchievementValue* row = ConfigControl::instance().AchievementConf().GetValueById(achieveid))
    {
        AchieveManager::instance().TestCompletedTip(*row);
    }
    else
    {
        // An unknown id is reported and no tip is shown.
        engine::Log::Warning("ShowCompletedTip: no achievement " + achieveid);
    }
}

void MainMono::CreateOldData()
{
    if (DebugAllowed("CreateOldData"))
    {
        // Prepares a test for the next start: with the mark gone, DealOldLevelData runs again.
        // Nothing is converted now, because only OnStart calls it.
        engine::KeyValueStore::DeleteKey(key_dealOldLevelData);
        engine::KeyValueStore::SetInt(kOldLevelKey, TestOldLevel);
    }
}

void MainMono::ClearData()
{
    if (DebugAllowed("ClearData"))
    {
        // Empties the whole store, including the conversion mark, so the next start goes through
        // DealOldLevelData again.
        engine::KeyValueStore::DeleteAll();
    }
}

void MainMono::OnClickedTest()
{
    if (!DebugAllowed("OnClickedTest"))
    {
        return;
    }
    // Flips the test model between shown and hidden; does nothing when the reference gives no
    // object.
    if (engine::SceneObject* model = obj_testmodel.Get())
    {
        model->SetActive(!model->ActiveInHierarchy());
    }
}

void MainMono::TestNewSkin()
{
    if (DebugAllowed("TestNewSkin"))
    {
        UIPanelManager::instance().OpenPanel(PanelName::NewSkinPanel, {skinid});
    }
}

void MainMono::TestConfig()
{
    if (!DebugAllowed("TestConfig"))
    {
        return;
    }
    InlandSdkTools& sdk = InlandSdkTools::instance();
    // Reads one key through each typed getter and only logs the results.
    engine::Log::Info(engine::Format("test1 = {0}", sdk.GetConfigBoolean("test1")));
    engine::Log::Info(engine::Format("test2 = {0}", sdk.GetConfigDouble("test2")));
    engine::Log::Info(engine::Format("test3 = {0}", sdk.GetConfigFloat("test3")));
    engine::Log::Info(engine::Format("test4 = {0}", sdk.GetConfigInt("test4")));
    engine::Log::Info(engine::Format("test5 = {0}", sdk.GetConfigLong("test5")));
    engine::Log::Info(engine::Format("test6 = {0}", sdk.GetConfigString("test6")));
}

void MainMono::OpenTestVibrator()
{
    if (!DebugAllowed("OpenTestVibrator"))
    {
        return;
    }
    engine::Transform* root = UIPanelManager::instance().PanelParent();
    if (root == nullptr)
    {
        return;
    }
    // Works as a toggle: an instance found under the panel parent is destroyed, otherwise a new
    // one is made there.
    if (engine::SceneObject* open = root->GetObject().FindChild("TestVibrator"))
    {
        engine::Scene::Current().Destroy(open);
        return;
    }
    engine::Templates::Instantiate("TestVibrator", &root->GetObject());
}

void MainMono::ExamSmallLevel()
{
    if (!DebugAllowed("ExamSmallLevel"))
    {
        return;
    }
    // A check of the table data: it changes nothing and logs the id of a row once for each ring
    // that fails, so an id may appear several times.
    for (const CircleData& row : ConfigControl::instance().SmallLevelConf().GetAllValue())
    {
        for (const OneCircleData& ring : row.AllCircle())
        {
            const std::size_t arcs = ring.HitState.size();
            // The size is tested first because front() on an empty list is undefined.
            const bool oneGap = arcs == 1 && ring.HitState.front().hitNum < 0;
            // A polygon ring is reported with 0, 1 or 2 arcs, except for a single arc with a
            // negative hitNum. One arc with hitNum -1 passes, one with 3 is reported, and three
            // arcs pass.
            if (ring.ShapeType == ShapeTypeEnum::Polygon && arcs <= 2 && !oneGap)
            {
                engine::Log::Error(engine::Format("{0}", row.id));
            }
        }
    }
}

// Makes the fields and methods reachable by name. FirstPanel has its own reader and writer: it is
// read from a name or a number but written as a name, so a number does not survive a save.
void RegisterMainMono()
{
    engine::TypeRegistry::Register<MainMono>("MainMono")
        // The panel by its name ("LogoLoadingPanel") or its number.
        .Field(
            "FirstPanel", engine::FieldKind::String,
            [](MainMono& mono, const nlohmann::json& value, const engine::ReferenceContext&)
            {
                if (value.is_number_integer())
                {
                    // The number is cast without a lookup, so it has to be a value of PanelName;
                    // only names go through ParsePanelName.
                    mono.FirstPanel = static_cast<PanelName>(value.get<int>());
                    return true;
                }
                if (value.is_string())
                {
                    if (std::optional<PanelName> name = ParsePanelName(value.get<std::string>()))
                    {
                        mono.FirstPanel = *name;
                        return true;
                    }
                }
                // Reached by an unknown name and by values of another kind, such as true or 1.5.
                // FirstPanel keeps the value it had.
                engine::Log::Warning("MainMono.FirstPanel: no panel named " + value.dump());
                return false;
            },
            [](const MainMono& mono, const engine::ReferenceContext&)
            { return nlohmann::json(PanelNameText(mono.FirstPanel)); })
        .Field("uselg", &MainMono::uselg)
        .Field("lg", &MainMono::lg)
        .Field("sound_Left_Right", &MainMono::sound_Left_Right)
        .Field("key_dealOldLevelData", &MainMono::key_dealOldLevelData)
        .Field("waittime_ad", &MainMono::waittime_ad)
        .Field("waittime_ad_first", &MainMono::waittime_ad_first)
        .Field("obj_testmodel", &MainMono::obj_testmodel)
        .Field("gold", &MainMono::gold)
        .Field("achievementType", &MainMono::achievementType)
        .Field("achievnmentnum", &MainMono::achievnmentnum)
        .Field("achieveid", &MainMono::achieveid)
        .Field("TestOldLevel", &MainMono::TestOldLevel)
        .Field("skinid", &MainMono::skinid)
        .Field("debugOperations", &MainMono::debugOperations)
        .Method("OpenAds", &MainMono::OpenAds)
        .Method("AddSkill", &MainMono::AddSkill)
        .Method("AddGoldNum", &MainMono::AddGoldNum)
        .Method("AddBall", &MainMono::AddBall)
        .Method("AddAchieveProgress", &MainMono::AddAchieveProgress)
        .Method("DebugAllScore", &MainMono::DebugAllScore)
        .Method("ShowCompletedTip", &MainMono::ShowCompletedTip)
        .Method("CreateOldData", &MainMono::CreateOldData)
        .Method("ClearData", &MainMono::ClearData)
        .Method("OnClickedTest", &MainMono::OnClickedTest)
        .Method("TestNewSkin", &MainMono::TestNewSkin)
        .Method("TestConfig", &MainMono::TestConfig)
        .Method("ExamSmallLevel", &MainMono::ExamSmallLevel)
        .Method("OpenTestVibrator", &MainMono::OpenTestVibrator);
}
