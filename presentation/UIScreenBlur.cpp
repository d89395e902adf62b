/*
 * Grabs the 3D camera's picture, blurs it in two passes and hands the result to the raw image on
 * the same object. Refersh drops the old picture and starts the ExcuteTask routine, which asks the
 * camera for a capture into temp_, waits for it, and then queues an overlay that blurs temp_ into
 * bulrTex_. temp_ is borrowed for one grab, while bulrTex_ is owned and survives OnDisable. Every
 * way out removes the overlay before temp_ is released, because the overlay reads temp_ and
 * captures this component.
 */
#include "presentation/UIScreenBlur.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "presentation/C3CameraControl.h"

#include <algorithm>

namespace Meravine::Components
{

engine::Material* UIScreenBlur::BulrMat()
{
    // The lookup runs once per program run: after a failed Find, tried stays true and later calls
    // return null without searching again.
    static std::unique_ptr<engine::Material> mat;
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        if (std::shared_ptr<engine::Shader> shader = engine::Shader::Find("Hidden/Blur"))
        {
            mat = std::make_unique<engine::Material>(shader);
        }
    }
    return mat.get();
}

void UIScreenBlur::OnEnable()
{
    if (autoGrab)
    {
        Refersh();
    }
    SetFullScreen(GetObject()->GetComponent<engine::RawImage>());
}

void UIScreenBlur::OnDestroy()
{
    Clear();
}

// Clear stops a grab still under way, so two routines never share temp_ or overlay_.
void UIScreenBlur::Refersh()
{
    Clear();
    StartRoutine(ExcuteTask(), "ExcuteTask");
}

void UIScreenBlur::OnDisable()
{
    // A grab cut short by hiding leaves no pass behind that points at this component.
    RemovePass();
    DestoryCommandBuffer();
}

// Zero marks that no overlay is registered, so a repeated call does nothing.
void UIScreenBlur::RemovePass()
{
    if (overlay_ != 0)
    {
        engine::RenderSystem::RemoveOverlay(overlay_);
        overlay_ = 0;
    }
}

void UIScreenBlur::Clear()
{
    // The routine is stopped first, so it cannot resume and use what the next lines drop.
    StopRoutine("ExcuteTask");
    RemovePass();
    // The image lets go of the picture before the picture goes.
    if (auto* rawImage = GetObject()->GetComponent<engine::RawImage>(); rawImage != nullptr && bulrTex_ != nullptr &&
                                                                          rawImage->GetTexture() == bulrTex_.get())
    {
        rawImage->SetTexture(static_cast<const engine::Texture*>(nullptr));
    }
    // A texture that something else put in the raw image is left there, since only a match with
    // bulrTex_ is cleared above.
    bulrTex_.reset();
    DestoryCommandBuffer();
}

bool UIScreenBlur::SubmitCommandBuffer(engine::RawImage* rawImage)
{
    engine::Camera* camera = cacheCamera.Get();
    if (camera == nullptr)
    {
        return false;
    }
    // A camera reporting a zero width or height still gives a texture of at least one pixel each
    // way.
    const glm::ivec2 size = glm::max(glm::ivec2(camera->PixelSize()), glm::ivec2(1));
    if (temp_ == nullptr)
    {
        temp_ = engine::RenderTexture::GetTemporary(size.x, size.y);
    }
    // What the camera shows at the end of its next frame lands in the capture.
    camera->CaptureNextFrame(temp_);
    return true;
}

// Ends the capture and gives temp_ back. Setting temp_ to null makes further calls harmless, which
// matters because the routine, Clear and OnDisable all come through here.
void UIScreenBlur::DestoryCommandBuffer()
{
    if (engine::Camera* camera = cacheCamera.Get(); camera != nullptr && temp_ != nullptr)
    {
        camera->TakeCapture();
    }
    if (temp_ != nullptr)
    {
        engine::RenderTexture::ReleaseTemporary(temp_);
        temp_ = nullptr;
    }
}

