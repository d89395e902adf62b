/*
 * Gives widget tests a small, closed world: a save in memory, tables built in code, a scripted
 * host and a root for panels. SetUp puts the store, the host and the language in place before the
 * tables and the scene root, and TearDown takes the shared state down again. Much of what the
 * widgets use lives in statics and singletons, so both ends reset it to keep tests independent. A
 * test sets the host's switches, replaces the star thresholds if it needs others, and moves time
 * with Wait.
 */
#pragma once

#include "data/AchieveManager.h"
#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AppConst.h"
#include "framework/SingletonRegistry.h"
#include "framework/UIPanelManager.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/GameProp_Break.h"
#include "platform/InlandSdkTools.h"
#include "platform/RecordingTransport.h"
#include "screens/GameGoldPanel.h"
#include "screens/GoldFlyPanel.h"
#include "screens/NewGamePanel.h"
#include "support/EngineFixture.h"
#include "support/ShippedFolders.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A host whose switches ("pay_estimate", "share", "incentive_ad_2", ...) and ad flag the test sets.
class SwitchHost : public RecordingTransport
{
public:
    std::map<std::string, bool> switches;
    bool includeAD = false;

    HostValue Call(const std::string& method, const HostArgs& args, HostResult expected) override
    {
        // The base class is called first so that every call is recorded, including those whose
        // answer is replaced below.
        HostValue recorded = RecordingTransport::Call(method, args, expected);
        if (method == "showState" && !args.empty())
        {
            // get_if gives null when the first argument is not a string, and a switch the test
            // never set is looked up with contains first. Both cases answer false, where std::get
            // or at() would throw.
            const auto* key = std::get_if<std::string>(&args.front());
            return key != nullptr && switches.contains(*key) && switches.at(*key);
        }
        if (method == "includeAD")
        {
            return includeAD;
        }
        return recorded;
    }
};

// The shipped templates and sprites, an in-memory save, a host with switches, and an interface
// root that panels open under. Tables are small ones built in code: big level 101 with stars at
// 100, 200 and 300 points in constellation 1, ScoreConfig rows 0 to 5 worth 10 * (id + 1).
class WidgetFixture : public EngineFixture
{
protected:
    static constexpr int kLevel = 101;
    static constexpr int kBallScore = 20;

    void SetUp() override
    {
        EngineFixture::SetUp();
        folders_.Use();
        ASSERT_TRUE(engine::KeyValueStore::Open(":memory:"));
        // Starts from an empty save even if entries are already there.
        engine::KeyValueStore::DeleteAll();
        host = std::make_shared<SwitchHost>();
        InlandSdkTools::SetTransport(host);
        AppConst::SetLanguage(DeviceLanguage::English);
        ResetStatics();
        UseTables();

        engine::SceneObject* root = engine::Scene::Current().CreateObject("PanelParent");
        root->SetLayer(5);
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
    }

    // The singletons go before the store closes, and the transport is cleared so that later tests
    // do not keep calling this fixture's host. The folders, changed first in SetUp after the base,
    // are put back last.
    void TearDown() override
    {
        ResetStatics();
        SingletonRegistry::ResetAll();
        engine::KeyValueStore::Close();
        InlandSdkTools::SetTransport(nullptr);
        AppConst::ResetLanguage();
        EngineFixture::TearDown();
        folders_.Restore();
    }

    // Runs at both ends of a test: at the start against values left by other tests, at the end so
    // this one leaves none.
    static void ResetStatics()
    {
        GoldFlyPanel::canjump = true;
        GoldFlyPanel::_GoldFlyAtt = {};
        GameProp_Break::IsContinuous = false;
        NewGamePanel::CurBigLevel = kLevel;
        NewGamePanel::CurLevelIdx = 0;
        NewGamePanel::_endCount = 0;
    }

    static void UseTables()
    {
        ConfigControl& config = ConfigControl::instance();
        GameDataConfig constants;
        // Values are text, as in the table itself. SCORE_BULLET has the same 20 as kBallScore, so
        // the two must be changed together.
        for (auto [id, value] : std::vector<std::pair<const char*, const char*>>{
                 {"SCORE_BULLET", "20"}, {"SCORE_GOOD", "30"}, {"SCORE_COOL", "50"}, {"SCORE_PREFECT", "80"},
                 {"Share_limit", "1"}})
        {
            constants.dataMaps.push_back({id, "", value});
        }
        config.Use(std::move(constants));

        ScoreConfig scores;
        for (int id = 0; id <= 5; ++id)
        {
            scores.dataMaps.push_back({id, 10 * (id + 1), 0.0f});
        }
        config.Use(std::move(scores));

        ConstellationConfig constellations;
        ConstellationValue constellation;
        constellation.id = 1;
        // The ids are one comma-separated string, and they have to match the level rows that
        // UseThresholds creates.
        constellation.levelID = "101,102";
        constellations.dataMaps.push_back(constellation);
        config.Use(std::move(constellations));
        UseThresholds(100, 200, 300);
        // Rows for the kinds that gold and records report, so the tracker takes them quietly.
        AchievementConfig achievements;
        for (int type : {3, 4, 14})
        {
            AchievementValue row;
            // Gives the ids a3, a4 and a14.
            row.id = "a" + std::to_string(type);
            row.type = type;
            row.param = 1000000;
            achievements.dataMaps.push_back(row);
        }
        config.Use(std::move(achievements));
        // Comes after the achievement rows are handed over, so the manager starts from these and
        // not from an earlier table.
        AchieveManager::instance().Initialize();
    }

    // Big levels 101 and 102 with these star thresholds, taken as they stand.
    static void UseThresholds(int one, int two, int three)
    {
        NewLevelConfig levels;
        // Both levels get the same thresholds, so a test's star counts do not depend on which of
        // the two is played.
        for (int id : {101, 102})
        {
            NewLevelValue row;
            row.id = id;
            row.score = 1;
            row.one_star_score = one;
            row.two_star_score = two;
            row.three_star_score = three;
            levels.dataMaps.push_back(row);
        }
        ConfigControl::instance().Use(std::move(levels));
    }

    static UIPanelManager& Panels() { return UIPanelManager::instance(); }
    static PlayerData& Save() { return PlayerData::instance(); }

    // An empty handle gives a visible marker, so a missing label fails the comparison with a
    // readable message and is never dereferenced.
    static std::string TextOf(const engine::Handle<engine::Text>& text) { return text ? text->GetText() : "<none>"; }

    // Steps frames of the fixed length until `seconds` of game time have passed.
    static void Wait(float seconds) { StepSeconds(seconds); }

    // Created anew in SetUp and shared with InlandSdkTools, so a switch set here counts from the
    // next host call on.
    std::shared_ptr<SwitchHost> host;

private:
    ShippedFolders folders_;
};
