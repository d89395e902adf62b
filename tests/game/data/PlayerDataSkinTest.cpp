/*
 * Runs the save's bullet skins through buying, granting, unlocking by achievement and trying out,
 * and its sound switches through the real layers. A newly unlocked skin can show in three places:
 * a comma-separated list in the store, the BulletSkinNum progress and a raise of
 * eventUpdateSkinSpend. The save holds its skin lists in memory once loaded, so a test that
 * rewrites their keys after that calls PlayerData::Release to have them read again. The sound
 * tests use a loopback audio device and compare layer volumes with the stored settings.
 */
#include "game/data/SaveFixture.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "framework/LanguageManager.h"
#include "framework/SoundManager.h"

#include <gtest/gtest.h>

namespace
{
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

class PlayerDataSkinTest : public SaveFixture
{
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        // The target of 1000 is out of reach, so the progress is simply the number of skins
        // reported. A test that calls UseAchievements again replaces this table and needs its own
        // BulletSkinNum row for SkinReports to count.
        UseAchievements({{"skins", AchievementType::BulletSkinNum, 1000}});
    }

    static int SkinReports() { return Tracker().GetAchieveProgress(static_cast<int>(AchievementType::BulletSkinNum)); }
    // Each id in the list is followed by a comma, the last one too.
    static std::string SkinList() { return KeyValueStore::GetString("key_skin_bullet_allunllock", "(none)"); }
    static std::string EffectList() { return KeyValueStore::GetString("key_skineffect_bullet_allunllock", "(none)"); }
};

TEST_F(PlayerDataSkinTest, AFreshSaveOwnsSkinOneAndEveryFreeEffect)
{
    EXPECT_EQ(Save().GetSkinBullet(), 1);
    const auto& skins = Save().allskin_bullet();
    ASSERT_EQ(skins.size(), 4u);
    EXPECT_TRUE(skins.at(1).isUnlock_Skin);
    // An effect price of 0 makes the effect owned from the start. Skin 5 asks 50 for its effect,
    // so that one stays locked.
    EXPECT_TRUE(skins.at(1).isUnlock_Effect);
    EXPECT_FALSE(skins.at(5).isUnlock_Skin);
    EXPECT_FALSE(skins.at(5).isUnlock_Effect);
    // The skin type is the table's group, which decides the price in gold.
    EXPECT_EQ(skins.at(7).skinType, 2);
    EXPECT_EQ(skins.at(7).achieveId, "a7");
    EXPECT_FALSE(Save().GetNeedTipSkin());
    EXPECT_FALSE(Save().NeedOpenNewSkin());
}

TEST_F(PlayerDataSkinTest, BuyingASkinPaysItsGroupPriceOrShowsTheAlert)
{
    struct Case
    {
        int skin;
        const char* owned; // stored skin list before
        int gold;
        bool result;
        int goldAfter;
        bool alert;
    };
    // Ownership is checked before the price, so an owned skin is refused without the alert. 99
    // gold is one short of the price of group 2, and the price of -1 in group 3 is not met by 500
    // gold either; both show the alert and leave the balance alone.
    const Case cases[] = {
        {5, "1,", 150, true, 50, false},
        {5, "1,", 99, false, 99, true},
        {9, "1,", 500, false, 500, true}, // its group is not for gold
        {1, "1,", 10, false, 10, false},  // owned already
        {1, "", 10, true, 10, false},     // skin 1 costs nothing
        {7, "1,7,", 500, false, 500, false},
    };
    RecordingPanel* alert = FakePanel(PanelName::Alert);
    for (const Case& c : cases)
    {
        KeyValueStore::DeleteAll();
        KeyValueStore::SetString("key_skin_bullet_allunllock", c.owned);
        KeyValueStore::SetInt("key_playergold", c.gold);
        // The next Save call builds a new save from the keys written above; the old one would
        // still hold the lists of the case before.
        PlayerData::Release();
        alert->openings.clear();
        // The comma marks the end of the id. This is enough for the one-digit ids of the table,
        // but a search for 5 would also match inside "15,".
        const bool ownedBefore = std::string(c.owned).find(std::to_string(c.skin) + ",") != std::string::npos;
        EXPECT_EQ(Save().BuySkin_Bullet(c.skin), c.result) << c.skin << " with " << c.gold;
        EXPECT_EQ(Save().GetPlayerGold(), c.goldAfter) << c.skin << " with " << c.gold;
        EXPECT_EQ(Save().SkinIsUnlock_Bullet(c.skin).isUnlock_Skin, c.result || ownedBefore);
        ASSERT_EQ(alert->openings.size(), c.alert ? 1u : 0u) << c.skin << " with " << c.gold;
        if (c.alert)
        {
            EXPECT_EQ(TryArgText(alert->openings[0], 0), LanguageManager::instance().GetTextById(54));
        }
    }
}

