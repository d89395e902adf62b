/*
 * Keeps the player's progress, gold, ball skins, switches and daily rewards in the key-value store
 * and answers the game's questions about them. Values are largely read from the store on each
 * call; the skin table and the tip list are loaded on first use and from then on changed together
 * with their saved text. A level is addressed by its constellation and its position in that
 * constellation's list. The constellation itself appears both as a table position (conIdx) and as
 * an id (conId), and the two are not interchangeable. Events are raised after the state they
 * announce has changed, so listeners can read it back.
 */
#include "data/PlayerData.h"

#include "data/AchieveManager.h"
#include "data/ConfigControl.h"
#include "data/ConstData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/CommonFunc.h"
#include "framework/LanguageManager.h"
#include "framework/PanelName.h"
#include "framework/SoundLayer.h"
#include "framework/SoundManager.h"
#include "framework/UIPanelManager.h"
#include "platform/InlandSdkTools.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

using engine::Format;
using engine::KeyValueStore;
using engine::Log;

namespace
{
// These keys name values in existing saves, and several get an id appended when used. Changing a
// text here leaves the stored value unread.
constexpr const char* kLastConstellation = "key_Constellation_Last";
constexpr const char* kNewIdx = "key_Constellation_NewIdx";
constexpr const char* kLevelRecord = "key_Constellation_Level";
constexpr const char* kOldLevel = "key_new_curlevelid";
constexpr const char* kGold = "key_playergold";
constexpr const char* kGoldArc = "key_goldarcnum";
constexpr const char* kPropCube = "key_propcubenum";
constexpr const char* kPropCubeType = "key_propcubetype";
constexpr const char* kGoldCenter = "key_goldcenter";
constexpr const char* kSkinBullet = "key_skin_bullet";
constexpr const char* kSkinEffect = "key_skineffect_bullet";
constexpr const char* kTryOutWorn = "key_tryout_worn";
constexpr const char* kNeedTips = "key_needTipsIds";
constexpr const char* kVolume = "key_gamevolume";
constexpr const char* kMusic = "key_gamebgm";
constexpr const char* kGuide = "key_guide";
constexpr const char* kFreeProp = "key_freeprop";
constexpr const char* kLoginTime = "key_lastLoginTime";
constexpr const char* kShareTime = "key_shareTime";
constexpr const char* kShareCount = "key_shareCount";
constexpr const char* kSign = "key_DailyReward_new";
constexpr const char* kSignOver = "key_OverDailyReward_new";
constexpr const char* kGotoMarket = "key_GotoMarket";
constexpr const char* kDoubleProduct = "key_double_product1";
constexpr const char* kBadData = "错误的数据：{0}_{1}";

// Effect layers in the order the sound switch sets them.
constexpr std::array<int, 6> kEffectLayers = {SoundLayer::Sound,    SoundLayer::SoundOnce, SoundLayer::SoundLeft,
                                              SoundLayer::SoundRight, SoundLayer::SoundLoop, SoundLayer::SoundEffVol};

std::string UnlockListKey(const char* base)
{
    // For skins this sets the owned list beside the worn one: key_skin_bullet holds the skin in
    // use, key_skin_bullet_allunllock the skins owned. The spelling is part of the saved key.
    return Format("{0}_allunllock", base);
}

bool TryParseInt(std::string_view text, int& value)
{
    // from_chars does not accept a leading plus, so "+7" needs it removed to read as 7.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be used up: "12a" stops at the a and fails, as does a number too large
    // for int. value may have been written even when the result is false.
    return !text.empty() && error == std::errc() && ptr == end;
}

// The whole numbers of a stored list; empty pieces (and any in `skip`) are left out, an unreadable
// piece is left out with a warning.
std::vector<int> ParseIdList(const std::string& key, const std::string& text, char separator,
                             std::string_view skip = {})
{
    std::vector<int> ids;
    std::size_t start = 0;
    // The bound is inclusive so that the piece after a final separator is visited too: "3,5,"
    // gives 3, 5 and an empty piece, which is dropped.
    while (start <= text.size())
    {
        std::size_t cut = text.find(separator, start);
        if (cut == std::string::npos)
        {
            cut = text.size();
        }
        const std::string_view piece(text.data() + start, cut - start);
        int id = 0;
        if (!piece.empty() && piece != skip)
        {
            if (TryParseInt(piece, id))
            {
                ids.push_back(id);
            }
            else
            {
                Log::Warning(Format("Saved list {0} holds \"{1}\", which is not a number; it is skipped", key,
                                    std::string(piece)));
            }
        }
        start = cut + 1;
    }
    return ids;
}

bool Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Callers add in 64 bits and clamp here, so a counter at the int limit stays there instead of
// overflowing.
int ClampToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// ceil(levelid / blockSize) in single precision, as the pacing blocks are counted.
int BlockOf(int levelid, int blockSize)
{
    // With a block size of 10, levels 1 to 10 fall in block 1 and level 11 in block 2. The size
    // has to be above 0, which both callers check first.
    return static_cast<int>(std::ceil(static_cast<float>(levelid) / static_cast<float>(blockSize)));
}

ConstellationConfig& Constellations()
{
    return ConfigControl::instance().ConstellationConf();
}

int LevelCount(const ConstellationValue& constellation)
{
    return static_cast<int>(constellation.LevelIDs().size());
}
} // namespace

PlayerData::PlayerData()
    : coinAd_({"key_AdTime", "key_AdCount", "key_GetCoinAdNeedTime"}, CoinAdTime, CoinAdNum),
      shopAd_({"key_ShopAdTime", "key_ShopAdCount", "key_GetCoinShopAdNeedTime"}, CoinShopAdTime, CoinShopAdNum)
{
}

// ---------------------------------------------------------------------------------------------
// Level progress and records

const ConstellationValue* PlayerData::ConstellationAt(int conIdx)
{
    return Constellations().GetValueByIdx(conIdx);
}

// levelIdx counts from 0 within the constellation's list of big-level ids. Null comes back both
// for a position outside the list and for an id that the level table lacks.
NewLevelValue* PlayerData::BigLevelAt(const ConstellationValue& constellation, int levelIdx)
{
    const std::vector<int>& ids = constellation.LevelIDs();
    if (levelIdx < 0 || levelIdx >= static_cast<int>(ids.size()))
    {
        return nullptr;
    }
    return ConfigControl::instance().NewLevelConf().GetValueById(ids[static_cast<std::size_t>(levelIdx)]);
}

// Stars are worked out from the best score, not read from record.starNum, so changed thresholds
// apply to old records as well.
int PlayerData::StarsOf(const PlayerLevelValue& record, NewLevelValue* level)
{
    return CommonFunc::GetStarNum(record.IsPass(), record.maxscore, level);
}

