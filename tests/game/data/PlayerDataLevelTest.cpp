/*
 * Plays results into the save and checks what follows from them: the stored records, the star
 * sums, the gates between constellations and the choice of the next level. Results go in through
 * SetFinishedLevel and are read back both from PlayerData and as raw text from KeyValueStore, so
 * the stored format is pinned as well. A record's key is the constellation id times 1000 plus the
 * zero-based level index, while the level to play comes out as a table id such as 101. Some calls
 * take a constellation's id and others its zero-based row, so 1 can mean the first or the second.
 */
#include "game/data/SaveFixture.h"

#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"

#include <gtest/gtest.h>

namespace
{
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

class PlayerDataLevelTest : public SaveFixture
{
protected:
    // Stores a passed result without asking whether the level is open, so a test can win in a
    // constellation whose gate is still closed.
    static void Win(int conId, int levelIdx, int score, int usetime = 10000)
    {
        Save().SetFinishedLevel(conId, levelIdx, usetime, score, 1);
    }
    // Goes around PlayerData, so a result held only in memory would not be found. The fallback
    // text cannot be mistaken for a record.
    static std::string StoredRecord(int key)
    {
        return KeyValueStore::GetString("key_Constellation_Level_" + std::to_string(key), "(none)");
    }
};

TEST_F(PlayerDataLevelTest, AFreshSaveStartsAtTheFirstLevel)
{
    for (int conId : {1, 2, 3})
    {
        EXPECT_EQ(Save().GetCurLevelID(conId), 0);
    }
    EXPECT_EQ(Save().GetNewLevelId(), 101);
    // The fallback of -1 differs from the expected 0, so the position must really be in the store
    // by now.
    EXPECT_EQ(KeyValueStore::GetInt("key_Constellation_Last", -1), 0);
    EXPECT_EQ(Save().last_levelidx, 0);
    EXPECT_EQ(Save().GetLastLevelShowId(), 1);
    // Key 1000 is 1 * 1000 + 0, and a level without a result has a use time of -1.
    EXPECT_EQ(Save().GetLevelState(1, 0)->ToString(), "1000_-1_0_0_0");
}

TEST_F(PlayerDataLevelTest, ARecordOnlyImproves)
{
    // 1000 stars are out of reach here, so the achievement stays open and its progress is the sum
    // of the stars reported so far.
    UseAchievements({{"stars", AchievementType::AllStarNum, 1000}});
    struct Step
    {
        int usetime, score, ispass;
        const char* record; // stored under key_Constellation_Level_1001 afterwards
        int starProgress;
    };
    // The steps build on each other. Time and score improve separately, so after the third step
    // 4000 comes from one win and 250 from another. Progress grows by the stars gained over the
    // old record: 1 for 150, 1 more for 250 and 1 more for 320, which makes 3.
    const Step steps[] = {
        {5000, 150, 1, "1001_5000_150_1_1", 1},
        {6000, 250, 1, "1001_5000_250_1_2", 2}, // slower, better score
        {4000, 100, 1, "1001_4000_250_1_2", 2}, // faster, worse score
        {4500, 320, 1, "1001_4000_320_1_3", 3},
        {100, 999, 0, "1001_4000_320_1_3", 3},  // not won: nothing of the result is kept
        {3000, 200, 1, "1001_3000_320_1_3", 3},
    };
    for (const Step& step : steps)
    {
        Save().SetFinishedLevel(1, 1, step.usetime, step.score, step.ispass);
        EXPECT_EQ(StoredRecord(1001), step.record) << step.score;
        EXPECT_EQ(Tracker().GetAchieveProgress(static_cast<int>(AchievementType::AllStarNum)), step.starProgress)
            << step.score;
    }
    EXPECT_EQ(Save().GetLevelState(1, 1)->starNum, 3);
    EXPECT_EQ(Save().GetAllStarNum(1), 3);
}

TEST_F(PlayerDataLevelTest, WinningAheadOpensTheLevelsBetween)
{
    for (int idx : {0, 1, 2})
    {
        Win(2, idx, 150);
    }
    EXPECT_EQ(Save().GetCurLevelID(2), 3);
    Win(2, 4, 150);
    // The store keeps the highest index won, and the current level is one past it, so 4 gives 5.
    EXPECT_EQ(KeyValueStore::GetInt("key_Constellation_NewIdx2", -9), 4);
    EXPECT_EQ(Save().GetCurLevelID(2), 5);
    EXPECT_FALSE(Save().GetLevelState(2, 3)->IsPass());
    // 300 and 200 points give 3 + 2 = 5 stars, enough for the gate of 4. Index 3 is then open
    // without a win of its own, because it lies below the current index 5.
    Win(1, 0, 300);
    Win(1, 1, 200);
    EXPECT_TRUE(Save().LevelIsOpen(2, 3));
    // a lower level won later does not move the index back
    Win(2, 3, 150);
    EXPECT_EQ(Save().GetCurLevelID(2), 5);
}

TEST_F(PlayerDataLevelTest, ConstellationsOpenByTheStarsOfTheOneBefore)
{
    struct Case
    {
        std::vector<int> scoresOfConstellation1; // one per level, won
        bool open2;
        int playableIn2; // levels of constellation 2 that can be played
    };
    const Case cases[] = {
        {{}, false, 0},
        {{300}, false, 0},
        {{300, 150}, true, 1},      // 3 + 1 = 4 stars
        {{250, 150, 150}, true, 1}, // 2 + 1 + 1
        {{199, 199, 199}, false, 0},
    };
    for (const Case& c : cases)
    {
        // Clearing the store is enough between cases. The last case expects a closed gate after
        // two that opened it, so the stars have to come from the stored records.
        KeyValueStore::DeleteAll();
        for (std::size_t idx = 0; idx < c.scoresOfConstellation1.size(); ++idx)
        {
            Win(1, static_cast<int>(idx), c.scoresOfConstellation1[idx]);
        }
        EXPECT_TRUE(Save().ConstellationIsOpen(1));
        EXPECT_EQ(Save().ConstellationIsOpen(2), c.open2) << c.scoresOfConstellation1.size();
        EXPECT_FALSE(Save().ConstellationIsOpen(3));
        // Nothing in constellation 2 has been won, so an open gate makes just index 0 playable.
        int playable = 0;
        for (int idx = 0; idx < 5; ++idx)
        {
            playable += Save().LevelIsOpen(2, idx) ? 1 : 0;
        }
        EXPECT_EQ(playable, c.playableIn2);
        EXPECT_EQ(Save().GetLastConStarNum(1), 0);
        EXPECT_EQ(Save().GetLastConstellation(1), nullptr);
        EXPECT_EQ(Save().GetLastConstellation(3)->id, 2);
    }
}

TEST_F(PlayerDataLevelTest, StarSumsUseTheScoreNotTheStoredStars)
{
    // Both records claim 3 stars. The first is worth 1 by its 150 points and the second nothing,
    // because its passed flag is 0.
    KeyValueStore::SetString("key_Constellation_Level_1000", "1000_10_150_1_3");
    KeyValueStore::SetString("key_Constellation_Level_1002", "1002_10_999_0_3");
    EXPECT_EQ(Save().GetAllStarNum(1), 1);
    LogCapture log;
    EXPECT_EQ(Save().GetAllStarNum(42), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "错误的数据：42")) << log.Text();
}

