/*
 * Prepares everything a panel test touches outside its own body, and puts the process-wide parts
 * back afterwards. SetUp copies the shipped JSON into a temporary folder and only then points the
 * engine's folders there, so the code under test reads the copies. It next resets singletons,
 * language, store and pointers and builds the root canvas. A case then adds templates with
 * WritePanel or WriteAsset and works through Panels(). TearDown clears the scene first and
 * restores the saved folders near the end.
 */
#pragma once

#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "framework/AppConst.h"
#include "framework/SingletonRegistry.h"
#include "framework/UIPanelManager.h"

#include <filesystem>
#include <fstream>
#include <string>

// A scene with the interface root "PanelParent" (a 576 x 1024 canvas) and an assets folder of its
// own that holds the shipped dialog templates and whatever test templates a case writes.
class PanelFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        oldAssets_ = engine::AppFolders::Assets();
        oldData_ = engine::AppFolders::Data();
        for (const char* shipped : {"Prefab/Tips.json", "Prefab/Alert.json", "Prefab/Loading.json",
                                    "Prefab/LogoLoadingPanel.json", "Anim/loading_spin.json", "Anim/logo_loading.json",
                                    "Config/Json/LanguageConfig_English.json", "Config/Json/LanguageConfig_Chinese.json"})
        {
            // The copy below does not create directories, so the parent has to exist first;
            // creating one that already exists is no error.
            std::filesystem::create_directories(std::filesystem::path(assets / shipped).parent_path());
            std::filesystem::copy_file(std::string(RINGSHOT_SOURCE_DIR "/assets/") + shipped, assets / shipped);
        }
        engine::AppFolders::SetAssets(assets.Path());
        engine::AppFolders::SetData(data.Path());
        SingletonRegistry::ResetAll();
        AppConst::ResetLanguage();
        engine::KeyValueStore::Open(":memory:");
        engine::UISystem::ResetPointers();
        engine::Canvas::SetScreenSizeOverride(glm::vec2(576.0f, 1024.0f));

        root = engine::Scene::Current().CreateObject("PanelParent");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        engine::Scene::Current().CreateObject("Camera2d", root);
    }
    void TearDown() override
    {
        engine::Scene::Current().Clear();
        SingletonRegistry::ResetAll();
        AppConst::ResetLanguage();
        engine::KeyValueStore::Close();
        engine::Canvas::SetScreenSizeOverride(std::nullopt);
        engine::AppFolders::SetAssets(oldAssets_);
        engine::AppFolders::SetData(oldData_);
        EngineFixture::TearDown();
    }

    void WriteAsset(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(assets / name).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the template can be loaded right away.
        std::ofstream(assets / name) << text;
    }
    // A full-screen panel template whose root carries `type` named `panelName`.
    void WritePanel(const std::string& file, const std::string& type, const std::string& panelName)
    {
        // The arguments are pasted into the JSON unescaped, so they must not contain quotes or
        // backslashes. WritePanel("Shop", ...) ends up in Prefab/Shop.json.
        WriteAsset("Prefab/" + file + ".json",
                   R"({ "name": ")" + file + R"(", "components": [
                        { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
                        { "type": ")" + type + R"(", "fields": { "panel_name": ")" + panelName + R"(" } } ] })");
    }

    static UIPanelManager& Panels() { return UIPanelManager::instance(); }

    TempFolder assets;
    TempFolder data;
    // Lives in the current scene, so it must not be used once TearDown has cleared that scene.
    engine::SceneObject* root = nullptr;

private:
    std::string oldAssets_;
    std::string oldData_;
};