std::string PlayerData::RecordKey(int key)
{
    return Format("{0}_{1}", kLevelRecord, key);
}

int PlayerData::GetLastConstellationidx()
{
    const int stored = KeyValueStore::GetInt(kLastConstellation, 0);
    const int count = Constellations().GetCount();
    // An empty table would give clamp an upper bound of -1, below its lower bound, which clamp
    // does not allow.
    if (count == 0)
    {
        return stored;
    }
    // With 12 constellations a stored 15 gives 11; the store itself is not corrected.
    const int idx = std::clamp(stored, 0, count - 1);
    if (idx != stored)
    {
        WarnOnce(Format("Saved constellation position {0} is outside the {1} constellations; {2} is used",
                            stored, count, idx));
    }
    return idx;
}

void PlayerData::SetLastConstellation(int conIdx)
{
    KeyValueStore::SetInt(kLastConstellation, conIdx);
}

int PlayerData::GetLastConstellationID()
{
    const ConstellationValue* constellation = ConstellationAt(GetLastConstellationidx());
    if (constellation == nullptr)
    {
        Log::Error("The constellation table is empty");
        return 0;
    }
    return constellation->id;
}

void PlayerData::SetLastLevel(int conIdx, int levelIdx)
{
    SetLastConstellation(conIdx);
    // The level position is held in memory only, while the constellation goes to the store.
    last_levelidx = levelIdx;
}

int PlayerData::GetLastLevelShowId()
{
    return last_levelidx + 1;
}

// The result is a position, not an id. The store holds the highest position passed to
// SetFinishedLevel, so this is the next one: nothing saved reads as -1 and gives 0, a saved 4
// gives 5. After the last level it equals the level count and is no longer a valid position.
int PlayerData::GetCurLevelID(int conId)
{
    const int stored = KeyValueStore::GetInt(kNewIdx + std::to_string(conId), -1);
    return ClampToInt(static_cast<std::int64_t>(std::max(stored, -1)) + 1);
}

// Finds where play resumes: starting at the last constellation, it moves forward past those whose
// levels are all finished and returns a big-level id, or -1 when there is none. On success it also
// sets the last constellation and last_levelidx, which later calls without arguments rely on.
int PlayerData::GetNewLevelId()
{
    int idx = GetLastConstellationidx();
    const ConstellationValue* current = ConstellationAt(idx);
    if (current == nullptr)
    {
        Log::Error("The constellation table is empty; there is no level to start");
        return -1;
    }
    int first = GetCurLevelID(current->id);
    while (first >= LevelCount(*current))
    {
        const ConstellationValue* next = ConstellationAt(idx + 1);
        if (next == nullptr)
        {
            first = GetCurLevelID(current->id);
            break;
        }
        current = next;
        first = GetCurLevelID(current->id);
        ++idx;
    }
    const int count = LevelCount(*current);
    if (count == 0)
    {
        Log::Error(Format("Constellation {0} has no levels; there is no level to start", current->id));
        return -1;
    }
    SetLastConstellation(idx);
    // When everything is finished, first equals count and the last level is offered again: a count
    // of 8 gives position 7.
    last_levelidx = first >= count ? count - 1 : first;
    return current->LevelIDs()[static_cast<std::size_t>(last_levelidx)];
}

// Steps one level forward and returns its big-level id, or -1. Past the end of the list it goes to
// position 0 of the following constellation, provided that one's star requirement is met. The
// saved constellation is written only on success.
int PlayerData::GetNextLevel()
{
    int idx = GetLastConstellationidx();
    ++last_levelidx;
    const ConstellationValue* current = ConstellationAt(idx);
    if (current == nullptr)
    {
        return -1;
    }
    if (last_levelidx >= LevelCount(*current))
    {
        last_levelidx = 0;
        ++idx;
        current = ConstellationAt(idx);
        if (current == nullptr)
        {
            return -1;
        }
        // GetLastConStarNum counts the constellation before this one, which is the one just
        // played.
        if (GetLastConStarNum(current->id) < current->unlockNum)
        {
            return -1;
        }
    }
    if (last_levelidx < 0 || last_levelidx >= LevelCount(*current))
    {
        Log::Error(Format(kBadData, current->id, last_levelidx));
        return -1;
    }
    SetLastConstellation(idx);
    return current->LevelIDs()[static_cast<std::size_t>(last_levelidx)];
}

void PlayerData::SetFinishedLevel(int conId, int levelIdx, int usetime, int score, int ispass)
{
    // Checked before the progress index is stored, so a bad caller cannot open levels that do not
    // exist or mark a whole constellation won.
    const ConstellationValue* constellation = Constellations().GetValueById(conId);
    if (constellation == nullptr || levelIdx < 0 || levelIdx >= LevelCount(*constellation))
    {
        Log::Error(Format(kBadData, conId, levelIdx));
        return;
    }
    // Replaying an earlier level must not lower the progress: with 5 saved, GetCurLevelID is 6, so
    // finishing 3 stores nothing.
    if (levelIdx >= GetCurLevelID(conId))
    {
        KeyValueStore::SetInt(kNewIdx + std::to_string(conId), levelIdx);
    }
    if (levelIdx == LevelCount(*constellation) - 1)
    {
        const AchievementValue* row = ConfigControl::instance().AchievementConf().GetValueByType_Param(
            static_cast<int>(AchievementType::PassConstellation), conId);
        if (row != nullptr)
        {
            AchieveManager::instance().TriggerEnter(AchievementType::PassConstellation, {row->id});
        }
    }
    const int key = GetKeyLevel(conId, levelIdx);
    PlayerLevelValue record = GetLevelState(key);
    if (ispass != 1)
    {
        return;
    }
    // A stored time of 0 or less means no time yet, so the first result is taken as it is; after
    // that only a faster one replaces it.
    if (record.usetime <= 0 || usetime < record.usetime)
    {
        record.usetime = usetime;
    }
    NewLevelValue* level = BigLevelAt(*constellation, levelIdx);
    if (level == nullptr)
    {
        Log::Error(Format("Big level of {0}_{1} is not in the level table; the result has no stars", conId, levelIdx));
    }
    // Taken before the record changes, because the achievement receives only the gain: going from
    // 2 stars to 3 adds 1, and a repeat adds nothing.
    const int oldStars = StarsOf(record, level);
    PlayerLevelValue result;
    result.ispass = 1;
    result.maxscore = score;
    const int newStars = StarsOf(result, level);
    if (newStars > oldStars)
    {
        AchieveManager::instance().TriggerEnter(AchievementType::AllStarNum, {newStars - oldStars});
    }
    // Time, stars and score keep their best values separately, so one record can combine several
    // plays.
    record.starNum = std::max(oldStars, newStars);
    record.maxscore = std::max(record.maxscore, score);
    record.ispass = 1;
    // The record carries the combined key, not a big-level id.
    record.levelid = key;
    KeyValueStore::SetString(RecordKey(key), record.ToString());
}