TEST_F(PlayerDataLevelTest, ARecordWithoutStarsGetsThemFromItsScoreExceptUnderKey1000)
{
    // The three records differ in key and passed flag only. 250 points are worth 2 stars, but just
    // 1001 gets them: 1000 is the exception and 1002 was not passed.
    KeyValueStore::SetString("key_Constellation_Level_1000", "1000_10_250_1_0");
    KeyValueStore::SetString("key_Constellation_Level_1001", "1001_10_250_1_0");
    KeyValueStore::SetString("key_Constellation_Level_1002", "1002_10_250_0_0");
    EXPECT_EQ(Save().GetLevelState(1000).starNum, 0);
    EXPECT_EQ(Save().GetLevelState(1001).starNum, 2);
    EXPECT_EQ(Save().GetLevelState(1002).starNum, 0);
    // the recomputed stars are not written back
    EXPECT_EQ(StoredRecord(1001), "1001_10_250_1_0");
}

TEST_F(PlayerDataLevelTest, TheNextLevelFollowsTheTableAndStopsAtAClosedGate)
{
    struct Case
    {
        // Zero-based row and index, unlike the constellation ids in wins: {0, 2} is the third
        // level of constellation 1.
        int conIdx, levelIdx;
        std::vector<std::pair<int, int>> wins; // (constellation id, level index) won with 3 stars
        int next;
        int storedPosition;
        int levelIdxAfter;
    };
    // A result of -1 means there is no level to go on to. The level index still goes back to 0,
    // while the position stays on the finished constellation.
    const Case cases[] = {
        {0, 0, {}, 102, 0, 1},
        {0, 2, {}, -1, 0, 0},                       // constellation 2 needs 4 stars
        {0, 2, {{1, 0}, {1, 1}}, 201, 1, 0},        // 6 stars open it
        {2, 1, {}, -1, 2, 0},                       // the last level of the last constellation
        {1, 4, {{1, 0}, {1, 1}}, -1, 1, 0},         // constellation 3 needs 100 stars
    };
    for (const Case& c : cases)
    {
        KeyValueStore::DeleteAll();
        for (auto [conId, idx] : c.wins)
        {
            Win(conId, idx, 300);
        }
        Save().SetLastLevel(c.conIdx, c.levelIdx);
        EXPECT_EQ(Save().GetNextLevel(), c.next) << c.conIdx << "/" << c.levelIdx;
        EXPECT_EQ(Save().GetLastConstellationidx(), c.storedPosition) << c.conIdx << "/" << c.levelIdx;
        EXPECT_EQ(Save().last_levelidx, c.levelIdxAfter) << c.conIdx << "/" << c.levelIdx;
    }
}