engine::Routine UIScreenBlur::ExcuteTask()
{
    auto* rawImage = GetObject()->GetComponent<engine::RawImage>();
    engine::Camera* camera = C3CameraControl::HasInstance() ? C3CameraControl::instance().camera3d() : nullptr;
    cacheCamera = engine::Handle<engine::Camera>(camera);
    engine::Material* blur = BulrMat();
    // Refersh has already cleared the old picture, so a grab that ends here leaves the image
    // without one.
    if (camera == nullptr || blur == nullptr)
    {
        engine::Log::Error("UIScreenBlur ExcuteTask : don`t find camera " + GetObject()->Name());
        co_return;
    }
    if (!SubmitCommandBuffer(rawImage))
    {
        co_return;
    }
    // Two frames, so that the camera renders once with the capture asked for.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // The camera is looked up again through the handle because it may have been destroyed during
    // the wait; temp_ may also have been released by OnDisable.
    camera = cacheCamera.Get();
    if (camera == nullptr || temp_ == nullptr)
    {
        DestoryCommandBuffer();
        co_return;
    }
    // The passes run inside the next frame's drawing, before any camera, where the picture they
    // write is the one the interface then shows.
    const glm::ivec2 size = glm::max(glm::ivec2(camera->PixelSize()), glm::ivec2(1));
    grabbed_ = false;
    overlay_ = engine::RenderSystem::AddOverlay(-1.0e9f, [this, blur, size](const engine::OverlayContext&) {
        // The overlay may be drawn more than once before the routine removes it; grabbed_ lets
        // only the first run do the work.
        if (grabbed_ || temp_ == nullptr)
        {
            return;
        }
        grabbed_ = true;
        blur->SetFloat("_BlurIntensity", blurIntensity);
        // With a 1920x1080 camera, scale 1 makes the middle texture 960x540 and scale 3 makes it
        // 240x135. The final picture is 960x540 in both cases, so scale changes the blur's
        // coarseness but not the result's size.
        const int shift = std::clamp(scale, 0, 3);
        engine::RenderTexture* middle =
            engine::RenderTexture::GetTemporary(std::max(size.x >> shift, 1), std::max(size.y >> shift, 1));
        engine::Graphics::Blit(temp_, middle, blur, 1);
        bulrTex_ = std::make_unique<engine::RenderTexture>(std::max(size.x / 2, 1), std::max(size.y / 2, 1), false);
        engine::Graphics::Blit(middle, bulrTex_.get(), blur, 0);
        engine::RenderTexture::ReleaseTemporary(middle);
    });
    // Headless runs draw nothing: the routine ends without a picture.
    for (int frame = 0; frame < 3 && !grabbed_; ++frame)
    {
        co_await engine::NextFrame{};
    }
    RemovePass();
    DestoryCommandBuffer();
    // Without a picture the image keeps its present colour, texture and scale.
    if (rawImage != nullptr && bulrTex_ != nullptr)
    {
        rawImage->SetColor(img_color);
        rawImage->SetTexture(bulrTex_.get());
        rawImage->GetObject()->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
}

// Centres the image on the root canvas and copies the root's size. With both anchors at the same
// point the size delta is the whole size, so a 1280x720 root gives a 1280x720 image. The size is
// read at the time of the call, and a later change of the root is not followed.
void UIScreenBlur::SetFullScreen(engine::RawImage* rawImage)
{
    if (!froceFull || rawImage == nullptr)
    {
        return;
    }
    auto* rect = rawImage->GetObject()->GetComponent<engine::RectTransform>();
    engine::Canvas* root = rect != nullptr ? rect->RootCanvas() : nullptr;
    auto* rootRect = root != nullptr ? root->GetObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (rootRect == nullptr)
    {
        return;
    }
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta(rootRect->Size());
}

void RegisterUIScreenBlur()
{
    // The first field is registered as "auto", a C++ keyword, which is why the member itself has
    // another name.
    engine::TypeRegistry::Register<UIScreenBlur>("UIScreenBlur")
        .Field("auto", &UIScreenBlur::autoGrab)
        .Field("scale", &UIScreenBlur::scale)
        .Field("blurIntensity", &UIScreenBlur::blurIntensity)
        .Field("froceFull", &UIScreenBlur::froceFull)
        .Field("img_color", &UIScreenBlur::img_color);
}

} // namespace Meravine::Components
