#pragma once

#include "data/AdGiftCounter.h"
#include "data/BulletState.h"
#include "data/CubePropType.h"
#include "data/PlayerLevelValue.h"
#include "data/SaveClock.h"
#include "engine/core/Event.h"
#include "framework/SingleInstance.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class ConstellationValue;
class NewLevelValue;

// The player's local save: level progress and records, gold, ball skins, sound switches, tutorial
// flags, the pacing of gold arcs and prop cubes, daily counters and the sign-in calendar. Every
// operation reads or writes the preference store at once; change events are raised after the
// store was written.
class PlayerData : public SingleInstance<PlayerData>
{
public:
    static constexpr int DefaultSkinId = 1;

    PlayerData();

    // ---- Level progress and records ----

    // Position of the current level in the current constellation's level list.
    int last_levelidx = 0;

    // The current constellation as a table position; a stored position past the table is read as
    // the nearest row.
    int GetLastConstellationidx();
    void SetLastConstellation(int conIdx);
    int GetLastConstellationID();
    void SetLastLevel(int conIdx, int levelIdx);
    int GetLastLevelShowId();
    // Index of the first level of the constellation not yet won (the level count when all are).
    int GetCurLevelID(int conId);
    // The big level Play starts; -1 when the table holds no level to play.
    int GetNewLevelId();
    // The big level after a win; -1 at the end of the table or before a closed constellation.
    int GetNextLevel();
    void SetFinishedLevel(int conId, int levelIdx, int usetime, int score, int ispass);
    void SetFinishedLevel(int usetime, int score, int ispass);
    // None (after an error line) for a constellation not in the table or an index past its end.
    std::optional<PlayerLevelValue> GetLevelState(int conId, int levelIdx);
    std::optional<PlayerLevelValue> GetLevelState();
    PlayerLevelValue GetLevelState(int key_level);
    int GetKeyLevel(int conId, int levelIdx);
    // Copies the record of an old save (keyed by big-level id) to the current key.
    PlayerLevelValue ResetLevelState(int conId, int levelIdx, int levelid);
    int GetAllStarNum(int conId);
    // Stars of the constellation before conId in table order; 0 for the first or an unknown id.
    int GetLastConStarNum(int conId);
    const ConstellationValue* GetLastConstellation(int conId);
    bool LevelIsFinished();
    int GetOldLevelID();

    // The opening rules of the home screen and the level list.
    bool ConstellationIsOpen(int conId);
    bool LevelIsOpen(int conId, int levelIdx);

    // ---- Gold ----

    // (signed change, keep the old figure until a coin flight arrives)
    static inline engine::Event<int, bool> eventUpdateGold;
    static inline engine::Event<> eventUpdateSkinSpend;
    static inline engine::Event<> eventUpdateSkinTip;
    static inline std::function<void()> eventUpdateGuideState;

    int GetPlayerGold();
    // Adds num (negative to spend); false and nothing changed when the balance would fall below 0.
    // A gain that would pass the largest balance fills it up to that.
    bool SetPlayerGold(int num, bool isdelay);

    bool IsGoldCenter(int levelid);
    void SetGoldCenter(int levelid);
    int GetGoldCenter(int levelid);

    // Asked once per plain arc being created: whether it is a gold arc (counted when true).
    bool IsGoldArc(int levelid);
    void SetGoldArc();
    int GetGoldArc();

    // Whether a prop cube may cross the field in this big level; counts nothing.
    bool IsPropCube(int levelid);
    // Draws the next cube's kind (each run of three holds every kind once) and counts one cube.
    CubePropType GetCubePropType();
    void SetPropCube();
    int GetPropCube();

    // Weights of the cube kinds Gold, Bullet, PropReplace.
    static constexpr std::array<int, 3> randomvalue = {7, 2, 1};

    // ---- Ball skins ----

    const std::map<int, BulletState>& allskin_bullet();
    // The entry of a skin; a skin not in the table logs an error and reads as locked.
    BulletState SkinIsUnlock_Bullet(int skinid);
    // The selected skin; a stored id the skin table does not know reads as the default skin.
    int GetSkinBullet();
    void SetSkinBullet(int id);
    bool BuySkin_Bullet(int skinid);
    bool BuySkinEffect_Bullet(int skinid);
    void UnlockSkin_Bullet(int skinid);
    void UnlockSkin_BulletEffect(int skinid);
    void FreeAddBullet(int skinid);
    // Unlocks every locked skin whose achievement is complete.
    void UpdateAllBullet();
    // Equips a locked skin for one level; the skin worn before is remembered (also in the store, so a
    // run cut short during the try-out still gets it back).
    void TryOutSkin(int skinid);
    // After a game with a try-out skin: the remembered skin again, or the default one when it is not
    // owned (any more).
    void ResetTryOut();
    bool EnoughBuySkinBullet();
    void AddSkinAdSpeed_Bullet(int skinid, int speed);
    int GetSkinAdSpeed_Bullet(int skinid);