TEST_F(PlayerDataLevelTest, PlayStartsAtTheFirstLevelNotWonFromTheStoredPositionOn)
{
    struct Case
    {
        int storedPosition;
        std::vector<std::pair<int, int>> wins;
        int level;
        int position;
        int levelIdx;
    };
    // In the second case three wins at 150 points give 3 stars of the 4 needed, and the search
    // moves on all the same. In the third, constellations 2 and 3 are both won through, so the
    // answer is held at the last level, 302, instead of running past the table.
    const Case cases[] = {
        {0, {{1, 0}}, 102, 0, 1},
        // no star gate here: the home screen checks it
        {0, {{1, 0}, {1, 1}, {1, 2}}, 201, 1, 0},
        {1, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 0}, {3, 1}}, 302, 2, 1},
        {2, {{3, 1}}, 302, 2, 1}, // the last index won counts the whole constellation as won
    };
    for (const Case& c : cases)
    {
        KeyValueStore::DeleteAll();
        for (auto [conId, idx] : c.wins)
        {
            Win(conId, idx, 150);
        }
        // Sets the row where the search starts. GetNewLevelId then moves the position and the
        // level index to what it found.
        Save().SetLastConstellation(c.storedPosition);
        EXPECT_EQ(Save().GetNewLevelId(), c.level) << c.storedPosition;
        EXPECT_EQ(Save().GetLastConstellationidx(), c.position);
        EXPECT_EQ(Save().last_levelidx, c.levelIdx);
    }
}

