/*
 * Drives the achievement tracker through reports, claims and restarts, and checks what it leaves
 * in its lists, in the key-value store and in the events it raises. A test seeds stored values if
 * it needs them, loads its rows with UseAchievements, sends reports through TriggerEnter and then
 * reads the results through the helpers here. The order matters: progress and states stored
 * beforehand are picked up when the rows are loaded. In the store a state is 1 for completed, 2
 * for not completed and 3 for reward taken.
 */
#include "game/data/SaveFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

class AchieveManagerTest : public SaveFixture
{
protected:
    // Both listeners are attached after the base set-up, so events raised during that set-up are
    // not counted. Loading rows raises no progress event either, which lets a test expect a count
    // of exactly 1 after its first report.
    void SetUp() override
    {
        SaveFixture::SetUp();
        shown = AchieveManager::eventShowCompleted.Connect(
            [this](const AchievementValue& row) { completedTips.push_back(row.id); });
        passes = Count(AchieveManager::eventUpdateAchievenProgress);
    }

    static int Progress(AchievementType type) { return Tracker().GetAchieveProgress(static_cast<int>(type)); }
    static std::vector<std::string> Ids(const AchieveManager::InfoList& list)
    {
        std::vector<std::string> ids;
        for (const auto& info : list)
        {
            ids.push_back(info->ID());
        }
        return ids;
    }
    // Gives the tracker's own row, not a copy, so a test can also force a state by writing to it.
    // An unknown id throws, which fails the test with the id in the message instead of going on
    // with a null row.
    static AchievementInfo& Info(const std::string& id)
    {
        for (const auto& info : Tracker().AchieveList)
        {
            if (info->ID() == id)
            {
                return *info;
            }
        }
        throw std::runtime_error("no achievement " + id);
    }
    // Takes the first argument of the recorded CustomEvent calls, in call order. std::get throws
    // if that argument is not a string.
    std::vector<std::string> Analytics() const
    {
        std::vector<std::string> events;
        for (const auto& call : host->CallsOf("CustomEvent"))
        {
            events.push_back(std::get<std::string>(call.args.at(0)));
        }
        return events;
    }

    std::vector<std::string> completedTips;
    engine::Connection shown;
    std::unique_ptr<Counter> passes;
};

TEST_F(AchieveManagerTest, StoredProgressAtTheTargetCompletesOnlyWithTheNextReport)
{
    RecordingPanel* tip = FakePanel(PanelName::AchieveTipPanel);
    // Progress already equals the target of 50 at load time, yet the row stays open, because
    // loading does not judge rows. The next report adds one, giving 51, and that pass completes
    // the row.
    KeyValueStore::SetInt("AchievementProgress_BulletNum", 50);
    UseAchievements({{"10", AchievementType::BulletNum, 50, 20}});
    EXPECT_EQ(Tracker().CompletedCount(), 0);
    EXPECT_EQ(Progress(AchievementType::BulletNum), 50);
    Tracker().TriggerEnter(AchievementType::BulletNum);
    EXPECT_EQ(Progress(AchievementType::BulletNum), 51);
    EXPECT_EQ(Ids(Tracker().CompletedList), std::vector<std::string>{"10"});
    EXPECT_EQ(completedTips, std::vector<std::string>{"10"});
    // An assertion that stops the test, since the next line reads openings[0].
    ASSERT_EQ(tip->openings.size(), 1u);
    EXPECT_EQ(TryArg<AchievementValue>(tip->openings[0], 0)->id, "10");
    EXPECT_EQ(Analytics(), std::vector<std::string>{"achieve_10"});
    EXPECT_EQ(KeyValueStore::GetInt("AchievementState_10", 0), 1);
    EXPECT_EQ(KeyValueStore::GetInt("AchievementProgress_BulletNum", 0), 51);
}

