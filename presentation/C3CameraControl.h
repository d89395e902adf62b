#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "framework/SingletonMono.h"
#include "presentation/QualityEnum.h"

#include <memory>
#include <vector>

namespace engine
{
class Camera;
class Material;
struct PostEffects;
} // namespace engine

// The single 3D camera of the game and the conductor of the scene around it.
class C3CameraControl : public SingletonMono<C3CameraControl>
{
public:
    // Hidden whenever a quality is applied.
    engine::ObjectRef obj_gridbg;
    // Every glass material of the scene that takes the glass shader of the quality.
    std::vector<std::shared_ptr<engine::Material>> AllGlass;

    // The camera component of this object, fetched on first use and kept.
    engine::Camera* camera3d();

    // Applies a render quality: post effects only at HIGHT, the grid background hidden, and the
    // glass shader of the level on every glass material.
    void SetQuality(QualityEnum q);

private:
    engine::Handle<engine::Camera> camera3d_;
    // The camera's post-effect stack, looked up on first use.
    engine::PostEffects* quality = nullptr;
};

void RegisterC3CameraControl();