TEST_F(PlayerDataLevelTest, BadLevelAddressesStoreNothing)
{
    struct Case
    {
        int conId, levelIdx;
        const char* line;
    };
    // Constellation 1 has the indexes 0 to 2, so 3 is the first one past its end.
    const Case cases[] = {{42, 0, "错误的数据：42_0"}, {1, 3, "错误的数据：1_3"}, {1, -1, "错误的数据：1_-1"}};
    for (const Case& c : cases)
    {
        LogCapture log;
        Save().SetFinishedLevel(c.conId, c.levelIdx, 1000, 300, 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << log.Text();
        // A refused result must not set the highest index won, or the levels below it would open.
        EXPECT_FALSE(KeyValueStore::HasKey("key_Constellation_NewIdx" + std::to_string(c.conId)));
        EXPECT_FALSE(Save().GetLevelState(c.conId, c.levelIdx).has_value());
    }
    EXPECT_EQ(Save().GetCurLevelID(1), 0);
}

TEST_F(PlayerDataLevelTest, AStoredPositionPastTheTableReadsAsTheLastRow)
{
    // The rows are 0 to 2, so 7 is read as 2, which is constellation 3. Reading does not repair
    // the key, which still holds 7 afterwards.
    KeyValueStore::SetInt("key_Constellation_Last", 7);
    LogCapture log;
    EXPECT_EQ(Save().GetLastConstellationidx(), 2);
    EXPECT_EQ(Save().GetLastConstellationID(), 3);
    EXPECT_GT(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(KeyValueStore::GetInt("key_Constellation_Last", 0), 7);
    EXPECT_EQ(Save().GetNewLevelId(), 301);
}

TEST_F(PlayerDataLevelTest, AnOldRecordIsCopiedToTheCurrentKey)
{
    // The old key is the table's level id. The copy takes the new id and gets its stars from the
    // score, here 2 for 250 points, even under key 1000, where GetLevelState would leave them at
    // 0.
    KeyValueStore::SetString("key_Constellation_Level_101", "101_2000_250_1_0");
    EXPECT_EQ(Save().ResetLevelState(1, 0, 101).ToString(), "1000_2000_250_1_2");
    EXPECT_EQ(StoredRecord(1000), "1000_2000_250_1_2");
    // Without an old record the default text is written, so the new key exists either way.
    EXPECT_EQ(Save().ResetLevelState(1, 1, 102).ToString(), "1001_-1_0_0_0");
    EXPECT_EQ(StoredRecord(1001), "1001_-1_0_0_0");
    // The answer is 1 with nothing stored and otherwise one more than the stored number.
    EXPECT_EQ(Save().GetOldLevelID(), 1);
    KeyValueStore::SetInt("key_new_curlevelid", 12);
    EXPECT_EQ(Save().GetOldLevelID(), 13);
}

TEST_F(PlayerDataLevelTest, WinningTheLastLevelOfAConstellationCompletesItsAchievement)
{
    // The third value is the constellation each achievement waits for.
    UseAchievements({{"c1", AchievementType::PassConstellation, 1, 10}, {"c2", AchievementType::PassConstellation, 2, 10}});
    Win(1, 1, 300);
    EXPECT_FALSE(Tracker().GetAchievementState("c1"));
    // Index 2 is the last of three. Index 0 has not been won, so the last level alone decides.
    Win(1, 2, 300);
    EXPECT_TRUE(Tracker().GetAchievementState("c1"));
    EXPECT_FALSE(Tracker().GetAchievementState("c2"));
    EXPECT_EQ(host->CountOf("CustomEvent"), 1u);
    Win(1, 2, 300);
    EXPECT_EQ(Tracker().CompletedCount(), 1);
}

TEST_F(PlayerDataLevelTest, TheCurrentLevelFormsUseThePositionAndIndexInMemory)
{
    // Row 1 is constellation 2, so the short forms below work on key 2 * 1000 + 2.
    Save().SetLastLevel(1, 2);
    Save().SetFinishedLevel(7000, 250, 1);
    EXPECT_EQ(StoredRecord(2002), "2002_7000_250_1_2");
    EXPECT_EQ(Save().GetLevelState()->maxscore, 250);
    EXPECT_EQ(Save().GetKeyLevel(2, 2), 2002);
    EXPECT_FALSE(Save().LevelIsFinished());
    Save().last_levelidx = 3;
    EXPECT_TRUE(Save().LevelIsFinished());
}

TEST_F(PlayerDataLevelTest, ProgressSurvivesARestartOnAStoreFile)
{
    // An in-memory store would lose its content on closing, so the test moves to a file.
    KeyValueStore::Close();
    const std::string path = engine::AppFolders::Data() + "/prefs.db";
    ASSERT_TRUE(KeyValueStore::Open(path));
    Win(1, 0, 320, 8000);
    Save().SetLastConstellation(0);
    KeyValueStore::Close();
    ASSERT_TRUE(KeyValueStore::Open(path));
    // Drops the save held in memory, so the values below have to come from the file. The store is
    // open again by then, because the new tracker starts on it.
    Restart();
    EXPECT_EQ(Save().GetLevelState(1, 0)->ToString(), "1000_8000_320_1_3");
    EXPECT_EQ(Save().GetNewLevelId(), 102);
}

} // namespace