    const std::vector<int>& needTipsIds();
    bool IsTipNewSkinId(int skinid);
    bool GetNeedTipSkin();
    int GetLastTipSkin();
    void SetNeedTipSkin(bool state, int skinid);
    void SaveNeedTipsIds();
    bool NeedOpenNewSkin() const { return needOpenNewSkin; }
    void ResetNeedOpenNewSkin() { needOpenNewSkin = false; }

    // ---- Sound switches ----

    float GetVolume();
    bool GetVolumeState();
    void SetVolumeState(bool state);
    void UpdateVolume();
    void UpdateVolumeData(float v);
    float GetBGM();
    bool GetBGMState();
    void SetBGMState(bool state);
    void UpdateBGM();
    void UpdateBGMData(float v);
    void CloseVolumeByAd();
    void OpenVolumeByAd();

    // ---- Tutorial and free props ----

    bool GetGuideState(int guideId);
    void SetGuideState(int guideId);
    int GetFreeProp();
    void SetFreeProp(int num);

    // ---- Daily counters, sign-in, rating ----

    static inline engine::Event<> eventUpdateShareCount;
    static inline engine::Event<> eventUpdateAdCount;
    static inline engine::Event<> eventUpdateShopAdCount;
    static inline engine::Event<> eventUpdateSign;
    static inline engine::Event<> eventUpdateRate;

    // Wait in seconds once n ads were rewarded today, and the gold of ad n + 1.
    static constexpr AdGiftCounter::Table CoinAdTime = {0, 30, 60, 180, 300};
    static constexpr AdGiftCounter::Table CoinAdNum = {100, 200, 300, 400, 500};
    static constexpr AdGiftCounter::Table CoinShopAdTime = {0, 30, 60, 180, 300};
    static constexpr AdGiftCounter::Table CoinShopAdNum = {100, 200, 300, 400, 500};

    void SaveLoginTime();
    std::string GetLastLoginTime();
    // Whole days since the stored login time; 0 when none is stored.
    int GetLoginTime();

    bool CanGetShareGift();
    bool GetShareGift();
    int maxidx_shareCount();
    int idx_shareCount();
    void idx_shareCount(int value);
    SaveClock::Time Last_shareTime();
    void UpdateShareCount();
    void SaveShareTime();

    bool CanGetAdGift();
    // The gold of the ad just watched (the caller pays it); 0 when refused.
    int GetAdGift();
    int GetCurCoinAdNum();
    int GetCoinAdNeedTime();
    void UpdateNeedTime();
    int idx_AdCount();
    void idx_AdCount(int value);
    SaveClock::Time Last_AdTime();
    void IniCoinAdProgress();
    void SaveCoinAdProgress();
    void UpdateAdCount();

    bool CanGetShopAdGift();
    int GetShopAdGift();
    int GetCurCoinShopAdNum();
    int GetCoinShopAdNeedTime();
    void UpdateShopNeedTime();
    int idx_ShopAdCount();
    void idx_ShopAdCount(int value);
    SaveClock::Time Last_ShopAdTime();
    void IniCoinShopAdProgress();
    void SaveCoinShopAdProgress();
    void UpdateShopAdCount();

    bool CanGetSign();
    // The calendar day to show as current (1-based).
    int GetSignDayIdx();
    // Records today's sign-in; the caller grants the day's items.
    bool ReceiveAward();
    bool CanShowDailyReward();

    bool GetGotoMarket();
    void SetGotoMarket();
    bool BuyDoubleState(const std::string& productId);
    void SetDoubleState(const std::string& productId);

    // Tests script the draws of the pacing rules: (min inclusive, max exclusive) -> value.
    void SetRandomRange(std::function<int(int, int)> range);

private:
    struct SignRecord
    {
        std::optional<SaveClock::Time> date; // none when the stored date is unreadable
        int nextDay = 1;
    };

    const ConstellationValue* ConstellationAt(int conIdx);
    NewLevelValue* BigLevelAt(const ConstellationValue& constellation, int levelIdx);
    static int StarsOf(const PlayerLevelValue& record, NewLevelValue* level);
    static std::string RecordKey(int key);
    int RandomRange(int minInclusive, int maxExclusive);

    void BuildSkinTable();
    BulletState* FindSkin(int skinid);
    // Adds an id to a stored unlock list; false when it was there already.
    static bool AddToUnlockList(std::vector<int>& list, const std::string& key, int skinid);
    static void ShowAlert(int textId);

    std::optional<SignRecord> ReadSignRecord();
    // Bad saved values are read on every call; each distinct line is logged once.
    void WarnOnce(const std::string& message);

    std::optional<std::map<int, BulletState>> _allskin_bullet;
    std::vector<int> stateSkinData;
    std::vector<int> stateEffectData;
    std::optional<std::vector<int>> _needTipsIds;
    bool needOpenNewSkin = false;

    std::string _last_shareTime;
    int _idx_shareCount = -1;
    int _maxidx_shareCount = -1;
    AdGiftCounter coinAd_;
    AdGiftCounter shopAd_;

    std::function<int(int, int)> randomRange_;
    std::set<std::string> warned_;
};