TEST_F(AchieveManagerTest, AReportCompletesEveryRowItReaches)
{
    UseAchievements({{"1", AchievementType::GoldGetNum, 100, 10},
                     {"2", AchievementType::GoldGetNum, 500, 50},
                     {"3", AchievementType::GoldSpendNum, 100, 10}});
    // 300 reaches the target of 100 but not 500, so only row 1 completes. Row 3 has the same
    // target as row 1 but counts gold spent, so gold received leaves it open.
    Tracker().TriggerEnter(AchievementType::GoldGetNum, {300});
    EXPECT_EQ(Progress(AchievementType::GoldGetNum), 300);
    EXPECT_EQ(Ids(Tracker().CompletedList), std::vector<std::string>{"1"});
    EXPECT_EQ(Ids(Tracker().UncompletedList), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(Ids(Tracker().CurFightShowList), std::vector<std::string>{"1"});
    EXPECT_EQ(completedTips.size(), 1u);
    EXPECT_EQ(Tracker().CanGetRewardCount(), 1);
    EXPECT_EQ(passes->count, 1);
    // Amounts add up: 300 + 300 = 600 passes 500 and completes row 2. Row 1 is already in the list
    // and must not appear there twice.
    Tracker().TriggerEnter(AchievementType::GoldGetNum, {300});
    EXPECT_EQ(Ids(Tracker().CompletedList), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Tracker().CanGetRewardCount(), 2);
}

TEST_F(AchieveManagerTest, ClaimingPaysOnceWithTheDelayedCounter)
{
    UseAchievements({{"1", AchievementType::GoldGetNum, 100, 40}});
    Tracker().TriggerEnter(AchievementType::GoldGetNum, {100});
    // Declared before the connection whose handler writes to it, so it is destroyed after that
    // connection.
    std::vector<std::pair<int, bool>> paid;
    auto gold = PlayerData::eventUpdateGold.Connect([&](int amount, bool delay) { paid.push_back({amount, delay}); });
    int actions = 0;
    // The reports so far have raised the counter already, so the claim is measured as a
    // difference.
    const int before = passes->count;
    Tracker().GetAchieveReward(Info("1"), [&] { ++actions; });
    EXPECT_EQ(paid, (std::vector<std::pair<int, bool>>{{40, true}}));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(Info("1").IsCompleted, AchievementState::GotReward);
    EXPECT_EQ(KeyValueStore::GetInt("AchievementState_1", 0), 3);
    EXPECT_EQ(Tracker().CanGetRewardCount(), 0);
    EXPECT_EQ(passes->count, before + 2) << "the pass of the gold report, then the claim";
    EXPECT_TRUE(Tracker().GetAchievementState("1")) << "a claimed row stays completed";

    LogCapture log;
    // A second claim must be refused as a whole: no gold, no callback, one warning.
    Tracker().GetAchieveReward(Info("1"), [&] { ++actions; });
    EXPECT_EQ(paid.size(), 1u) << "a claimed row is not paid again";
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Writing the state straight to the row opens it again without a report, which tests the
    // refusal of an unfinished row apart from that of a claimed one.
    Info("1").IsCompleted = AchievementState::Uncompleted;
    Tracker().GetAchieveReward(Info("1"), nullptr);
    EXPECT_EQ(paid.size(), 1u) << "an open row has nothing to claim";
}

TEST_F(AchieveManagerTest, TheAllFinishedRowCompletesWhenItIsTheLastOneLeft)
{
    struct Case
    {
        int target;
        int progressAfter;
    };
    // The target of this row has no say in when it completes. With target 1, the first report has
    // already finished one row and row 2 still has to stay open; with 1000000, two finished rows
    // are enough. Its progress is then set to the target, so it reads as full.
    for (const Case c : {Case{1, 1}, Case{3, 3}, Case{1000000, 1000000}})
    {
        // Clears the states and progress of the previous case, which would otherwise load as
        // completed rows.
        KeyValueStore::DeleteAll();
        UseAchievements({{"1", AchievementType::GoldGetNum, 100}, {"2", AchievementType::AllFinished, c.target},
                         {"3", AchievementType::CubeKillNum, 1}});
        Tracker().TriggerEnter(AchievementType::CubeKillNum);
        EXPECT_FALSE(Tracker().GetAchievementState("2")) << c.target;
        // This completes row 1, which leaves row 2 as the only open one, and the same report must
        // complete that too. All three rows can then be claimed.
        Tracker().TriggerEnter(AchievementType::GoldGetNum, {100});
        EXPECT_TRUE(Tracker().GetAchievementState("2")) << c.target;
        EXPECT_EQ(Progress(AchievementType::AllFinished), c.progressAfter);
        EXPECT_TRUE(Tracker().UncompletedList.empty());
        EXPECT_EQ(Tracker().CanGetRewardCount(), 3);
    }
}

TEST_F(AchieveManagerTest, ReportsChangeProgressByTheirType)
{
    UseAchievements({{"s", AchievementType::Signin, 7}, {"b", AchievementType::BulletNum, 100},
                     {"a", AchievementType::AllStarNum, 100}});
    struct Case
    {
        AchievementType type;
        AchieveManager::Args args;
        AchievementType watched;
        int progress;
        bool changed;
    };
    // The cases run in order on one tracker and build on each other. Sign-in keeps the higher day,
    // so 5 followed by 3 stays 5, while a bullet report without a number counts as one.
    const Case cases[] = {
        {AchievementType::Signin, {5}, AchievementType::Signin, 5, true},
        {AchievementType::Signin, {3}, AchievementType::Signin, 5, true}, // changed by the first case only
        {AchievementType::BulletNum, {}, AchievementType::BulletNum, 1, true},
        {AchievementType::AllStarNum, {2}, AchievementType::AllStarNum, 2, true},
        {AchievementType::AllStarNum, {}, AchievementType::AllStarNum, 2, true}, // no number: nothing
    };
    for (const Case& c : cases)
    {
        Tracker().TriggerEnter(c.type, c.args);
        EXPECT_EQ(Progress(c.watched), c.progress) << static_cast<int>(c.type);
        // The record of changed types lasts across reports, so a case that changes nothing still
        // finds the mark left by an earlier one.
        EXPECT_EQ(Tracker().CurFightChangeDic().count(static_cast<int>(c.watched)) == 1, c.changed);
    }
    KeyValueStore::DeleteAll();
    UseAchievements({{"s", AchievementType::Signin, 7}});
    KeyValueStore::SetInt("AchievementProgress_Signin", 5);
    // Loading again brings in the stored 5 with an empty change record. That isolates the lower
    // day, whose mark in the table above was hidden by the case before it.
    UseAchievements({{"s", AchievementType::Signin, 7}});
    Tracker().TriggerEnter(AchievementType::Signin, {3});
    EXPECT_EQ(Progress(AchievementType::Signin), 5);
    EXPECT_TRUE(Tracker().CurFightChangeDic().empty()) << "a lower day does not mark the type changed";
}

TEST_F(AchieveManagerTest, EveryReportRunsAPassEvenWhenNothingCounts)
{
    UseAchievements({{"1", AchievementType::CubeKillNum, 5}});
    // None of these types has a row. Only PropUseNum, which is 8, is expected to log the error;
    // the other three pass without that message.
    for (int type : {0, 99, -1, static_cast<int>(AchievementType::PropUseNum)})
    {
        // With the key removed, finding 2 afterwards proves that this pass wrote it and not an
        // earlier one.
        KeyValueStore::DeleteKey("AchievementState_1");
        const int before = passes->count;
        LogCapture log;
        Tracker().TriggerEnter(static_cast<AchievementType>(type));
        EXPECT_EQ(passes->count, before + 1) << type;
        EXPECT_EQ(KeyValueStore::GetInt("AchievementState_1", 0), 2) << "the pass stores the states";
        EXPECT_EQ(log.Contains(LogLevel::Error, "AddAchieveProgress ERROR : 8"),
                  type == static_cast<int>(AchievementType::PropUseNum))
            << log.Text();
    }
    LogCapture log;
    // Without a row of the type, reading gives 0 and logs an error, and writing logs one as well;
    // neither throws.
    EXPECT_EQ(Tracker().GetAchieveProgress(8), 0);
    Tracker().SetAchieveProgress(8, 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GetAchieveProgress ERROR : 8"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetAchieveProgress ERROR : 8"));
}

