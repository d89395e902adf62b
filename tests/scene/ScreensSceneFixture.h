#pragma once

#include "data/PlayerData.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "framework/AppConst.h"
#include "framework/SingletonRegistry.h"
#include "framework/UIPanelManager.h"
#include "gameplay/GameProp_Break.h"
#include "platform/InlandSdkTools.h"
#include "platform/RecordingTransport.h"
#include "screens/NewGamePanel.h"
#include "support/EngineFixture.h"
#include "support/ShippedFolders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

// The shipped scene (start-up object, logo, home, field, camera rig) on the shipped tables and
// templates, a store file in a fresh data folder (with the tutorial already done) and a recording
// host, driven only by touches on the buttons as a player makes them.
class ScreensSceneFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        folders_.Use();
        ASSERT_TRUE(engine::KeyValueStore::Open(StorePath()));
        host = std::make_shared<RecordingTransport>();
        InlandSdkTools::SetTransport(host);
        AppConst::SetLanguage(DeviceLanguage::English);
        ResetStatics();
        engine::UISystem::ResetPointers();
        // A player who has been through the tutorial: its steps would cover the buttons.
        for (int step = 1; step <= 20; ++step)
        {
            PlayerData::instance().SetGuideState(step);
        }
    }

    void TearDown() override
    {
        engine::Scene::Current().Clear();
        SingletonRegistry::ResetAll();
        engine::KeyValueStore::Close();
        InlandSdkTools::SetTransport(nullptr);
        AppConst::ResetLanguage();
        ResetStatics();
        EngineFixture::TearDown();
        folders_.Restore();
    }

    static void ResetStatics()
    {
        GameProp_Break::IsContinuous = false;
        NewGamePanel::CurBigLevel = 1;
        NewGamePanel::CurLevelIdx = 0;
        NewGamePanel::IsSpecial = false;
        NewGamePanel::IsSpecialPlaying = false;
        NewGamePanel::failedReviveCount = 0;
        NewGamePanel::_endCount = 0;
    }

    std::string StorePath() const { return folders_.Data() / engine::KeyValueStore::kFileName; }

    void BuildScene()
    {
        ASSERT_NE(engine::Templates::InstantiateAsset("Scene/main.json"), nullptr);
        Step(1);
    }

    // Steps frames until `done` holds; false when `seconds` of game time pass first.
    static bool RunUntil(const std::function<bool()>& done, double seconds)
    {
        const double end = engine::Clock::Time() + seconds;
        while (!done())
        {
            if (engine::Clock::Time() >= end)
            {
                return false;
            }
            Step();
        }
        return true;
    }

    static engine::SceneObject* Find(const std::string& path) { return engine::Scene::Current().FindObject(path); }

    static bool Shown(const std::string& path)
    {
        engine::SceneObject* object = Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }

    static bool PanelOpen(PanelName name)
    {
        return UIPanelManager::HasInstance() && UIPanelManager::instance().PanelIsOpen(name);
    }

    // Where a player touches the element: the centre of its rect, in reference-layout pixels.
    static glm::vec2 TouchPoint(const engine::SceneObject& object)
    {
        engine::UISystem::LayoutAll();
        const auto* rect = object.GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
        if (rect == nullptr || canvas == nullptr)
        {
            ADD_FAILURE() << object.Path() << " is not an interface element";
            return {};
        }
        const engine::Rect r = rect->CanvasRect();
        const glm::vec2 screen = canvas->CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        return engine::Input::WindowToReference(screen);
    }

    // A press and release on the element, a few frames apart.
    static void Tap(const std::string& path)
    {
        engine::SceneObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->ActiveInHierarchy()) << path << " is hidden";
        TapObject(*object);
    }

    // The same by the object itself, for clones whose paths are not unique.
    static void TapObject(const engine::SceneObject& object) { TapAt(TouchPoint(object)); }

    // Replaces shipped table rows through the writable table folder, as a player's device may.
    static void OverrideRows(const std::string& table, const std::function<void(nlohmann::json& row)>& edit)
    {
        std::ifstream shipped(std::string(RINGSHOT_SOURCE_DIR) + "/assets/Config/Json/" + table + ".json");
        nlohmann::json document = nlohmann::json::parse(shipped);
        for (nlohmann::json& row : document["dataMaps"])
        {
            edit(row);
        }
        const std::filesystem::path folder = std::filesystem::path(engine::AppFolders::Data()) / "Config" / "Json";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (table + ".json")) << document.dump();
    }

    // Start-up to the home screen: the logo plays, then hands over.
    void ReachHome()
    {
        BuildScene();
        ASSERT_TRUE(RunUntil([] { return PanelOpen(PanelName::HomePanel) && !PanelOpen(PanelName::LogoLoadingPanel); },
                             10.0))
            << "the logo never gave way to home";
        Step(30);
        // The sign-in calendar opens over home at the first start of a day; most tests play past it.
        if (!keepSignIn && PanelOpen(PanelName::DailyRewardPanel))
        {
            UIPanelManager::instance().ClosePanel(PanelName::DailyRewardPanel);
            Step(2);
        }
    }

    // Leaves the calendar of the start open for the tests of the sign-in.
    bool keepSignIn = false;

    std::shared_ptr<RecordingTransport> host;

private:
    ShippedFolders folders_;
};
