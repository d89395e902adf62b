#pragma once

#include "data/AchieveManager.h"
#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "data/SaveClock.h"
#include "engine/core/Event.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/BasePanel.h"
#include "framework/UIPanelManager.h"
#include "framework/SingletonRegistry.h"
#include "platform/InlandSdkTools.h"
#include "platform/RecordingTransport.h"
#include "support/EngineFixture.h"
#include "support/EventCounter.h"
#include "support/TableFolders.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The save on an in-memory store with small tables built in code, a recording host and a clock
// the test sets.
//
// Constellations (table order): 1 = levels 101..103, open; 2 = levels 201..205, needs 4 stars of
// constellation 1; 3 = levels 301..302, needs 100 stars of constellation 2. Every big level gives
// 1 star below 200 points, 2 below 300 and 3 from 300 on.
class SaveFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        ASSERT_TRUE(engine::KeyValueStore::Open(":memory:"));
        engine::KeyValueStore::DeleteAll();
        host = std::make_shared<RecordingTransport>();
        InlandSdkTools::SetTransport(host);
        SaveClock::SetNowSource([this] { return now; });
        UseLevels();
        UseConstants({});
        UseAchievements({});
        UseSkins();
        Config().Use(DailyDays(7));
    }

    void TearDown() override
    {
        SaveClock::SetNowSource({});
        SingletonRegistry::ResetAll();
        engine::KeyValueStore::Close();
        InlandSdkTools::SetTransport(nullptr);
        EngineFixture::TearDown();
    }

    static ConfigControl& Config() { return ConfigControl::instance(); }
    static PlayerData& Save() { return PlayerData::instance(); }
    static AchieveManager& Tracker() { return AchieveManager::instance(); }

    // A new run of the game on the same store: the save and the tracker forget what they hold.
    static void Restart()
    {
        PlayerData::Release();
        AchieveManager::Release();
        AchieveManager::instance().Initialize();
    }

    static void UseLevels()
    {
        ConstellationConfig constellations;
        auto add = [&](int id, const char* levels, int unlockNum) {
            ConstellationValue row;
            row.id = id;
            row.levelID = levels;
            row.unlockNum = unlockNum;
            constellations.dataMaps.push_back(row);
        };
        add(1, "101,102,103", 0);
        add(2, "201,202,203,204,205", 4);
        add(3, "301,302", 100);
        Config().Use(std::move(constellations));

        NewLevelConfig levels;
        for (int id : {101, 102, 103, 201, 202, 203, 204, 205, 301, 302})
        {
            NewLevelValue row;
            row.id = id;
            row.score = 1; // thresholds below are taken as they stand
            row.one_star_score = 100;
            row.two_star_score = 200;
            row.three_star_score = 300;
            row.gold_center = id == 102 ? 50 : 0;
            levels.dataMaps.push_back(row);
        }
        Config().Use(std::move(levels));
    }

    static void UseConstants(std::vector<std::pair<std::string, std::string>> values)
    {
        GameDataConfig table;
        for (auto& [id, value] : values)
        {
            table.dataMaps.push_back({id, "", value});
        }
        Config().Use(std::move(table));
    }

    struct Row
    {
        const char* id;
        AchievementType type;
        int param;
        int reward = 0;
    };
    // Puts the rows in the table and starts the tracker on them.
    static void UseAchievements(std::vector<Row> rows)
    {
        AchievementConfig table;
        for (const Row& row : rows)
        {
            AchievementValue value;
            value.id = row.id;
            value.type = static_cast<int>(row.type);
            value.param = row.param;
            value.reward = row.reward;
            table.dataMaps.push_back(value);
        }
        Config().Use(std::move(table));
        Tracker().Initialize();
    }

    // Skins: 1 (group 1, free effect), 5 (group 2, effect 50), 7 (group 2, effect 80, unlocked by
    // achievement "a7"), 9 (group 3, not for sale). Groups: 1 free, 2 at 100 gold, 3 not for gold.
    static void UseSkins()
    {
        BulletSkinConfig skins;
        auto skin = [&](int id, int group, int effectPrice, const char* achievement) {
            BulletSkinValue row;
            row.id = id;
            row.type = group;
            row.effect_price = effectPrice;
            row.achievement_id = achievement;
            skins.dataMaps.push_back(row);
        };
        skin(1, 1, 0, "-1");
        skin(5, 2, 50, "-1");
        skin(7, 2, 80, "a7");
        skin(9, 3, 30, "-1");
        Config().Use(std::move(skins));

        BulletShopConfig shops;
        shops.dataMaps.push_back({1, 0, "", ""});
        shops.dataMaps.push_back({2, 100, "", ""});
        shops.dataMaps.push_back({3, -1, "", ""});
        Config().Use(std::move(shops));
    }

    static DailyRewardConfig DailyDays(int days)
    {
        DailyRewardConfig table;
        for (int day = 1; day <= days; ++day)
        {
            DailyRewardValue row;
            row.ID = day;
            row.Items = "0:100";
            table.dataMaps.push_back(row);
        }
        return table;
    }

    // A panel that keeps the arguments of each opening.
    class RecordingPanel : public BasePanel
    {
    public:
        void OnOpenPanel(const PanelArgs& obj) override { openings.push_back(obj); }
        std::vector<PanelArgs> openings;
    };
    static RecordingPanel* FakePanel(PanelName name)
    {
        engine::SceneObject* object = engine::Scene::Current().CreateObject("Fake panel");
        auto* panel = object->AddComponent<RecordingPanel>();
        panel->panel_name = name;
        UIPanelManager::instance().AddPanel(panel);
        return panel;
    }

    // Counts the raises of an event with no arguments.
    using Counter = EventCounter;
    static std::unique_ptr<Counter> Count(engine::Event<>& event) { return CountRaises(event); }

    TableFolders folders;
    std::shared_ptr<RecordingTransport> host;
    SaveClock::Time now = SaveClock::Make(2024, 3, 10, 12, 0, 0);
};