TEST_F(AchieveManagerTest, AConstellationReportCompletesTheRowsOfThatId)
{
    UseAchievements({{"c1", AchievementType::PassConstellation, 1}, {"c2", AchievementType::PassConstellation, 2}});
    // The text is matched against row ids, so one report completes c2 although its target is 2. An
    // id without a row changes nothing, and repeating c2 shows no second tip.
    Tracker().TriggerEnter(AchievementType::PassConstellation, {std::string("c2")});
    EXPECT_EQ(Ids(Tracker().CompletedList), std::vector<std::string>{"c2"});
    Tracker().TriggerEnter(AchievementType::PassConstellation, {std::string("c9")});
    Tracker().TriggerEnter(AchievementType::PassConstellation, {std::string("c2")});
    EXPECT_EQ(Ids(Tracker().CompletedList), std::vector<std::string>{"c2"});
    EXPECT_EQ(completedTips.size(), 1u);
}

TEST_F(AchieveManagerTest, StatesAndProgressComeBackAfterARestart)
{
    UseAchievements({{"1", AchievementType::ColorArcNum, 2, 5}, {"2", AchievementType::ColorArcNum, 3, 5},
                     {"3", AchievementType::ColorArcNum, 9, 5}});
    // Three reports give a progress of 3, which reaches the targets 2 and 3 but not 9. Claiming
    // row 1 then leaves one row in each of the three states before the restart.
    for (int i = 0; i < 3; ++i)
    {
        Tracker().TriggerEnter(AchievementType::ColorArcNum);
    }
    Tracker().GetAchieveReward(Info("1"), nullptr);
    Restart();
    // A claimed row belongs to the completed list after loading, but only row 2 still counts as
    // claimable.
    EXPECT_EQ(Ids(Tracker().CompletedList), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Ids(Tracker().UncompletedList), std::vector<std::string>{"3"});
    EXPECT_EQ(Info("1").IsCompleted, AchievementState::GotReward);
    EXPECT_EQ(Info("2").IsCompleted, AchievementState::Completed);
    EXPECT_EQ(Tracker().CanGetRewardCount(), 1);
    EXPECT_EQ(Progress(AchievementType::ColorArcNum), 3);
    EXPECT_EQ(Tracker().TotalAchieveCount(), 3);
    EXPECT_EQ(Tracker().CompletedCount(), 2);
}