void PlayerData::SetFinishedLevel(int usetime, int score, int ispass)
{
    SetFinishedLevel(GetLastConstellationID(), last_levelidx, usetime, score, ispass);
}

std::optional<PlayerLevelValue> PlayerData::GetLevelState(int conId, int levelIdx)
{
    const ConstellationValue* constellation = Constellations().GetValueById(conId);
    if (constellation == nullptr || levelIdx < 0 || levelIdx >= LevelCount(*constellation))
    {
        Log::Error(Format(kBadData, conId, levelIdx));
        return std::nullopt;
    }
    return GetLevelState(GetKeyLevel(conId, levelIdx));
}

std::optional<PlayerLevelValue> PlayerData::GetLevelState()
{
    return GetLevelState(GetLastConstellationID(), last_levelidx);
}

PlayerLevelValue PlayerData::GetLevelState(int key_level)
{
    PlayerLevelValue record =
        PlayerLevelValue::Parse(KeyValueStore::GetString(RecordKey(key_level), PlayerLevelValue::DefaultText(key_level)));
    // A passed record without stars gets them from its best score for this caller; nothing is
    // written back. Dividing by 1000 undoes GetKeyLevel: 3004 is constellation 3, position 4.
    if (record.starNum == 0 && key_level > 1000 && record.IsPass())
    {
        const ConstellationValue* constellation = Constellations().GetValueById(key_level / 1000);
        if (constellation != nullptr)
        {
            NewLevelValue* level = BigLevelAt(*constellation, key_level % 1000);
            if (level != nullptr)
            {
                record.starNum = CommonFunc::GetStarNum(true, record.maxscore, level);
            }
        }
    }
    return record;
}

int PlayerData::GetKeyLevel(int conId, int levelIdx)
{
    // Each constellation has room for 1000 positions; position 1000 would share its key with the
    // next constellation's first level.
    return levelIdx + conId * 1000;
}

// Copies a record saved under a plain level id to the combined key, for example from 25 to 3004,
// and fills in missing stars. The old entry stays in the store, and whatever the combined key held
// is overwritten.
PlayerLevelValue PlayerData::ResetLevelState(int conId, int levelIdx, int levelid)
{
    PlayerLevelValue record =
        PlayerLevelValue::Parse(KeyValueStore::GetString(RecordKey(levelid), PlayerLevelValue::DefaultText(levelid)));
    if (record.IsPass() && record.starNum == 0)
    {
        NewLevelValue* level = ConfigControl::instance().NewLevelConf().GetValueById(levelid);
        if (level != nullptr)
        {
            record.starNum = CommonFunc::GetStarNum(true, record.maxscore, level);
        }
    }
    const int key = GetKeyLevel(conId, levelIdx);
    record.levelid = key;
    KeyValueStore::SetString(RecordKey(key), record.ToString());
    return record;
}

int PlayerData::GetAllStarNum(int conId)
{
    const ConstellationValue* constellation = Constellations().GetValueById(conId);
    if (constellation == nullptr)
    {
        Log::Error(Format("错误的数据：{0}", conId));
        return 0;
    }
    int stars = 0;
    for (int i = 0; i < LevelCount(*constellation); ++i)
    {
        // Each level costs a store read and a parse, so unlock checks that come through here grow
        // with the constellation's size.
        stars += StarsOf(GetLevelState(GetKeyLevel(conId, i)), BigLevelAt(*constellation, i));
    }
    return stars;
}

int PlayerData::GetLastConStarNum(int conId)
{
    const ConstellationValue* previous = GetLastConstellation(conId);
    // Without a predecessor the sum is 0, so the first constellation opens only when its unlockNum
    // is 0 or less.
    return previous == nullptr ? 0 : GetAllStarNum(previous->id);
}

// Gives the constellation one place before conId in table order, not the one last played; the
// first has none and gives null.
const ConstellationValue* PlayerData::GetLastConstellation(int conId)
{
    const int idx = Constellations().GetIdxeById(conId);
    return idx <= 0 ? nullptr : ConstellationAt(idx - 1);
}

bool PlayerData::LevelIsFinished()
{
    return GetCurLevelID(GetLastConstellationID()) == last_levelidx;
}

int PlayerData::GetOldLevelID()
{
    return ClampToInt(static_cast<std::int64_t>(KeyValueStore::GetInt(kOldLevel, 0)) + 1);
}

bool PlayerData::ConstellationIsOpen(int conId)
{
    const ConstellationValue* constellation = Constellations().GetValueById(conId);
    return constellation != nullptr && GetLastConStarNum(conId) >= constellation->unlockNum;
}

bool PlayerData::LevelIsOpen(int conId, int levelIdx)
{
    const ConstellationValue* constellation = Constellations().GetValueById(conId);
    // The next unfinished level is open too: with position 4 saved, GetCurLevelID gives 5, so 0 to
    // 5 pass and 6 does not.
    return constellation != nullptr && levelIdx >= 0 && levelIdx < LevelCount(*constellation) &&
           ConstellationIsOpen(conId) && levelIdx <= GetCurLevelID(conId);
}

// ---------------------------------------------------------------------------------------------
// Gold and pacing

int PlayerData::GetPlayerGold()
{
    const int gold = KeyValueStore::GetInt(kGold, 0);
    if (gold < 0)
    {
        WarnOnce(Format("Saved gold balance {0} is negative; 0 is used", gold));
        return 0;
    }
    return gold;
}

// num is a change, not a new balance: positive earns, negative spends. A spend beyond the balance
// returns false with nothing stored, reported or raised, as with 50 gold and -60.
bool PlayerData::SetPlayerGold(int num, bool isdelay)
{
    const std::int64_t balance = GetPlayerGold();
    std::int64_t total = balance + num;
    if (total < 0)
    {
        return false;
    }
    if (total > std::numeric_limits<int>::max())
    {
        Log::Warning(Format("Gold balance {0} cannot take {1} more; it is filled up to {2}", balance, num,
                            std::numeric_limits<int>::max()));
        total = std::numeric_limits<int>::max();
    }
    // Worked out again because the cap can shrink it: at 2147483600 a gain of 100 becomes 47, and
    // 47 is what the achievement and the event receive.
    const int change = static_cast<int>(total - balance);
    if (num > 0)
    {
        AchieveManager::instance().TriggerEnter(AchievementType::GoldGetNum, {change});
    }
    else
    {
        AchieveManager::instance().TriggerEnter(AchievementType::GoldSpendNum, {-change});
    }
    KeyValueStore::SetInt(kGold, static_cast<int>(total));
    eventUpdateGold.Raise(change, isdelay);
    return true;
}

