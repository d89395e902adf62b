/*
 * Plays attempts at level 1 by touch, from the home screen to the win or fail view, and checks
 * what is shown, what the host was told and what is left in the save. PlayUntil does the driving:
 * it taps Play, waits for the in-game screen and fires until the test's condition holds. Tests
 * that need an altered level change its table rows before ReachHome. Those that check a record
 * close the store and open it again from its file. The gold-centre cases also script the host's
 * answers about rewarded videos before play begins.
 */
#include "scene/ScreensSceneFixture.h"

#include "data/ConfigControl.h"
#include "data/ConstellationConfig.h"
#include "data/PlayerLevelValue.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/NewCircleControl.h"
#include "presentation/C3CameraControl.h"
#include "screens/GameScore.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>

namespace
{
const std::string kPanels = "PanelParent/";
const std::string kPlay = kPanels + "HomePanel/BtnPlay";
const std::string kGame = kPanels + "NewGamePanel";
const std::string kFire = kGame + "/HUD/Bottom/Fire";
const std::string kWin = kGame + "/Win";
const std::string kFail = kGame + "/Fail";
const std::string kRecordOfLevelOne = "key_Constellation_Level_1000";

std::string ReadStore(const std::string& path, const std::string& key)
{
    // Another run of the game reading the file.
    engine::KeyValueStore::Close();
    EXPECT_TRUE(engine::KeyValueStore::Open(path));
    return engine::KeyValueStore::GetString(key, "");
}

class LevelAttemptTest : public ScreensSceneFixture
{
protected:
    // Home, Play, then the fire button pressed every quarter second while play is on, until `done`.
    bool PlayUntil(const std::function<bool()>& done, double seconds)
    {
        Tap(kPlay);
        // A screen that never opens gets a failure message of its own, so it is not mistaken for a
        // level that could not be finished in time.
        if (!RunUntil([] { return PanelOpen(PanelName::NewGamePanel); }, 5.0))
        {
            ADD_FAILURE() << "Play did not open the in-game screen";
            return false;
        }
        return RunUntil(
            [&] {
                // Asked before the shot, so no further tap is made once the condition holds and
                // the test finds the view as it appeared.
                if (done())
                {
                    return true;
                }
                // Between stages and while the button is hidden no tap is made, but frames go on,
                // so the walk to the next stage can finish.
                if (NewCircleControl::IsGamePlay() && Shown(kFire))
                {
                    Tap(kFire);
                }
                // The condition itself moves the game on by ten frames, which spaces out the
                // shots.
                Step(10);
                return false;
            },
            seconds);
    }
};

TEST_F(LevelAttemptTest, TouchesPlayBigLevelOneFromHomeToTheWinViewAndTheRecordIsStored)
{
    ReachHome();
    ASSERT_EQ(engine::KeyValueStore::GetString(kRecordOfLevelOne, ""), "");
    engine::LogCapture log;

    ASSERT_TRUE(PlayUntil([] { return Shown(kWin); }, 240.0)) << "level 1 was not won by steady fire";
    EXPECT_FALSE(Shown(kFail));
    EXPECT_FALSE(log.Contains("没有找到音效")) << "the shot, stage and win sounds are shipped files";
    EXPECT_EQ(host->CountOf("finishLevel"), 1u);
    // The count-up of the balls left ends on the saved score.
    Step(60 * 8);
    auto* score = Find(kGame + "/ScoreFly")->GetComponent<GameScore>();
    ASSERT_NE(score, nullptr);
    // Read before the singletons are reset, while the screen that shows the score still has it.
    const int shownScore = score->curscore();

    const std::string record = ReadStore(StorePath(), kRecordOfLevelOne);
    // Five fields joined by underscores: the first is 1000, the fourth is 1 and the last lies
    // between 1 and 3. For example, 1000_2500_40_1_3 would match.
    ASSERT_TRUE(std::regex_match(record, std::regex(R"(1000_\d+_\d+_1_[123])"))) << record;
    const PlayerLevelValue parsed = PlayerLevelValue::Parse(record);
    EXPECT_EQ(parsed.maxscore, shownScore);
    EXPECT_GT(parsed.usetime, 0);

    // The next start plays the level after it.
    SingletonRegistry::ResetAll();
    // After the reset the singletons start over, so the answers below come from the stored record
    // and not from what the finished attempt left in memory.
    const ConstellationValue* first = ConfigControl::instance().ConstellationConf().GetValueByIdx(0);
    ASSERT_NE(first, nullptr);
    ASSERT_GE(first->LevelIDs().size(), 2u);
    // The position counts from 0, so 1 means the second level, the same one that LevelIDs()[1]
    // names in the next check.
    EXPECT_EQ(PlayerData::instance().GetCurLevelID(first->id), 1);
    EXPECT_EQ(PlayerData::instance().GetNewLevelId(), first->LevelIDs()[1]);
}

TEST_F(LevelAttemptTest, AHugeBallStockFromTheTableStillWinsAndStoresTheRecord)
{
    OverrideRows("NewLevelConfig", [](nlohmann::json& row) {
        if (row["id"] == 1)
        {
            // The largest 32-bit int: adding even one ball to it would overflow. A score that
            // turned negative on the way would fail both the record's pattern, which allows digits
            // only, and the final check for a positive value.
            row["bullet"] = 2147483647;
        }
    });
    ReachHome();
    ASSERT_TRUE(PlayUntil([] { return Shown(kWin); }, 240.0)) << "level 1 was not won by steady fire";
    EXPECT_FALSE(Shown(kFail));
    Step(60 * 8);
    const std::string record = ReadStore(StorePath(), kRecordOfLevelOne);
    ASSERT_TRUE(std::regex_match(record, std::regex(R"(1000_\d+_\d+_1_[123])"))) << record;
    EXPECT_GT(PlayerLevelValue::Parse(record).maxscore, 0);
}

TEST_F(LevelAttemptTest, NextFromTheWinViewFliesOnAndStartsTheFollowingLevel)
{
    ReachHome();
    ASSERT_TRUE(PlayUntil([] { return Shown(kWin); }, 240.0));
    Step(60 * 8);
    // Taken from the table, so the check follows the order of levels in the data.
    const int next = ConfigControl::instance().ConstellationConf().GetValueByIdx(0)->LevelIDs()[1];

    Tap(kWin + "/Panel/BtnNext");
    EXPECT_FALSE(Shown(kWin));
    // The count includes the first attempt, so 2 is reached when the following level starts.
    ASSERT_TRUE(RunUntil([this] { return host->CountOf("startLevel") == 2; }, 10.0));
    EXPECT_EQ(NewGamePanel::CurBigLevel, next);
    EXPECT_EQ(host->CallsOf("startLevel").back().args.front(), HostArg(std::string("level_1_2")));
    EXPECT_TRUE(RunUntil([] { return NewCircleControl::IsGamePlay(); }, 10.0)) << "the next level never went live";
}

TEST_F(LevelAttemptTest, RunningOutOfBallsShowsTheFailViewOnceAndStoresNothing)
{
    // One closed ring of unbreakable arcs and three balls: every shot comes back.
    OverrideRows("SmallLevelConfig", [](nlohmann::json& row) {
        if (row["id"] == 11)
        {
            // Six zeros make all the arcs of the ring unbreakable, so no shot gets through to the
            // centre and the loss does not depend on timing.
            row["c_1_hit"] = "0,0,0,0,0,0";
        }
    });
    OverrideRows("NewLevelConfig", [](nlohmann::json& row) {
        if (row["id"] == 1)
        {
            row["bullet"] = 3;
        }
    });
    int failViews = 0;
    ReachHome();
    // The event is raised with true when play is paused and with false when it resumes, so only
    // the true ones are counted. The fail view pauses the game, and a second opening would make
    // the count 2. Connected after ReachHome, so nothing raised on the way there is included.
    engine::Connection pauses = NewGamePanel::eventGamePause.Connect([&](bool state) { failViews += state ? 1 : 0; });
    // Compared with the record read back from the file at the end, which shows that a lost attempt
    // leaves it unchanged.
    const std::string before = engine::KeyValueStore::GetString(kRecordOfLevelOne, "");
    engine::LogCapture log;

    ASSERT_TRUE(PlayUntil([] { return Shown(kFail); }, 120.0)) << "three balls against a closed ring did not lose";
    EXPECT_FALSE(log.Contains("没有找到音效")) << "the fail sound is a shipped file";
    EXPECT_EQ(C3PlayerControl::instance().GetBallNum(), 0);
    // However long the player looks at it, the attempt ends once.
    Step(60 * 5);
    EXPECT_TRUE(Shown(kFail));
    EXPECT_FALSE(Shown(kWin));
    EXPECT_EQ(failViews, 1);
    EXPECT_EQ(host->CountOf("failLevel"), 1u);
    EXPECT_EQ(host->CountOf("finishLevel"), 0u);
    EXPECT_TRUE(NewCircleControl::IsPause());
    EXPECT_EQ(ReadStore(StorePath(), kRecordOfLevelOne), before);
}

TEST_F(LevelAttemptTest, RestartFromTheFailViewStartsTheSameLevelAgainWithAFullStock)
{
    OverrideRows("SmallLevelConfig", [](nlohmann::json& row) {
        if (row["id"] == 11)
        {
            row["c_1_hit"] = "0,0,0,0,0,0";
        }
    });
    OverrideRows("NewLevelConfig", [](nlohmann::json& row) {
        if (row["id"] == 1)
        {
            row["bullet"] = 3;
        }
    });
    ReachHome();
    ASSERT_TRUE(PlayUntil([] { return Shown(kFail); }, 120.0));
    // Taken while the fail view is open, as the place the camera must still have when play is live
    // again.
    const glm::vec3 camera = C3CameraControl::instance().GetTransform().Position();

    Tap(kFail + "/Panel/BtnRestart");
    EXPECT_FALSE(Shown(kFail));
    EXPECT_FALSE(NewCircleControl::IsPause()) << "the fail view's pause outlived it";
    ASSERT_TRUE(RunUntil([] { return NewCircleControl::IsGamePlay(); }, 10.0));
    // One call for the lost attempt and one for the restart.
    EXPECT_EQ(host->CountOf("startLevel"), 2u);
    EXPECT_EQ(NewGamePanel::CurBigLevel, 1);
    EXPECT_EQ(NewGamePanel::failedReviveCount, 0);
    // Nothing has been fired since the restart, so the whole stock from the changed row must be
    // there.
    EXPECT_EQ(C3PlayerControl::instance().GetBallNum(), 3);
    EXPECT_LT(glm::distance(C3CameraControl::instance().GetTransform().Position(), camera), 1e-3f)
        << "Restart starts again without a camera move";
}
// The gold centre's offer after the level's last stage: the player's answer, and the gold the centre
// is worth with it (100 plain, the video makes it 300 in all).
struct GoldCentreCase
{
    const char* name;
    bool offers;       // rewarded videos allowed
    const char* steps; // W watch (completed), F watch (failed), C close
    int gold;
};

class GoldCentreOffer : public LevelAttemptTest, public ::testing::WithParamInterface<GoldCentreCase>
{
};

// The offer panel stands between the centre's hit and the win view. With offers off the win view
// comes directly; with offers on, the case's steps answer the panel first.
TEST_P(GoldCentreOffer, PaysTheCentreOnceAndTheVideoOnlyWhenCompletedThenShowsTheWinView)
{
    const GoldCentreCase& c = GetParam();
    OverrideRows("NewLevelConfig", [](nlohmann::json& row) {
        if (row["id"] == 1)
        {
            row["gold_center"] = 1;
        }
    });
    // The first two answers follow the case, while a video is reported as ready in each one, so in
    // "OffersOff" it is not a missing video that keeps the panel away.
    host->Answer("includeAD", c.offers);
    host->Answer("showState", c.offers);
    host->Answer("isReadyRewardVideo", true);
    ReachHome();

    // Stops at whichever comes first, the win view or the offer, so one call serves cases with and
    // without offers.
    ASSERT_TRUE(PlayUntil([] { return Shown(kWin) || PanelOpen(PanelName::GetMorePanel); }, 240.0));
    // The centre has paid its plain gold by now.
    const int atCentre = PlayerData::instance().GetPlayerGold();
    EXPECT_EQ(PanelOpen(PanelName::GetMorePanel), c.offers);
    EXPECT_FALSE(Shown(kWin) && c.offers) << "the win view waits for the offer";
    // Runs through the case's letters and stops early once the panel has closed. An empty string
    // makes no pass at all. In "FC" the failed video comes first, and the close tap follows only
    // if the panel is still open.
    for (const char* step = c.steps; *step != '\0' && PanelOpen(PanelName::GetMorePanel); ++step)
    {
        if (*step == 'C')
        {
            Tap("PanelParent/GetMorePanel/Frame/Close");
            continue;
        }
        Tap("PanelParent/GetMorePanel/Frame/Watch");
        // The callback is injected in place of a played video. Both callbacks carry the same text,
        // so only the method name tells a completed video from a failed one.
        host->Inject(*step == 'W' ? "ShowAwardVideoCallBack" : "ShowAwardVideoFailedCallBack", "success");
        Step(3);
    }
    ASSERT_TRUE(RunUntil([] { return Shown(kWin); }, 20.0)) << "the win view never came after the gold centre";
    // The gold in atCentre already includes the plain 100, so that much is taken off: "Watched"
    // must add 300 - 100 = 200, and the other cases 100 - 100 = 0.
    EXPECT_EQ(PlayerData::instance().GetPlayerGold() - atCentre, c.gold - 100);
    EXPECT_FALSE(PlayerData::instance().IsGoldCenter(1)) << "the gold centre can be collected twice";
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldCentreOffer,
                         ::testing::Values(GoldCentreCase{"OffersOff", false, "", 100},
                                           GoldCentreCase{"Closed", true, "C", 100},
                                           GoldCentreCase{"Watched", true, "W", 300},
                                           GoldCentreCase{"FailedThenClosed", true, "FC", 100}),
                         [](const ::testing::TestParamInfo<GoldCentreCase>& info) { return std::string(info.param.name); });
} // namespace
