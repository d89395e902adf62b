#pragma once

#include "data/AchieveManager.h"
#include "data/ConfigControl.h"
#include "data/PlayerData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/SingletonRegistry.h"
#include "gameplay/C3Ball.h"
#include "gameplay/C3PlayerControl.h"
#include "gameplay/FieldLayers.h"
#include "gameplay/GameProp_Break.h"
#include "gameplay/NewCircleControl.h"
#include "platform/InlandSdkTools.h"
#include "platform/RecordingTransport.h"
#include "screens/NewGamePanel.h"
#include "support/EngineFixture.h"
#include "support/ShippedFolders.h"

#include <memory>
#include <string>

// A launcher and a level controller built in code, on the shipped tables and an in-memory save:
// the launcher at the origin, the centre target 4 units above it, and a wall behind the target that
// retires every ball it meets.
class FieldControlFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        folders_.Use();
        ASSERT_TRUE(engine::KeyValueStore::Open(":memory:"));
        engine::KeyValueStore::DeleteAll();
        host = std::make_shared<RecordingTransport>();
        InlandSdkTools::SetTransport(host);
        AchieveManager::instance().Initialize();
        ResetStatics();
    }

    void TearDown() override
    {
        ResetStatics();
        SingletonRegistry::ResetAll();
        engine::KeyValueStore::Close();
        InlandSdkTools::SetTransport(nullptr);
        EngineFixture::TearDown();
        folders_.Restore();
    }

    static void ResetStatics()
    {
        GameProp_Break::IsContinuous = false;
        C3PlayerControl::speedRate = 0.0f;
        NewGamePanel::CurBigLevel = 1;
        NewGamePanel::CurLevelIdx = 0;
    }

    // The controller (play off) with its target, and the launcher with a ball template and `stock`.
    void BuildField(int stock)
    {
        engine::Scene& scene = engine::Scene::Current();
        engine::SceneObject* controllerObj = scene.CreateObject("Controller");
        control = controllerObj->AddComponent<NewCircleControl>();
        control->material_model = {"GlassUnbreakable", "GlassPlain", "GlassColour0", "GlassColour1",
                                   "GlassColour2", "GlassColour3", "GlassGold"};
        target = scene.CreateObject("Target");
        target->GetTransform().SetPosition({0.0f, 4.0f, 0.0f});
        control->trans_centerparent = target->Ref();

        wall = scene.CreateObject("Wall");
        wall->GetTransform().SetPosition({0.0f, 6.0f, 0.0f});
        wall->AddComponent<engine::BoxCollider>()->size = {8.0f, 0.5f, 2.0f};

        engine::SceneObject* playerObj = scene.CreateObject("Player");
        engine::SceneObject* balls = scene.CreateObject("Balls", playerObj);
        engine::SceneObject* ball = scene.CreateObject("ball", balls);
        ball->SetActive(false);
        ball->SetLayer(FieldLayers::Ball);
        auto* body = ball->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        ball->AddComponent<engine::SphereCollider>()->radius = 0.08f;
        ball->AddComponent<C3Ball>();
        launcher = playerObj->AddComponent<C3PlayerControl>();
        launcher->ballitem = ball->Ref();
        launcher->trans_center = target->Ref();
        Step(1);
        launcher->CurBallNum(stock);
    }

    // Play on, as a stage opening leaves it.
    void PlayOn() { control->SetGamePlay(true); }

    // A solid block named `name` in the ball's path, `distance` above the launcher.
    engine::SceneObject* Block(const std::string& name, float distance)
    {
        engine::SceneObject* block = engine::Scene::Current().CreateObject(name);
        block->GetTransform().SetPosition({0.0f, distance, 0.0f});
        block->AddComponent<engine::BoxCollider>()->size = {1.0f, 0.2f, 1.0f};
        return block;
    }

    std::shared_ptr<RecordingTransport> host;
    NewCircleControl* control = nullptr;
    C3PlayerControl* launcher = nullptr;
    engine::SceneObject* target = nullptr;
    engine::SceneObject* wall = nullptr;

private:
    ShippedFolders folders_;
};