// The mark that SetGoldCenter leaves under the level's own key turns this false for good, whatever
// the table says.
bool PlayerData::IsGoldCenter(int levelid)
{
    if (GetGoldCenter(levelid) > 0)
    {
        return false;
    }
    const NewLevelValue* level = ConfigControl::instance().NewLevelConf().GetValueById(levelid);
    return level != nullptr && level->gold_center > 0;
}

void PlayerData::SetGoldCenter(int levelid)
{
    KeyValueStore::SetInt(kGoldCenter + std::to_string(levelid), 1);
}

int PlayerData::GetGoldCenter(int levelid)
{
    return KeyValueStore::GetInt(kGoldCenter + std::to_string(levelid), 0);
}

void PlayerData::WarnOnce(const std::string& message)
{
    // insert tells whether the text is new, so a getter called repeatedly logs a given message
    // once; a different saved value makes a different text and is logged again.
    if (warned_.insert(message).second)
    {
        Log::Warning(message);
    }
}

int PlayerData::RandomRange(int minInclusive, int maxExclusive)
{
    // A source set through SetRandomRange has to exclude the upper bound too, because
    // GetCubePropType uses the result as an index.
    return randomRange_ ? randomRange_(minInclusive, maxExclusive) : engine::Random::Range(minInclusive, maxExclusive);
}

void PlayerData::SetRandomRange(std::function<int(int, int)> range)
{
    randomRange_ = std::move(range);
}

// A true answer also counts the arc against the quota, so this is to be asked once per chance and
// not as a plain query.
bool PlayerData::IsGoldArc(int levelid)
{
    if (levelid < 3)
    {
        return false;
    }
    const int blockSize = ConstData::GOLDARC_LEVEL();
    if (blockSize <= 0)
    {
        return false;
    }
    // The quota grows with each block: with 2 arcs per block of 10, level 25 lies in block 3 and
    // allows 6 in all. Arcs not used in earlier blocks remain available.
    const int quota = ClampToInt(static_cast<std::int64_t>(ConstData::GOLDARC_NUM()) * BlockOf(levelid, blockSize));
    if (GetGoldArc() >= quota)
    {
        return false;
    }
    // One value in 20 wins, a chance of 5 percent.
    if (RandomRange(0, 20) != 0)
    {
        return false;
    }
    SetGoldArc();
    return true;
}

void PlayerData::SetGoldArc()
{
    KeyValueStore::SetInt(kGoldArc, ClampToInt(static_cast<std::int64_t>(GetGoldArc()) + 1));
}

int PlayerData::GetGoldArc()
{
    return KeyValueStore::GetInt(kGoldArc, 0);
}

// Only decides. The count rises in GetCubePropType, which has to follow a true answer for the
// quota to hold.
bool PlayerData::IsPropCube(int levelid)
{
    if (levelid < 3)
    {
        return false;
    }
    const int blockSize = ConstData::PROPCUBE_LEVEL();
    if (blockSize <= 0)
    {
        return false;
    }
    const int block = BlockOf(levelid, blockSize);
    const std::int64_t quota = static_cast<std::int64_t>(ConstData::PROPCUBE_NUM()) * block;
    const int shown = GetPropCube();
    if (shown >= quota)
    {
        return false;
    }
    // end is the last level of the block, where any quota left forces a cube. That early return
    // also keeps remaining above 0 below, so the random range is not empty.
    const std::int64_t end = static_cast<std::int64_t>(blockSize) * block;
    if (levelid == end)
    {
        return true;
    }
    const std::int64_t left = quota - shown;
    const std::int64_t remaining = end - levelid;
    // At least as many cubes are due as there are levels left before the end, so chance is no
    // longer enough.
    if (left >= remaining)
    {
        return true;
    }
    // The chance is left / remaining: at level 16 of a block ending at 20 with 1 cube due, a draw
    // from 0 to 3 wins on 0, one in four.
    return RandomRange(0, static_cast<int>(remaining)) < left;
}

CubePropType PlayerData::GetCubePropType()
{
    std::vector<int> used = ParseIdList(kPropCubeType, KeyValueStore::GetString(kPropCubeType, ""), ',');
    // Three stored kinds close a round. The next call starts with an empty list, so the earlier
    // kinds can come again.
    if (used.size() > 2)
    {
        used.clear();
    }
    std::vector<int> bag;
    for (int kind = 0; kind < static_cast<int>(randomvalue.size()); ++kind)
    {
        if (!Contains(used, kind))
        {
            // Each unused kind enters the bag as often as its weight: weights 5, 3 and 2 give ten
            // entries, and with kind 0 used up the others share five as 3 to 2.
            bag.insert(bag.end(), static_cast<std::size_t>(randomvalue[static_cast<std::size_t>(kind)]), kind);
        }
    }
    // At least one unused kind needs a weight above 0, or there is no entry to pick.
    const int kind = bag[static_cast<std::size_t>(RandomRange(0, static_cast<int>(bag.size())))];
    used.push_back(kind);
    std::string text;
    for (int entry : used)
    {
        text += std::to_string(entry) + ",";
    }
    KeyValueStore::SetString(kPropCubeType, text);
    SetPropCube();
    return static_cast<CubePropType>(kind);
}

void PlayerData::SetPropCube()
{
    KeyValueStore::SetInt(kPropCube, ClampToInt(static_cast<std::int64_t>(GetPropCube()) + 1));
}

int PlayerData::GetPropCube()
{
    return KeyValueStore::GetInt(kPropCube, 0);
}

// ---------------------------------------------------------------------------------------------
// Ball skins

void PlayerData::BuildSkinTable()
{
    // Built once; later unlocks change the map and both lists in place.
    if (_allskin_bullet)
    {
        return;
    }
    const std::string skinKey = UnlockListKey(kSkinBullet);
    const std::string effectKey = UnlockListKey(kSkinEffect);
    // A player without a saved list owns skin 1 and no bought effects.
    stateSkinData = ParseIdList(skinKey, KeyValueStore::GetString(skinKey, "1"), ',');
    stateEffectData = ParseIdList(effectKey, KeyValueStore::GetString(effectKey, ""), ',');
    _allskin_bullet.emplace();
    for (const BulletSkinValue& row : ConfigControl::instance().BulletSkinConf().GetAllValue())
    {
        BulletState state;
        state.skinId = row.id;
        state.isUnlock_Skin = Contains(stateSkinData, row.id);
        // An effect priced at 0 or less counts as owned without standing in the saved list.
        state.isUnlock_Effect = Contains(stateEffectData, row.id) || row.effect_price <= 0;
        state.skinType = row.type;
        state.achieveId = row.achievement_id;
        _allskin_bullet->emplace(row.id, state);
    }
}