TEST_F(PlayerDataSkinTest, BuyingAnEffectPaysTheSkinsEffectPrice)
{
    KeyValueStore::SetInt("key_playergold", 100);
    // The effect has its own price of 50, apart from the 100 gold its group asks for the skin.
    EXPECT_TRUE(Save().BuySkinEffect_Bullet(5));
    EXPECT_EQ(Save().GetPlayerGold(), 50);
    // The free effect of skin 1 is missing from the list because it follows from its price, not
    // from a stored entry.
    EXPECT_EQ(EffectList(), "5,");
    // Refused because it is owned: the remaining 50 gold would have paid for it a second time.
    EXPECT_FALSE(Save().BuySkinEffect_Bullet(5));
    EXPECT_FALSE(Save().BuySkinEffect_Bullet(7)); // 80 > 50
    EXPECT_EQ(Save().GetPlayerGold(), 50);
    EXPECT_FALSE(Save().BuySkinEffect_Bullet(1)); // free from the start
    EXPECT_FALSE(Save().SkinIsUnlock_Bullet(5).isUnlock_Skin) << "the effect alone does not own the skin";
}

TEST_F(PlayerDataSkinTest, UnlockingStoresTheListCountsTheSkinAndTellsTheShop)
{
    auto changes = Count(PlayerData::eventUpdateSkinSpend);
    Save().UnlockSkin_Bullet(5);
    // The repeat must change nothing, which leaves one list entry, one report and one raise.
    Save().UnlockSkin_Bullet(5);
    EXPECT_EQ(SkinList(), "1,5,");
    EXPECT_EQ(SkinReports(), 1);
    EXPECT_EQ(changes->count, 1);
    Save().UnlockSkin_BulletEffect(5);
    EXPECT_EQ(EffectList(), "5,");
    EXPECT_EQ(changes->count, 2);
    EXPECT_EQ(SkinReports(), 1) << "effects are not counted";

    KeyValueStore::SetString("key_skin_bullet_allunllock", "");
    PlayerData::Release();
    Save().UnlockSkin_Bullet(1);
    EXPECT_EQ(SkinList(), "1,");
    EXPECT_EQ(SkinReports(), 1) << "skin 1 is not counted";
}

TEST_F(PlayerDataSkinTest, SkinIdsTheTableDoesNotKnowAreIgnored)
{
    // 44 is stored but has no row in the table. Reading falls back to skin 1 without rewriting
    // either key, and the unknown ids 45 and 46 do not get into the list.
    KeyValueStore::SetInt("key_skin_bullet", 44);
    KeyValueStore::SetString("key_skin_bullet_allunllock", "1,44,");
    LogCapture log;
    EXPECT_EQ(Save().GetSkinBullet(), 1);
    Save().UnlockSkin_Bullet(45);
    Save().FreeAddBullet(46);
    EXPECT_EQ(SkinList(), "1,44,") << "stored ids are kept";
    EXPECT_FALSE(Save().SkinIsUnlock_Bullet(45).isUnlock_Skin);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "45")) << log.Text();
    EXPECT_GE(log.Count(LogLevel::Warning), 3) << log.Text();
    EXPECT_EQ(KeyValueStore::GetInt("key_skin_bullet", 0), 44);
}

