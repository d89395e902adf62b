/*
 * Builds a scene with a canvas root and a full-size sky image beneath it, and renders it off
 * screen for pixel checks. SetUp changes process-wide state (current scene, asset folders,
 * language, screen size) and TearDown clears or resets it, so one test does not leak into the
 * next. A test adds its objects under the root, then calls Draw to get the pixels back.
 */
#pragma once

#include "GpuFixture.h"

#include "engine/app/EngineTypes.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppFolders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "framework/AppConst.h"
#include "framework/GameTypes.h"
#include "framework/SingletonRegistry.h"
#include "support/ShippedFolders.h"

#include <string>

// The shipped assets in English on a 576 x 1024 canvas over the sky sprite, drawn into a target of
// the reference size: the frame a player sees, for templates placed under `root`.
class ShippedInterfaceFixture : public GpuFixture
{
protected:
    void SetUp() override
    {
        GpuFixture::SetUp();
        // A skip in the base SetUp does not end this function, so it has to return by itself.
        // GoogleTest still runs TearDown after a skip.
        if (IsSkipped())
        {
            return;
        }
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        engine::Scene::Current().Clear();
        folders_.Use();
        AppConst::SetLanguage(DeviceLanguage::English);
        engine::Canvas::SetScreenSizeOverride(glm::vec2(576.0f, 1024.0f));
        root = engine::Scene::Current().CreateObject("PanelParent");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        engine::SceneObject* sky = engine::Scene::Current().CreateObject("Sky", root);
        sky->AddComponent<engine::RectTransform>()->Stretch();
        sky->AddComponent<engine::Image>()->SetSprite("bg/sky");
    }
    void TearDown() override
    {
        engine::Scene::Current().Clear();
        SingletonRegistry::ResetAll();
        engine::Canvas::SetScreenSizeOverride(std::nullopt);
        folders_.Restore();
        AppConst::ResetLanguage();
    }

    Pixels Draw()
    {
        engine::UISystem::LayoutAll();
        // The target is bound before the clear, so that the clear acts on it and not on whatever
        // was bound earlier.
        engine::Graphics::SetRenderTarget(&target);
        engine::Graphics::Clear(true, true, {0, 0, 0, 1});
        engine::UISystem::Render(batch, &target);
        return Read(target);
    }

    // Belongs to the current scene, so it must not be used after TearDown clears that scene.
    engine::SceneObject* root = nullptr;
    engine::RenderTexture target{576, 1024, true};
    engine::Canvas2D batch;
    ShippedFolders folders_;
};