// The pointer survives later unlocks, because map nodes do not move and nothing here erases them.
// Null means the skin is not in the table.
BulletState* PlayerData::FindSkin(int skinid)
{
    BuildSkinTable();
    auto found = _allskin_bullet->find(skinid);
    return found == _allskin_bullet->end() ? nullptr : &found->second;
}

const std::map<int, BulletState>& PlayerData::allskin_bullet()
{
    BuildSkinTable();
    return *_allskin_bullet;
}

BulletState PlayerData::SkinIsUnlock_Bullet(int skinid)
{
    if (const BulletState* state = FindSkin(skinid))
    {
        return *state;
    }
    Log::Error(Format("Ball skin {0} is not in the skin table", skinid));
    // An unknown id is answered as locked, with the "-1" that UpdateAllBullet reads as no
    // achievement.
    BulletState locked;
    locked.skinId = skinid;
    locked.achieveId = "-1";
    return locked;
}

int PlayerData::GetSkinBullet()
{
    const int id = KeyValueStore::GetInt(kSkinBullet, DefaultSkinId);
    // The default skin is accepted without a lookup, so the fallback works even when the table is
    // empty.
    if (id != DefaultSkinId && FindSkin(id) == nullptr)
    {
        WarnOnce(Format("Saved ball skin {0} is not in the skin table; skin {1} is used", id, DefaultSkinId));
        return DefaultSkinId;
    }
    return id;
}

void PlayerData::SetSkinBullet(int id)
{
    // Ownership is not checked, since TryOutSkin wears skins through this method that the player
    // does not own.
    KeyValueStore::SetInt(kSkinBullet, id);
    eventUpdateSkinSpend.Raise();
}

bool PlayerData::AddToUnlockList(std::vector<int>& list, const std::string& key, int skinid)
{
    if (Contains(list, skinid))
    {
        return false;
    }
    list.push_back(skinid);
    std::string text;
    for (int id : list)
    {
        // The text ends in a comma, as in "1,4,7,"; ParseIdList drops the empty piece after it.
        text += std::to_string(id) + ",";
    }
    KeyValueStore::SetString(key, text);
    return true;
}

void PlayerData::UnlockSkin_Bullet(int skinid)
{
    BuildSkinTable();
    // Tested before the table lookup, so an owned skin that has left the table returns quietly
    // instead of warning.
    if (Contains(stateSkinData, skinid))
    {
        return;
    }
    BulletState* state = FindSkin(skinid);
    if (state == nullptr)
    {
        Log::Warning(Format("Ball skin {0} is not in the skin table; it is not unlocked", skinid));
        return;
    }
    // Owned before the report: the report can complete an achievement whose skin walk would
    // otherwise unlock (and count) this same skin a second time.
    AddToUnlockList(stateSkinData, UnlockListKey(kSkinBullet), skinid);
    state->isUnlock_Skin = true;
    if (skinid != DefaultSkinId)
    {
        AchieveManager::instance().TriggerEnter(AchievementType::BulletSkinNum);
    }
    eventUpdateSkinSpend.Raise();
}

// Follows the order of UnlockSkin_Bullet but reports no achievement. A free effect is not in
// stateEffectData, so it is still added and saved when it comes through here.
void PlayerData::UnlockSkin_BulletEffect(int skinid)
{
    BuildSkinTable();
    if (Contains(stateEffectData, skinid))
    {
        return;
    }
    BulletState* state = FindSkin(skinid);
    if (state == nullptr)
    {
        Log::Warning(Format("Ball skin {0} is not in the skin table; its effect is not unlocked", skinid));
        return;
    }
    AddToUnlockList(stateEffectData, UnlockListKey(kSkinEffect), skinid);
    state->isUnlock_Effect = true;
    eventUpdateSkinSpend.Raise();
}

void PlayerData::ShowAlert(int textId)
{
    UIPanelManager::instance().OpenPanel(PanelName::Alert, {LanguageManager::instance().GetTextById(textId)});
}

// True means that this call made the skin owned; a skin already owned, an unknown one or too
// little gold gives false. The price belongs to the skin's group, not to the skin.
bool PlayerData::BuySkin_Bullet(int skinid)
{
    const BulletState* state = FindSkin(skinid);
    if (state == nullptr)
    {
        Log::Error(Format("Ball skin {0} is not in the skin table", skinid));
        return false;
    }
    if (state->isUnlock_Skin)
    {
        return false;
    }
    if (skinid == DefaultSkinId)
    {
        UnlockSkin_Bullet(skinid);
    }
    else
    {
        const BulletShopValue* group = ConfigControl::instance().BulletShopConf().GetValueById(state->skinType);
        if (group == nullptr)
        {
            Log::Error(Format("Skin group {0} of ball skin {1} is not in the shop table", state->skinType, skinid));
            return false;
        }
        // The gold and the skin reach the store together, or neither does.
        KeyValueStore::Batch batch;
        // The sign is tested first: negating a negative price would turn the purchase into a gain.
        if (group->price < 0 || !SetPlayerGold(-group->price, false))
        {
            ShowAlert(54);
        }
        else
        {
            UnlockSkin_Bullet(skinid);
        }
    }
    return FindSkin(skinid)->isUnlock_Skin;
}

bool PlayerData::BuySkinEffect_Bullet(int skinid)
{
    const BulletState* state = FindSkin(skinid);
    // The state tells what is owned, but the effect price stands only in the table row.
    const BulletSkinValue* row = ConfigControl::instance().BulletSkinConf().GetValueById(skinid);
    if (state == nullptr || row == nullptr)
    {
        Log::Error(Format("Ball skin {0} is not in the skin table", skinid));
        return false;
    }
    if (state->isUnlock_Effect)
    {
        return false;
    }
    // As in BuySkin_Bullet, the payment and the unlock belong to one batch.
    KeyValueStore::Batch batch;
    if (row->effect_price < 0 || !SetPlayerGold(-row->effect_price, false))
    {
        ShowAlert(54);
    }
    else
    {
        UnlockSkin_BulletEffect(skinid);
    }
    return FindSkin(skinid)->isUnlock_Effect;
}