TEST_F(PlayerDataSkinTest, ASkinTiedToAnAchievementUnlocksInTheSamePass)
{
    UseAchievements({{"a7", AchievementType::GoldGetNum, 100}, {"skins", AchievementType::BulletSkinNum, 1000}});
    // The amount is added to the balance. 99 leaves "a7" one short of its 100, and the next 1
    // completes it, which unlocks skin 7 together with its effect and without a purchase.
    Save().SetPlayerGold(99, false);
    EXPECT_FALSE(Save().SkinIsUnlock_Bullet(7).isUnlock_Skin);
    Save().SetPlayerGold(1, false);
    EXPECT_TRUE(Save().SkinIsUnlock_Bullet(7).isUnlock_Skin);
    EXPECT_TRUE(Save().SkinIsUnlock_Bullet(7).isUnlock_Effect);
    EXPECT_EQ(SkinReports(), 1);
    // skins without an achievement ("-1") never unlock this way
    Save().UpdateAllBullet();
    EXPECT_FALSE(Save().SkinIsUnlock_Bullet(5).isUnlock_Skin);
    EXPECT_FALSE(Save().SkinIsUnlock_Bullet(9).isUnlock_Skin);
}

TEST_F(PlayerDataSkinTest, ASkinWhoseOwnUnlockCompletesItsAchievementIsCountedOnce)
{
    // The first skin counted completes "a7", and "a7" unlocks skin 7. Granting 7 raises the count
    // to 1, which completes the achievement and leads back to the same skin, so the list and the
    // count must not take it twice.
    UseAchievements({{"a7", AchievementType::BulletSkinNum, 1}});
    Save().FreeAddBullet(7);
    EXPECT_EQ(SkinList(), "1,7,");
    EXPECT_EQ(SkinReports(), 1);
    EXPECT_TRUE(Tracker().GetAchievementState("a7"));
}

TEST_F(PlayerDataSkinTest, ATryOutSkinIsPutBackAfterTheGame)
{
    struct Case
    {
        int selected;
        const char* owned;
        int selectedAfter;
        const char* ownedAfter;
        int changes;
    };
    // A try-out is a selected skin that is not in the owned list. Skin 7 therefore gives way to
    // skin 1 with one raise, while the owned skin 5 stays selected and nothing is raised.
    const Case cases[] = {
        {7, "1,", 1, "1,", 1},
        {5, "1,5,", 5, "1,5,", 0},
        {1, "", 1, "1,", 1},
    };
    for (const Case& c : cases)
    {
        KeyValueStore::DeleteAll();
        KeyValueStore::SetString("key_skin_bullet_allunllock", c.owned);
        PlayerData::Release();
        Save().SetSkinBullet(c.selected);
        // Counting starts after the selection, so that just the raises of ResetTryOut are seen.
        auto changes = Count(PlayerData::eventUpdateSkinSpend);
        Save().ResetTryOut();
        EXPECT_EQ(Save().GetSkinBullet(), c.selectedAfter) << c.selected;
        EXPECT_EQ(SkinList(), c.ownedAfter) << c.selected;
        EXPECT_EQ(changes->count, c.changes) << c.selected;
    }
}

TEST_F(PlayerDataSkinTest, TheWinScreenHintsAtASkinTheBalanceCanBuy)
{
    for (auto [gold, enough] : {std::pair{0, false}, {99, false}, {100, true}})
    {
        // The save is not released in this loop, so the balance has to be read from the key at
        // each call. 100 is the price of skins 5 and 7, which makes 99 the highest balance that
        // buys nothing.
        KeyValueStore::SetInt("key_playergold", gold);
        EXPECT_EQ(Save().EnoughBuySkinBullet(), enough) << gold;
    }
    // The last pass left 100 gold, so the answer turns false for lack of a skin to buy.
    Save().UnlockSkin_Bullet(5);
    Save().UnlockSkin_Bullet(7);
    EXPECT_FALSE(Save().EnoughBuySkinBullet()) << "only skin 9 is left, and it is not for gold";
}

