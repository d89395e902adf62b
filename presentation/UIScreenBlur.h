#pragma once

#include "engine/core/Handle.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

#include <memory>

namespace engine
{
class Camera;
class Material;
class RawImage;
class RenderTexture;
} // namespace engine

namespace Meravine::Components
{

// A panel's background: a frozen, blurred and darkened picture of the 3D scene behind it, grabbed
// from the 3D camera each time the object is enabled (with `auto`) and shown in the raw image on the
// same object. The picture is kept while the object is hidden; Refersh grabs again.
class UIScreenBlur : public engine::Component
{
public:
    bool autoGrab = true;
    // Downscale exponent of the first blur pass, 0 (full size) to 3 (one eighth).
    int scale = 1;
    float blurIntensity = 1.0f;
    // Stretch the image over the whole interface root when enabled.
    bool froceFull = false;
    engine::Colour img_color{0.3137255f, 0.3137255f, 0.3137255f, 1.0f};

    // The blur material shared by every background; null when the shader is missing.
    static engine::Material* BulrMat();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Refersh();
    void Clear();
    void SetFullScreen(engine::RawImage* rawImage);
    // The last picture (null before the first grab).
    engine::RenderTexture* BulrTex() const { return bulrTex_.get(); }

private:
    engine::Routine ExcuteTask();
    bool SubmitCommandBuffer(engine::RawImage* rawImage);
    void DestoryCommandBuffer();
    void RemovePass();

    engine::Handle<engine::Camera> cacheCamera;
    std::unique_ptr<engine::RenderTexture> bulrTex_;
    engine::RenderTexture* temp_ = nullptr;
    // The blur passes, run inside the next frame's drawing (0 when none is waiting).
    int overlay_ = 0;
    bool grabbed_ = false;
};

void RegisterUIScreenBlur();

} // namespace Meravine::Components