void PlayerData::FreeAddBullet(int skinid)
{
    // Each half returns early when already owned, so giving the same skin twice changes nothing.
    UnlockSkin_Bullet(skinid);
    UnlockSkin_BulletEffect(skinid);
}

void PlayerData::UpdateAllBullet()
{
    BuildSkinTable();
    // Unlocks inside the walk can complete further achievements and walk again; the table rows
    // themselves never change, and each skin is looked at afresh.
    for (const BulletSkinValue& row : ConfigControl::instance().BulletSkinConf().GetAllValue())
    {
        const BulletState* state = FindSkin(row.id);
        if (state == nullptr || state->isUnlock_Skin || state->achieveId == "-1")
        {
            continue;
        }
        if (AchieveManager::instance().GetAchievementState(state->achieveId))
        {
            UnlockSkin_Bullet(row.id);
            UnlockSkin_BulletEffect(row.id);
        }
    }
}

// Wears a skin without unlocking it. ResetTryOut has to follow, to bring the former skin back or
// to keep this one if it was unlocked meanwhile.
void PlayerData::TryOutSkin(int skinid)
{
    const int worn = GetSkinBullet();
    const BulletState* state = FindSkin(worn);
    // A second try-out before the first was reset keeps the skin the player chose.
    if (state != nullptr && state->isUnlock_Skin)
    {
        KeyValueStore::SetInt(kTryOutWorn, worn);
    }
    SetSkinBullet(skinid);
}

void PlayerData::ResetTryOut()
{
    const int selected = GetSkinBullet();
    const BulletState* state = FindSkin(selected);
    const int worn = KeyValueStore::GetInt(kTryOutWorn, DefaultSkinId);
    // The worn skin is owned, either because it was unlocked during the try-out or because none
    // was running. It stays on, and the remembered skin is forgotten.
    if (state != nullptr && state->isUnlock_Skin)
    {
        KeyValueStore::DeleteKey(kTryOutWorn);
        return;
    }
    KeyValueStore::DeleteKey(kTryOutWorn);
    // The remembered skin returns only if it is still in the table and owned; otherwise the
    // default takes over.
    if (const BulletState* before = FindSkin(worn); worn != DefaultSkinId && before != nullptr && before->isUnlock_Skin)
    {
        SetSkinBullet(worn);
        return;
    }
    // The default is already selected here and only its ownership is missing, so it is unlocked
    // rather than put on again.
    if (selected == DefaultSkinId)
    {
        UnlockSkin_Bullet(DefaultSkinId);
    }
    else
    {
        SetSkinBullet(DefaultSkinId);
    }
}

bool PlayerData::EnoughBuySkinBullet()
{
    const int gold = GetPlayerGold();
    for (const auto& [id, state] : allskin_bullet())
    {
        if (state.isUnlock_Skin)
        {
            continue;
        }
        const BulletShopValue* group = ConfigControl::instance().BulletShopConf().GetValueById(state.skinType);
        // Uses the price conditions of BuySkin_Bullet, so true means that at least one purchase
        // would succeed now. Gold equal to the price is enough.
        if (group != nullptr && group->price >= 0 && group->price <= gold)
        {
            return true;
        }
    }
    return false;
}

void PlayerData::AddSkinAdSpeed_Bullet(int skinid, int speed)
{
    // GetSkinAdSpeed_Bullet has to build the same key: skin 7 is kept under
    // key_skin_bullet_SkinID_7.
    const std::string key = Format("{0}_SkinID_{1}", kSkinBullet, skinid);
    KeyValueStore::SetInt(key, ClampToInt(static_cast<std::int64_t>(KeyValueStore::GetInt(key, 0)) + speed));
    eventUpdateSkinSpend.Raise();
}

int PlayerData::GetSkinAdSpeed_Bullet(int skinid)
{
    return KeyValueStore::GetInt(Format("{0}_SkinID_{1}", kSkinBullet, skinid), 0);
}

const std::vector<int>& PlayerData::needTipsIds()
{
    if (!_needTipsIds)
    {
        // The saved text begins with its separator, as in "_4_9", so the first piece is empty and
        // dropped. A piece "0" is skipped, and 0 is what GetLastTipSkin returns for an empty list.
        _needTipsIds = ParseIdList(kNeedTips, KeyValueStore::GetString(kNeedTips, ""), '_', "0");
    }
    return *_needTipsIds;
}

bool PlayerData::IsTipNewSkinId(int skinid)
{
    return Contains(needTipsIds(), skinid);
}

bool PlayerData::GetNeedTipSkin()
{
    return !needTipsIds().empty();
}

int PlayerData::GetLastTipSkin()
{
    const std::vector<int>& ids = needTipsIds();
    return ids.empty() ? 0 : ids.back();
}

void PlayerData::SetNeedTipSkin(bool state, int skinid)
{
    // Called for its effect: it fills _needTipsIds, which the next line dereferences.
    needTipsIds();
    std::vector<int>& ids = *_needTipsIds;
    // A listed skin is not added again and keeps its place, so the list has no double entries and
    // its end is the latest addition.
    if (state && !Contains(ids, skinid))
    {
        ids.push_back(skinid);
    }
    else if (!state)
    {
        std::erase(ids, skinid);
    }
    SaveNeedTipsIds();
    eventUpdateSkinTip.Raise();
}

void PlayerData::SaveNeedTipsIds()
{
    std::string text;
    for (int id : needTipsIds())
    {
        text += '_';
        text += std::to_string(id);
    }
    KeyValueStore::SetString(kNeedTips, text);
}

// ---------------------------------------------------------------------------------------------
// Sound switches

float PlayerData::GetVolume()
{
    // With nothing saved, sound effects are on, while GetBGM defaults to 0 and music starts off.
    return KeyValueStore::GetFloat(kVolume, 1.0f);
}

bool PlayerData::GetVolumeState()
{
    return GetVolume() > 0.0f;
}

void PlayerData::SetVolumeState(bool state)
{
    KeyValueStore::SetFloat(kVolume, state ? 1.0f : 0.0f);
    UpdateVolume();
}

void PlayerData::UpdateVolume()
{
    UpdateVolumeData(GetVolume());
}

void PlayerData::UpdateVolumeData(float v)
{
    SoundManager& sound = SoundManager::instance();
    for (int layer : kEffectLayers)
    {
        sound.SetVolumeByLayer(layer, v);
    }
}

float PlayerData::GetBGM()
{
    return KeyValueStore::GetFloat(kMusic, 0.0f);
}

bool PlayerData::GetBGMState()
{
    return GetBGM() > 0.0f;
}

void PlayerData::SetBGMState(bool state)
{
    KeyValueStore::SetFloat(kMusic, state ? 1.0f : 0.0f);
    UpdateBGM();
}

