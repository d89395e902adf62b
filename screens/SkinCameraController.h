#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "framework/SingletonMono.h"

#include <memory>
#include <vector>

namespace engine
{
class Camera;
class RenderTexture;
class Texture;
} // namespace engine
class BulletEffect;

// The turning skin previews: a camera of its own draws the preview models (on their own layer, far
// from the field) into a picture that the skin shop or the single-skin dialog shows. One set of
// models serves the shop, one the dialog; each skin's holder is made once and kept.
class SkinCameraController : public SingletonMono<SkinCameraController>
{
public:
    std::shared_ptr<engine::RenderTexture> RT_skinshop;
    std::shared_ptr<engine::RenderTexture> RT_oneskin;
    engine::ObjectRef parent_shop;
    engine::ObjectRef parent_one;
    // A holder: an object with a child "effrotate" that carries the skin model.
    engine::ObjectRef obj_bulletitem;
    std::vector<engine::ObjectRef> shopBulletList;
    std::vector<engine::ObjectRef> bulletList;
    engine::Handle<BulletEffect> curSkin;

    // Without a prepared rig (the scene names none) the camera, pictures and roots are made here.
    void OnCreate() override;

    engine::Camera* SkinCamera();
    const engine::Texture* SkinTexture();
    const engine::Texture* OneSkinTexture() const;

    void ShowSkin();
    void CloseSkin();
    void CloseOneSkin();
    void CloseOneSkinShop();
    void ShowOneSkinShop(int skinid, bool isUnlock);
    void ShowOneSkin(int skinid);

private:
    // Shows the skin's holder under `root` (made on first use) and hides the others of the list.
    engine::SceneObject* ShowHolder(std::vector<engine::ObjectRef>& list, engine::SceneObject* root, int skinid,
                                    bool& created);
    void BuildRig();

    engine::Handle<engine::Camera> _skincamera;
};

void RegisterSkinCameraController();
