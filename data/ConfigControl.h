#pragma once

#include <optional>
#include <tuple>

#include "data/AchievementConfig.h"
#include "data/BatteryConfig.h"
#include "data/BulletShopConfig.h"
#include "data/BulletSkinConfig.h"
#include "data/ConstellationConfig.h"
#include "data/DailyRewardConfig.h"
#include "data/GameDataConfig.h"
#include "data/GoldStoreConfig.h"
#include "data/GuideConfig.h"
#include "data/NewLevelConfig.h"
#include "data/ScoreConfig.h"
#include "data/SmallLevelConfig.h"
#include "framework/SingletonMono.h"

// Owns one instance of every game table. A table loads on its first read and is kept for the life
// of the program. Reached through instance().
class ConfigControl : public SingletonMono<ConfigControl>
{
public:
    // Loads the seven tables the start needs, in the order the game reads them.
    void IniAllConfig();

    GameDataConfig& GameDataConf() { return Table<GameDataConfig>(); }
    ScoreConfig& ScoreConf() { return Table<ScoreConfig>(); }
    SmallLevelConfig& SmallLevelConf() { return Table<SmallLevelConfig>(); }
    NewLevelConfig& NewLevelConf() { return Table<NewLevelConfig>(); }
    ConstellationConfig& ConstellationConf() { return Table<ConstellationConfig>(); }
    BatteryConfig& BatteryConf() { return Table<BatteryConfig>(); }
    GoldStoreConfig& GoldStoreConf() { return Table<GoldStoreConfig>(); }
    BulletSkinConfig& BulletSkinConf() { return Table<BulletSkinConfig>(); }
    BulletShopConfig& BulletShopConf() { return Table<BulletShopConfig>(); }
    AchievementConfig& AchievementConf() { return Table<AchievementConfig>(); }
    DailyRewardConfig& DailyRewardConf() { return Table<DailyRewardConfig>(); }
    GuideConfig& GuideConf() { return Table<GuideConfig>(); }

    // Puts a table in place of the loaded one, as if it had been read from its file.
    template <typename T> void Use(T table) { std::get<std::optional<T>>(tables_) = std::move(table); }
    template <typename T> bool IsLoaded() const { return std::get<std::optional<T>>(tables_).has_value(); }

    template <typename T> T& Table()
    {
        std::optional<T>& slot = std::get<std::optional<T>>(tables_);
        if (!slot)
        {
            T::SetAutoWriteSingle(false);
            slot = T::LoadArchiveJson();
        }
        return *slot;
    }

private:
    std::tuple<std::optional<GameDataConfig>, std::optional<ScoreConfig>, std::optional<SmallLevelConfig>,
               std::optional<NewLevelConfig>, std::optional<ConstellationConfig>, std::optional<BatteryConfig>,
               std::optional<GoldStoreConfig>, std::optional<BulletSkinConfig>, std::optional<BulletShopConfig>,
               std::optional<AchievementConfig>, std::optional<DailyRewardConfig>, std::optional<GuideConfig>>
        tables_;
};