void PlayerData::UpdateBGM()
{
    UpdateBGMData(GetBGM());
}

void PlayerData::UpdateBGMData(float v)
{
    SoundManager::instance().SetVolumeByLayer(SoundLayer::BGM, v);
}

void PlayerData::CloseVolumeByAd()
{
    // Silences the layers without touching the saved switches, which is what lets OpenVolumeByAd
    // bring the player's own settings back.
    SoundManager& sound = SoundManager::instance();
    for (int layer = 0; layer < SoundManager::layerCount; ++layer)
    {
        sound.SetVolumeByLayer(layer, 0.0f);
    }
}

void PlayerData::OpenVolumeByAd()
{
    UpdateVolume();
    UpdateBGM();
}

// ---------------------------------------------------------------------------------------------
// Tutorial and free props

bool PlayerData::GetGuideState(int guideId)
{
    return guideId == 0 || KeyValueStore::GetInt(kGuide + std::to_string(guideId), 0) == 1;
}

void PlayerData::SetGuideState(int guideId)
{
    KeyValueStore::SetInt(kGuide + std::to_string(guideId), 1);
    // Unlike the other events this one is called directly, so it has to be tested for a listener
    // first.
    if (eventUpdateGuideState)
    {
        eventUpdateGuideState();
    }
}

int PlayerData::GetFreeProp()
{
    return KeyValueStore::GetInt(kFreeProp, 0);
}

void PlayerData::SetFreeProp(int num)
{
    // num is a change, negative when props are used. With 2 left, -3 gives -1, which is logged and
    // stored as 0.
    const std::int64_t total = static_cast<std::int64_t>(GetFreeProp()) + num;
    if (total < 0)
    {
        Log::Warning(Format("Free replace props {0} cannot give {1}; the count stays at 0", GetFreeProp(), -num));
    }
    KeyValueStore::SetInt(kFreeProp, ClampToInt(std::max<std::int64_t>(total, 0)));
}

// ---------------------------------------------------------------------------------------------
// Login time and share gifts

void PlayerData::SaveLoginTime()
{
    KeyValueStore::SetString(kLoginTime, SaveClock::ToText(SaveClock::Now()));
}

std::string PlayerData::GetLastLoginTime()
{
    // Without a saved login this gives the present time, while GetLoginTime answers the same case
    // with 0 days.
    return KeyValueStore::GetString(kLoginTime, SaveClock::ToText(SaveClock::Now()));
}

int PlayerData::GetLoginTime()
{
    const std::string text = KeyValueStore::GetString(kLoginTime, "");
    if (text.empty())
    {
        return 0;
    }
    const std::optional<SaveClock::Time> last = SaveClock::Parse(text);
    if (!last)
    {
        Log::Warning(Format("Saved login time \"{0}\" is unreadable", text));
        return 0;
    }
    const auto elapsed = SaveClock::Now() - *last;
    // Counts full spans of 24 hours, not calendar days: 23:00 to 01:00 the next morning is 0. A
    // clock set back by more than a day gives a negative number.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::days>(elapsed).count());
}

int PlayerData::maxidx_shareCount()
{
    // -1 marks the limit as not read yet. A negative limit from the table becomes 200, so the kept
    // value cannot be mistaken for unread.
    if (_maxidx_shareCount == -1)
    {
        const int limit = ConstData::Share_limit();
        _maxidx_shareCount = limit < 0 ? 200 : limit;
    }
    return _maxidx_shareCount;
}

int PlayerData::idx_shareCount()
{
    _idx_shareCount = std::max(KeyValueStore::GetInt(kShareCount, 0), 0);
    return _idx_shareCount;
}

void PlayerData::idx_shareCount(int value)
{
    _idx_shareCount = value;
    KeyValueStore::SetInt(kShareCount, value);
}

// Reading can also write: when no readable time is saved, the present time is stored and returned,
// which starts the day count from now.
SaveClock::Time PlayerData::Last_shareTime()
{
    _last_shareTime = KeyValueStore::GetString(kShareTime, "");
    if (std::optional<SaveClock::Time> time = SaveClock::Parse(_last_shareTime))
    {
        return *time;
    }
    if (!_last_shareTime.empty())
    {
        Log::Warning(Format("Saved share time \"{0}\" is unreadable; it is set to now", _last_shareTime));
    }
    SaveShareTime();
    // Parsed back from the saved text, so the result equals what a later read gives. This relies
    // on Parse accepting whatever ToText writes.
    return *SaveClock::Parse(_last_shareTime);
}

void PlayerData::SaveShareTime()
{
    _last_shareTime = SaveClock::ToText(SaveClock::Now());
    KeyValueStore::SetString(kShareTime, _last_shareTime);
}

void PlayerData::UpdateShareCount()
{
    const SaveClock::Time last = Last_shareTime();
    const SaveClock::Time now = SaveClock::Now();
    // The clock stands on a day before the last share, so the count is set to its maximum and no
    // gift is given; turning the clock back wins nothing.
    if (SaveClock::IsEarlierDay(now, last))
    {
        idx_shareCount(maxidx_shareCount());
        return;
    }
    if (SaveClock::DayOfYear(last) == SaveClock::DayOfYear(now))
    {
        return;
    }
    // The reset and the new date belong together: without the new date, the next call would clear
    // the count again.
    KeyValueStore::Batch batch;
    idx_shareCount(0);
    SaveShareTime();
}

bool PlayerData::CanGetShareGift()
{
    // Has to come before the comparison, because on a new day yesterday's count would still fill
    // the limit.
    UpdateShareCount();
    return idx_shareCount() < maxidx_shareCount();
}