TEST_F(AchieveManagerTest, AnUnknownStoredStateReadsAsNotCompleted)
{
    KeyValueStore::SetInt("AchievementState_1", 7);
    // Capturing starts before the load, since the stored 7 is read and warned about there.
    LogCapture log;
    UseAchievements({{"1", AchievementType::CubeKillNum, 5}});
    EXPECT_EQ(Ids(Tracker().UncompletedList), std::vector<std::string>{"1"});
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(AchieveManagerTest, BadSavedProgressReadsNeutrallyAndClaimsStillPayOnce)
{
    // Negative, far past every target, and stored states for ids no row has.
    KeyValueStore::SetInt("AchievementProgress_CubeKillNum", -40);
    KeyValueStore::SetInt("AchievementProgress_SkillUseNum", 2000000000);
    KeyValueStore::SetInt("AchievementState_99", 1);
    LogCapture log;
    UseAchievements({{"1", AchievementType::CubeKillNum, 5}, {"2", AchievementType::SkillUseNum, 3, 20},
                     {"3", AchievementType::SkillUseNum, 10, 30}});
    EXPECT_EQ(Progress(AchievementType::CubeKillNum), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(Tracker().CanGetRewardCount(), 0);

    // One report is enough to complete both skill rows. The cube row stays open because its
    // progress of -40 was read as 0.
    Tracker().TriggerEnter(AchievementType::SkillUseNum);
    EXPECT_EQ(Ids(Tracker().UncompletedList), std::vector<std::string>{"1"});
    const int before = PlayerData::instance().GetPlayerGold();
    // Both rows are claimed twice, but the gold may rise by only 20 + 30 = 50.
    for (int round = 0; round < 2; ++round)
    {
        Tracker().GetAchieveReward(Info("2"), nullptr);
        Tracker().GetAchieveReward(Info("3"), nullptr);
    }
    EXPECT_EQ(PlayerData::instance().GetPlayerGold() - before, Info("2").Data.reward + Info("3").Data.reward);
}

TEST_F(AchieveManagerTest, ARefreshCompletesRowsWhateverChanged)
{
    // The stored 5 meets the target of row 1 and misses that of row 2 by one. No report is sent,
    // so the refresh has to judge rows by their progress and not by what changed.
    KeyValueStore::SetInt("AchievementProgress_CubeKillNum", 5);
    UseAchievements({{"1", AchievementType::CubeKillNum, 5}, {"2", AchievementType::CubeKillNum, 6}});
    Tracker().GetCurFightChangeList();
    EXPECT_EQ(Tracker().CompletedCount(), 0);
    Tracker().RefreshAchievementState();
    EXPECT_EQ(Ids(Tracker().CompletedList), std::vector<std::string>{"1"});
}

TEST_F(AchieveManagerTest, ClaimableRowsSortFirstThenByNumber)
{
    auto info = [](const char* id, AchievementState state) {
        AchievementValue row;
        row.id = id;
        return AchievementInfo(row, state);
    };
    struct Case
    {
        AchievementInfo a, b;
        int order;
    };
    // A claimable row wins over a smaller number, so 9 goes before 1. Numbers compare as numbers,
    // so 2 goes before 10, where comparing text would turn them round. An id that is no number has
    // uid 0 and comes before 1.
    const Case cases[] = {
        {info("9", AchievementState::Completed), info("1", AchievementState::Uncompleted), -1},
        {info("1", AchievementState::GotReward), info("9", AchievementState::Completed), 1},
        {info("2", AchievementState::Uncompleted), info("10", AchievementState::GotReward), -1},
        {info("10", AchievementState::Completed), info("2", AchievementState::Completed), 1},
        {info("x", AchievementState::Uncompleted), info("1", AchievementState::Uncompleted), -1}, // uid 0
        {info("3", AchievementState::Uncompleted), info("3", AchievementState::Uncompleted), 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(AchieveManager::SortAchievement(c.a, c.b), c.order) << c.a.ID() << " " << c.b.ID();
    }
    EXPECT_EQ(info("x", AchievementState::Uncompleted).uid, 0u);
    EXPECT_EQ(info("42", AchievementState::Uncompleted).uid, 42u);
}

TEST_F(AchieveManagerTest, IconColoursByNumber)
{
    // The float divisor matters, as 180 / 255 in integers would give 0. A number without a colour
    // of its own, such as 0, gives white.
    EXPECT_EQ(AchieveManager::GetAchieveIconColor(1), glm::vec4(180 / 255.0f, 1.0f, 180 / 255.0f, 1.0f));
    EXPECT_EQ(AchieveManager::GetAchieveIconColor(4), glm::vec4(1.0f, 173 / 255.0f, 112 / 255.0f, 1.0f));
    EXPECT_EQ(AchieveManager::GetAchieveIconColor(0), glm::vec4(1.0f));
}

} // namespace
