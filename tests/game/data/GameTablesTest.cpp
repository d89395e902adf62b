/*
 * Checks how the game tables are loaded and searched, and how their text columns are taken apart.
 * Tests either write JSON through the folders fixture and reach a table through ConfigControl,
 * which loads it on first use and then keeps it, or fill a row by hand and call its parsing
 * method. Files therefore have to be written before the first access to their table. Bad data is
 * expected to give empty or shortened results and log entries, not exceptions.
 */
#include <gtest/gtest.h>

#include "data/ConfigControl.h"
#include "engine/core/Log.h"
#include "support/TableFolders.h"

namespace
{
class GameTablesTest : public ::testing::Test
{
protected:
    TableFolders folders;
};

TEST_F(GameTablesTest, EmptyTablesGiveTheEmptyResultOfEveryLookup)
{
    engine::LogCapture quiet;
    // Callers tell "not found" by the kind of lookup: a row pointer is null, a position is -1, a
    // text or a list is empty.
    ConfigControl& config = ConfigControl::instance();
    EXPECT_EQ(config.GameDataConf().GetValueById_String("SCORE_GOOD"), "");
    EXPECT_EQ(config.ScoreConf().GetValueById(0), nullptr);
    EXPECT_EQ(config.SmallLevelConf().GetValueById(1), nullptr);
    EXPECT_TRUE(config.SmallLevelConf().GetAllValue().empty());
    EXPECT_EQ(config.NewLevelConf().GetValueById(1), nullptr);
    EXPECT_EQ(config.NewLevelConf().GetLevelByIdx(0), nullptr);
    EXPECT_EQ(config.ConstellationConf().GetIdxeById(1), -1);
    EXPECT_EQ(config.ConstellationConf().GetValueByIdx(0), nullptr);
    EXPECT_EQ(config.ConstellationConf().GetCount(), 0);
    EXPECT_EQ(config.AchievementConf().GetValueByIdx(0), nullptr);
    EXPECT_EQ(config.AchievementConf().GetValueByType_Param(15, 1), nullptr);
    EXPECT_EQ(config.BulletShopConf().GetIdxById(1), -1);
    EXPECT_EQ(config.BulletShopConf().GetValueByIdx(0), nullptr);
    EXPECT_TRUE(config.BulletSkinConf().GetAllValue().empty());
    EXPECT_TRUE(config.BulletSkinConf().GetValueByType(1).empty());
    EXPECT_EQ(config.BatteryConf().GetValueById(1), nullptr);
    EXPECT_TRUE(config.GoldStoreConf().GetAllValue().empty());
    EXPECT_EQ(config.GoldStoreConf().GetValueByProductID("1"), nullptr);
    EXPECT_EQ(config.DailyRewardConf().GetValueById(1), nullptr);
    EXPECT_EQ(config.GuideConf().GetValueById(1), nullptr);
}

TEST_F(GameTablesTest, ByIdLookupsTakeTheFirstRowAndByIndexLookupsStayInRange)
{
    // Id 5 is there twice and the first row wins. Positions count rows and not ids: id 2 is the
    // third row, so its position is 2, and position 3 is already out of range.
    folders.Ship("ConstellationConfig", R"({"dataMaps":[{"id":5,"name_EN":"first"},{"id":5,"name_EN":"second"},)"
                                        R"({"id":2,"name_EN":"third"}]})");
    folders.Ship("AchievementConfig", R"({"dataMaps":[{"id":"1","type":15,"param":2},{"id":"2","type":15,"param":2}]})");
    ConfigControl& config = ConfigControl::instance();
    EXPECT_EQ(config.ConstellationConf().GetValueById(5)->name_EN, "first");
    EXPECT_EQ(config.ConstellationConf().GetIdxeById(2), 2);
    EXPECT_EQ(config.ConstellationConf().GetValueByIdx(2)->name_EN, "third");
    EXPECT_EQ(config.ConstellationConf().GetValueByIdx(3), nullptr);
    EXPECT_EQ(config.ConstellationConf().GetValueByIdx(-1), nullptr);
    EXPECT_EQ(config.AchievementConf().GetValueByType_Param(15, 2)->id, "1");
    EXPECT_EQ(config.AchievementConf().GetValueByIdx(2), nullptr);
}

TEST_F(GameTablesTest, ListColumnsParseSkippingWhatIsNotANumber)
{
    ConstellationValue constellation;
    // Empty entries, such as the one between two commas or after the last, are skipped without an
    // error. Text that is no number, like the x below, is skipped too but logs one.
    constellation.levelID = "3,4,,5,";
    constellation.specialLv = "101,x,102";
    EXPECT_EQ(constellation.LevelIDs(), (std::vector<int>{3, 4, 5}));
    engine::LogCapture log;
    EXPECT_EQ(constellation.SpecialIDs(), (std::vector<int>{101, 102}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Text();

    struct Case
    {
        const char* items;
        std::vector<std::pair<int, int>> expected;
        int errors;
    };
    // Entries are type:value pairs. In the last case "1" has no value and "x:2" has no readable
    // type, so both drop out and the pairs around them survive, with one error expected for the
    // whole text.
    for (const Case& c : {Case{"0:100,1:7", {{0, 100}, {1, 7}}, 0}, Case{"", {}, 0}, Case{"0:100,", {{0, 100}}, 0},
                          Case{"0:100,1,x:2,1:7", {{0, 100}, {1, 7}}, 1}})
    {
        DailyRewardValue day;
        day.Items = c.items;
        // A capture for the single case, so errors of earlier cases do not add to its count.
        engine::LogCapture dayLog;
        std::vector<std::pair<int, int>> items;
        for (const ItemValue& item : day.allItem())
        {
            items.emplace_back(item.type, item.value);
        }
        EXPECT_EQ(items, c.expected) << c.items;
        EXPECT_EQ(dayLog.Count(engine::LogLevel::Error), c.errors) << dayLog.Text();
    }
}

TEST_F(GameTablesTest, LauncherSkinListsKeepOnlyWholePairs)
{
    BatterySkinValue skin;
    // Only 1:20 and 3:2 are whole. The empty entry, the lone 3 and 2:x give nothing, so 3:2 moves
    // up to index 1.
    skin.type = "1:20,,3,2:x,3:2";
    skin.unlock = "2:500,4:1";
    // Stops the test on a wrong size, because the lines below index both entries.
    ASSERT_EQ(skin.GetSkinBuff().size(), 2u);
    EXPECT_EQ(skin.GetSkinBuff()[0].buff, BatteryBuff::SkillSpeed);
    EXPECT_EQ(skin.GetSkinBuff()[1].buff, BatteryBuff::ButtetNum);
    EXPECT_EQ(skin.GetSkinBuff()[1].buffval, 2);
    ASSERT_NE(skin.GetUnlockWayByType(2), nullptr);
    EXPECT_EQ(skin.GetUnlockWayByType(2)->spend, 500);
    // Type 3 occurs in the buff list but not in the unlock list, so the two must not be mixed up.
    EXPECT_EQ(skin.GetUnlockWayByType(3), nullptr);
}

TEST_F(GameTablesTest, StoreRowPayTypeIsReadAgainWhileNone)
{
    GoldStoreValue row;
    // None is not remembered, so changing the text to "2" takes effect. Once a real pay type has
    // been read it stays, which is why the later "3" still gives Ad.
    row.type = "0";
    EXPECT_EQ(row.BuyType(), GoldBuyType::None);
    row.type = "2";
    EXPECT_EQ(row.BuyType(), GoldBuyType::Ad);
    row.type = "3";
    EXPECT_EQ(row.BuyType(), GoldBuyType::Ad);

    GoldStoreConfig store;
    // Sized before addresses are taken, since growing the vector could move the rows. The lookups
    // must return a pointer into the table itself and not to a copy.
    store.dataMaps.resize(2);
    store.dataMaps[0].type = "1";
    store.dataMaps[1].type = "3";
    store.dataMaps[1].productID = "share";
    EXPECT_EQ(store.GetValueByGoldBuyType(3), &store.dataMaps[1]);
    EXPECT_EQ(store.GetValueByProductID("share"), &store.dataMaps[1]);
}

TEST_F(GameTablesTest, StartLoadsSevenTablesAndTheRestOnFirstUse)
{
    ConfigControl& config = ConfigControl::instance();
    engine::LogCapture quiet;
    config.IniAllConfig();
    EXPECT_TRUE(config.IsLoaded<GameDataConfig>());
    EXPECT_TRUE(config.IsLoaded<GoldStoreConfig>());
    EXPECT_TRUE(config.IsLoaded<BatteryConfig>());
    EXPECT_FALSE(config.IsLoaded<BulletSkinConfig>());
    EXPECT_FALSE(config.IsLoaded<GuideConfig>());
    // Written after the start-up load, yet it is still found, because this table is read only when
    // it is first asked for. Two of its three rows have type 1.
    folders.Ship("BulletSkinConfig", R"({"dataMaps":[{"id":1,"res":"ball","type":1},{"id":2,"type":1},{"id":3,"type":2}]})");
    EXPECT_EQ(config.BulletSkinConf().GetValueByType(1).size(), 2u);
    EXPECT_TRUE(config.IsLoaded<BulletSkinConfig>());
    // Loaded tables are kept: a file written later changes nothing.
    folders.Override("BulletSkinConfig", R"({"dataMaps":[]})");
    EXPECT_EQ(config.BulletSkinConf().GetAllValue().size(), 3u);
}

TEST_F(GameTablesTest, MalformedRowsInAnOverrideLogAndDoNotCrash)
{
    folders.Ship("NewLevelConfig", R"({"dataMaps":[{"id":1,"small_level_1":1,"bullet":10}]})");
    folders.Ship("SmallLevelConfig", R"({"dataMaps":[{"id":1,"num":1,"c_1_hit":"1,1"}]})");
    // Rows that loop through nested slots, name missing rows, have no ring text or unreadable numbers.
    folders.Override("SmallLevelConfig", R"({"dataMaps":[{"id":1,"num":2,"c_1_hit":"1,3:2","c_2_hit":"x,3:9"},)"
                                         R"({"id":2,"num":9,"c_1_hit":"3:1,1"},{"id":3,"num":3}]})");
    folders.Override("NewLevelConfig", R"({"dataMaps":[{"id":1,"small_level_1":1,"small_level_2":3,"veer":"a,9",)"
                                       R"("expand":"1,2:4&,1:1&2,1:2&1"},{"id":2,"small_level_1":0}]})");
    ConfigControl& config = ConfigControl::instance();
    engine::LogCapture log;
    for (NewLevelValue& level : config.NewLevelConf().GetAllValue())
    {
        level.GetAllScore();
        for (const LevelData& stage : level.AllLevel())
        {
            // A stage may name a row the table lacks, for which the lookup gives null, so such a
            // stage is passed over.
            if (const CircleData* row = config.SmallLevelConf().GetValueById(stage.LevelID))
            {
                row->AllCircle();
            }
        }
    }
    // A lower bound, so the exact number of messages per bad entry is left open.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 5) << log.Text();
    // The row asks for 9 rings but only 5 are built.
    EXPECT_EQ(config.SmallLevelConf().GetValueById(2)->AllCircle().size(), 5u);
}
} // namespace
