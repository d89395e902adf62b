/*
 * Checks the tables and texts that ship with the game. The fixture points the assets folder at the
 * source tree and the data folder at a fresh temporary one, then resets the services, so a test
 * loads through the normal singletons and meets the shipped text alone. One test loads the tables
 * and looks for empty ones and log lines, one hands the content to the structural checker, and one
 * pins what the tutorial needs from level 1. A failure here normally points at the data rather
 * than at the loader.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/ConfigControl.h"
#include "data/ConstData.h"
#include "data/LevelContentChecker.h"
#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"
#include "framework/LanguageManager.h"
#include "framework/SingletonRegistry.h"
#include "support/TableFolders.h"

namespace
{
// Reads the tables the game ships, with an empty writable folder so that no override applies.
class ShippedContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oldAssets_ = engine::AppFolders::Assets();
        oldData_ = engine::AppFolders::Data();
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "ringshot-shipped-XXXXXX").string();
        data_ = mkdtemp(pattern.data());
        engine::AppFolders::SetAssets(RINGSHOT_SOURCE_DIR "/assets");
        engine::AppFolders::SetData(data_);
        // The reset follows both folder changes, so services start again with the new paths;
        // TearDown resets once more before the old paths return.
        TableFolders::ResetServices();
    }

    void TearDown() override
    {
        TableFolders::ResetServices();
        engine::AppFolders::SetAssets(oldAssets_);
        engine::AppFolders::SetData(oldData_);
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }

    std::string oldAssets_;
    std::string oldData_;
    std::string data_;
};

TEST_F(ShippedContentTest, EveryTableLoadsWithoutAnErrorOrWarningLine)
{
    engine::LogCapture log;
    ConfigControl& config = ConfigControl::instance();
    config.IniAllConfig();
    std::size_t rows[] = {
        config.GameDataConf().dataMaps.size(),   config.ScoreConf().dataMaps.size(),
        config.SmallLevelConf().dataMaps.size(), config.NewLevelConf().dataMaps.size(),
        config.ConstellationConf().dataMaps.size(), config.BatteryConf().dataMaps.size(),
        config.GoldStoreConf().dataMaps.size(),  config.BulletSkinConf().dataMaps.size(),
        config.BulletShopConf().dataMaps.size(), config.AchievementConf().dataMaps.size(),
        config.DailyRewardConf().dataMaps.size(), config.GuideConf().dataMaps.size(),
    };
    // A missing table loads as an empty one without an error line, so the row counts have to be
    // checked apart from the log.
    for (std::size_t count : rows)
    {
        EXPECT_GT(count, 0u);
    }
    for (const char* language : {"English", "Chinese"})
    {
        LanguageManager manager;
        manager.LoadTable(language);
        EXPECT_NE(manager.GetTextById(1), "null") << language;
    }
    // Every level computes its stars, and every constant the game reads is there and well typed.
    for (NewLevelValue& level : config.NewLevelConf().dataMaps)
    {
        // GetAllScore comes first because it fills in the star scores compared below; the loop
        // takes the rows by reference so that those values stay in the row.
        EXPECT_GT(level.GetAllScore(), 0) << level.id;
        EXPECT_LE(level.one_star_score, level.two_star_score) << level.id;
        EXPECT_LE(level.two_star_score, level.three_star_score) << level.id;
    }
    EXPECT_GT(ConstData::PROPCUBE_LEVEL(), 0);
    EXPECT_GT(ConstData::GOLDARC_LEVEL(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0) << log.Text();
    EXPECT_TRUE(std::filesystem::is_empty(data_ + "/Config/Json")) << "nothing is written for shipped tables";
}

TEST_F(ShippedContentTest, LevelContentPassesTheStructuralCheck)
{
    ConfigControl& config = ConfigControl::instance();
    LevelContentChecker::Result result = LevelContentChecker::Check(config, LevelContentChecker::ShippedLanguage("English"),
                                                                    LevelContentChecker::ShippedLanguage("Chinese"));
    std::string problems;
    for (const std::string& problem : result.problems)
    {
        problems += problem + "\n";
    }
    EXPECT_TRUE(result.Ok()) << problems;
    // Skipped checks are printed for the reader but do not fail the test.
    for (const std::string& skipped : result.skipped)
    {
        std::cout << "[ SKIPPED  ] " << skipped << "\n";
    }
}

TEST_F(ShippedContentTest, TutorialLevelHasWhatTheTutorialStepsNeed)
{
    ConfigControl& config = ConfigControl::instance();
    NewLevelValue* first = config.NewLevelConf().GetValueById(1);
    ASSERT_NE(first, nullptr);
    const std::vector<LevelData>& stages = first->AllLevel();
    ASSERT_GE(stages.size(), 3u);
    // Step 7 waits for a ball-paying arc of the plain kind on stage index 2.
    bool colourArc = false;
    for (const OneCircleData& ring : config.SmallLevelConf().GetValueById(stages[2].LevelID)->AllCircle())
    {
        for (const ArcItemData& arc : ring.HitState)
        {
            // With arcType Nomal, a hitNum of 2, 3 or 5 qualifies, while 1 and 4 do not.
            colourArc = colourArc || (arc.arcType == ArcTypeEnum::Nomal && arc.hitNum > 1 && arc.hitNum != 4);
        }
    }
    EXPECT_TRUE(colourArc);
    // This is an ASSERT because the next line dereferences row 0.
    ASSERT_GT(config.ConstellationConf().GetCount(), 0);
    EXPECT_EQ(config.ConstellationConf().GetValueByIdx(0)->LevelIDs().front(), 1);
}
} // namespace