TEST_F(PlayerDataSkinTest, NewSkinTipsKeepTheirStoredOrder)
{
    // Ids are separated by underscores. The empty part and the 0 are dropped, which leaves 5 and 7
    // in their order.
    KeyValueStore::SetString("key_needTipsIds", "_5_0__7");
    PlayerData::Release();
    EXPECT_EQ(Save().needTipsIds(), (std::vector<int>{5, 7}));
    EXPECT_TRUE(Save().IsTipNewSkinId(7));
    EXPECT_EQ(Save().GetLastTipSkin(), 7);
    auto tips = Count(PlayerData::eventUpdateSkinTip);
    // 5 is taken out and 9 goes to the end. The repeated 9 adds nothing to the list but still
    // raises the event, hence three raises.
    Save().SetNeedTipSkin(false, 5);
    Save().SetNeedTipSkin(true, 9);
    Save().SetNeedTipSkin(true, 9);
    EXPECT_EQ(KeyValueStore::GetString("key_needTipsIds", ""), "_7_9");
    EXPECT_EQ(tips->count, 3);
    Save().SetNeedTipSkin(false, 7);
    Save().SetNeedTipSkin(false, 9);
    EXPECT_FALSE(Save().GetNeedTipSkin());
    // 0 means that no tip is left; the list itself does not keep that id.
    EXPECT_EQ(Save().GetLastTipSkin(), 0);
}

TEST_F(PlayerDataSkinTest, APerSkinCounterAddsUp)
{
    auto changes = Count(PlayerData::eventUpdateSkinSpend);
    // Each call adds to the skin's own key and raises the event, so 2 + 3 gives 5 and skin 7 stays
    // at 0.
    Save().AddSkinAdSpeed_Bullet(5, 2);
    Save().AddSkinAdSpeed_Bullet(5, 3);
    EXPECT_EQ(Save().GetSkinAdSpeed_Bullet(5), 5);
    EXPECT_EQ(KeyValueStore::GetInt("key_skin_bullet_SkinID_5", 0), 5);
    EXPECT_EQ(Save().GetSkinAdSpeed_Bullet(7), 0);
    EXPECT_EQ(changes->count, 2);
}

class PlayerDataSoundTest : public SaveFixture
{
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        ASSERT_TRUE(engine::AudioDevice::OpenLoopback());
    }
    void TearDown() override
    {
        // The base resets the singletons while the audio device is still open, and the device
        // closes last.
        SaveFixture::TearDown();
        engine::AudioDevice::Close();
    }
    static float Layer(int layer) { return SoundManager::instance().GetVolumeByLayer(layer); }
};

TEST_F(PlayerDataSoundTest, TheSwitchesSetTheirLayersAndAreStored)
{
    EXPECT_EQ(Save().GetVolume(), 1.0f);
    EXPECT_EQ(Save().GetBGM(), 0.0f) << "music is off on a fresh save";
    EXPECT_TRUE(Save().GetVolumeState());
    EXPECT_FALSE(Save().GetBGMState());

    // The switches set 0 or 1, so 0.5 would show whether the effect switch touched the music.
    SoundManager::instance().SetVolumeByLayer(SoundLayer::BGM, 0.5f);
    Save().SetVolumeState(false);
    // These are the effect layers. The music layer is not among them, or the check after the loop
    // could not hold.
    for (int layer = 1; layer <= 6; ++layer)
    {
        EXPECT_EQ(Layer(layer), 0.0f) << layer;
    }
    EXPECT_EQ(Layer(SoundLayer::BGM), 0.5f) << "the effect switch leaves the music alone";
    EXPECT_EQ(KeyValueStore::GetFloat("key_gamevolume", -1.0f), 0.0f);

    Save().SetBGMState(true);
    EXPECT_EQ(Layer(SoundLayer::BGM), 1.0f);
    EXPECT_EQ(Layer(SoundLayer::Sound), 0.0f);
    EXPECT_TRUE(Save().GetBGMState());

    Save().SetVolumeState(true);
    // An ad mutes the layers and leaves the stored settings alone, which is what lets
    // OpenVolumeByAd bring the old volumes back. Both switches are on here, so the seven layers
    // return to 1.
    Save().CloseVolumeByAd();
    for (int layer = 0; layer <= 6; ++layer)
    {
        EXPECT_EQ(Layer(layer), 0.0f) << layer;
    }
    EXPECT_EQ(Save().GetVolume(), 1.0f) << "an ad does not change what is stored";
    Save().OpenVolumeByAd();
    for (int layer = 0; layer <= 6; ++layer)
    {
        EXPECT_EQ(Layer(layer), 1.0f) << layer;
    }
}

} // namespace
