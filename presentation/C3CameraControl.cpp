#include "presentation/C3CameraControl.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

engine::Camera* C3CameraControl::camera3d()
{
    if (camera3d_.Get() == nullptr)
    {
        camera3d_ = engine::Handle<engine::Camera>(GetComponent<engine::Camera>());
    }
    return camera3d_.Get();
}

void C3CameraControl::SetQuality(QualityEnum q)
{
    if (quality == nullptr)
    {
        if (engine::Camera* camera = camera3d())
        {
            quality = &camera->postEffects;
        }
    }
    if (quality != nullptr)
    {
        quality->enabled = q == QualityEnum::HIGHT;
    }
    if (engine::SceneObject* grid = obj_gridbg.Get())
    {
        grid->SetActive(false);
    }
    const char* shaderName = nullptr;
    switch (q)
    {
    case QualityEnum::MIDDLE:
    case QualityEnum::HIGHT: shaderName = "Custom/MyGlass"; break;
    case QualityEnum::LOW: shaderName = "Custom/MyGlassLow"; break;
    }
    if (shaderName == nullptr)
    {
        engine::Log::Info(engine::Format("C3CameraControl: quality {0} is none of the three; glass unchanged",
                                         static_cast<int>(q)));
        return;
    }
    std::shared_ptr<engine::Shader> shader = engine::Shader::Find(shaderName);
    for (const auto& material : AllGlass)
    {
        if (material)
        {
            material->SetShader(shader);
        }
    }
    engine::Log::Info(engine::Format("Render quality {0}: glass shader {1}, post effects {2}", static_cast<int>(q),
                                     shaderName, q == QualityEnum::HIGHT ? "on" : "off"));
}

void RegisterC3CameraControl()
{
    engine::TypeRegistry::Register<C3CameraControl>("C3CameraControl").Field("obj_gridbg", &C3CameraControl::obj_gridbg);
}