bool PlayerData::GetShareGift()
{
    if (!CanGetShareGift())
    {
        return false;
    }
    {
        // The inner block closes the batch before the event is raised, so listeners run after both
        // writes.
        KeyValueStore::Batch batch;
        idx_shareCount(idx_shareCount() + 1);
        SaveShareTime();
    }
    eventUpdateShareCount.Raise();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Rewarded-ad counters

bool PlayerData::CanGetAdGift()
{
    return coinAd_.CanGetGift();
}

int PlayerData::GetAdGift()
{
    const std::optional<int> gold = coinAd_.TakeGift();
    // No gift was ready, so 0 is returned and no event is raised.
    if (!gold)
    {
        return 0;
    }
    eventUpdateAdCount.Raise();
    return *gold;
}

int PlayerData::GetCurCoinAdNum()
{
    return coinAd_.CurrentGold();
}

int PlayerData::GetCoinAdNeedTime()
{
    return coinAd_.NeedTime();
}

void PlayerData::UpdateNeedTime()
{
    coinAd_.Tick();
}

int PlayerData::idx_AdCount()
{
    return coinAd_.Count();
}

void PlayerData::idx_AdCount(int value)
{
    coinAd_.SetCount(value);
}

SaveClock::Time PlayerData::Last_AdTime()
{
    return coinAd_.LastTime();
}

void PlayerData::IniCoinAdProgress()
{
    coinAd_.Load();
}

void PlayerData::SaveCoinAdProgress()
{
    coinAd_.Save();
}

void PlayerData::UpdateAdCount()
{
    coinAd_.UpdateCount();
}

bool PlayerData::CanGetShopAdGift()
{
    // From here the calls of the coin counter are repeated for shopAd_, which has its own keys and
    // its own event; a change to one group usually concerns the other as well.
    return shopAd_.CanGetGift();
}

int PlayerData::GetShopAdGift()
{
    const std::optional<int> gold = shopAd_.TakeGift();
    if (!gold)
    {
        return 0;
    }
    eventUpdateShopAdCount.Raise();
    return *gold;
}

int PlayerData::GetCurCoinShopAdNum()
{
    return shopAd_.CurrentGold();
}

int PlayerData::GetCoinShopAdNeedTime()
{
    return shopAd_.NeedTime();
}

void PlayerData::UpdateShopNeedTime()
{
    shopAd_.Tick();
}

int PlayerData::idx_ShopAdCount()
{
    return shopAd_.Count();
}

void PlayerData::idx_ShopAdCount(int value)
{
    shopAd_.SetCount(value);
}

SaveClock::Time PlayerData::Last_ShopAdTime()
{
    return shopAd_.LastTime();
}

void PlayerData::IniCoinShopAdProgress()
{
    shopAd_.Load();
}

void PlayerData::SaveCoinShopAdProgress()
{
    shopAd_.Save();
}

void PlayerData::UpdateShopAdCount()
{
    shopAd_.UpdateCount();
}

// ---------------------------------------------------------------------------------------------
// Sign-in calendar, rating, first purchase

std::optional<PlayerData::SignRecord> PlayerData::ReadSignRecord()
{
    const std::string text = KeyValueStore::GetString(kSign, "");
    if (text.empty())
    {
        return std::nullopt;
    }
    // The first underscore parts the date from the number of the next day, so the date text must
    // not contain one. Without an underscore the whole text is the date and the day reads as 1.
    const std::size_t cut = text.find('_');
    SignRecord record;
    record.date = SaveClock::Parse(text.substr(0, cut));
    const std::string dayText = cut == std::string::npos ? "" : text.substr(cut + 1);
    const bool dayRead = TryParseInt(dayText, record.nextDay) && record.nextDay >= 1;
    if (!dayRead)
    {
        // Needed even after a failed read, because TryParseInt can leave a number such as 0 or -2
        // in nextDay.
        record.nextDay = 1;
    }
    if (!record.date || !dayRead)
    {
        // An unreadable date counts as an earlier day, so the player can sign again.
        Log::Warning(Format("Saved sign-in record \"{0}\" is partly unreadable; it reads as day {1}, last signed {2}",
                            text, record.nextDay, record.date ? "on its date" : "before today"));
    }
    return record;
}

bool PlayerData::CanGetSign()
{
    const std::optional<SignRecord> record = ReadSignRecord();
    if (!record || !record->date)
    {
        return true;
    }
    const SaveClock::Time last = *record->date;
    const SaveClock::Time now = SaveClock::Now();
    if (SaveClock::IsEarlierDay(now, last))
    {
        // A clock set back: the day already claimed stays claimed until the calendar reaches it again.
        static std::string warned;
        const std::string stored = SaveClock::ToText(last);
        // One warning per stored date, however often the question is asked.
        if (warned != stored)
        {
            warned = stored;
            Log::Warning(Format("Saved sign-in date {0} is after today; no sign-in until that day has passed", stored));
        }
        return false;
    }
    if (SaveClock::Year(now) < SaveClock::Year(last))
    {
        return false;
    }
    // The year is settled before the days are compared, since 1 January has a lower day of the
    // year than the 31 December before it.
    if (SaveClock::Year(last) < SaveClock::Year(now))
    {
        return true;
    }
    return SaveClock::DayOfYear(last) < SaveClock::DayOfYear(now);
}

int PlayerData::GetSignDayIdx()
{
    const std::optional<SignRecord> record = ReadSignRecord();
    if (!record)
    {
        return 1;
    }
    // After today's sign-in the record is already one day ahead, so the day just claimed is given:
    // a saved 5 reads as 4 today and as 5 from tomorrow.
    if (record->date && SaveClock::IsSameDay(*record->date, SaveClock::Now()) && !CanGetSign())
    {
        return record->nextDay - 1;
    }
    return record->nextDay;
}

bool PlayerData::ReceiveAward()
{
    if (!CanGetSign())
    {
        return false;
    }
    // Read before the record is rewritten, because writing it moves the day forward.
    const int day = GetSignDayIdx();
    {
        KeyValueStore::Batch batch;
        const auto days = ConfigControl::instance().DailyRewardConf().GetAllValue().size();
        // True when no reward follows this one: with 7 rewards, day 7 compares 7 < 8 and closes
        // the calendar, while day 6 compares 7 < 7 and leaves it open.
        if (days < static_cast<std::size_t>(day) + 1)
        {
            KeyValueStore::SetInt(kSignOver, 1);
        }
        KeyValueStore::SetString(kSign, SaveClock::ToText(SaveClock::Now()) + "_" + std::to_string(day + 1));
    }
    AchieveManager::instance().TriggerEnter(AchievementType::Signin, {day});
    eventUpdateSign.Raise();
    return true;
}

bool PlayerData::CanShowDailyReward()
{
    return KeyValueStore::GetInt(kSignOver, 0) == 0;
}

bool PlayerData::GetGotoMarket()
{
    // Only the key's presence counts, not its value; SetGotoMarket creates it, and from then on
    // this is false.
    return InlandSdkTools::instance().ShowMarket() && !KeyValueStore::HasKey(kGotoMarket);
}

void PlayerData::SetGotoMarket()
{
    KeyValueStore::SetInt(kGotoMarket, 1);
    eventUpdateRate.Raise();
}

bool PlayerData::BuyDoubleState(const std::string& productId)
{
    // Product "1" is the only one with a saved purchase mark; another id gives false here and is
    // ignored by SetDoubleState.
    return productId == "1" && !KeyValueStore::HasKey(kDoubleProduct);
}

void PlayerData::SetDoubleState(const std::string& productId)
{
    if (productId == "1")
    {
        KeyValueStore::SetInt(kDoubleProduct, 1);
    }
}
