/*
 * Drives the drawing of a frame from the active scene. RenderFrame prepares an off-screen frame
 * texture, walks cameras and overlays together in order of depth, and copies the result to the
 * window. For each camera drawn, RenderCamera collects draw items from the visible renderers,
 * sorts them and issues them, followed by the camera's effects and capture. The frame texture,
 * overlay list, draw list and counters sit in one shared state object, so the calls are not meant
 * to be nested or made from several threads.
 */
#include "engine/render/RenderSystem.h"

#include "engine/app/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace engine
{
namespace
{
struct Overlay
{
    float depth;
    std::function<void(const OverlayContext&)> draw;
    std::function<bool(const OverlayContext&)> covers;
};

// State shared by the static methods. Overlays are keyed by id, so walking the map gives the order
// they were added in. The draw list is kept between cameras to reuse its memory, and its contents
// mean nothing outside RenderCamera.
struct SystemState
{
    std::unique_ptr<RenderTexture> frame;
    std::map<int, Overlay> overlays;
    int nextOverlay = 1;
    std::uint64_t frameSerial = 0;
    FrameStats lastStats;
    std::vector<DrawItem> items;
};

// The state is created on first use and not deleted, so no destructor touches GL objects at
// program exit; Shutdown frees the textures instead.
SystemState& Sys()
{
    static SystemState* state = new SystemState;
    return *state;
}

// Gathers the enabled components under the active roots afresh on each call. The pointers are
// borrowed from the scene, so use them at once and do not store them.
template <typename T> std::vector<T*> ActiveComponents()
{
    std::vector<T*> result;
    Scene& scene = Scene::Current();
    for (int i = 0; i < scene.RootCount(); ++i)
    {
        SceneObject* root = scene.GetRoot(i);
        if (root == nullptr || !root->ActiveInHierarchy())
        {
            continue;
        }
        for (T* component : root->GetComponentsInChildren<T>())
        {
            if (component->IsActiveAndEnabled())
            {
                result.push_back(component);
            }
        }
    }
    return result;
}

// The rect is in shares of the target, where 0..1 on both axes is the whole of it.
bool CoversTarget(const Rect& r)
{
    return r.x <= 0.0f && r.y <= 0.0f && r.XMax() >= 1.0f && r.YMax() >= 1.0f;
}

// Compares queue, then sortingOrder, then distance, so an explicit sortingOrder beats depth within
// a queue. The sort is stable: items equal in all three keep the order they were submitted in,
// which stops them swapping from frame to frame.
void SortDraws(std::vector<DrawItem>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue)
        {
            return a.queue < b.queue;
        }
        if (a.sortingOrder != b.sortingOrder)
        {
            return a.sortingOrder < b.sortingOrder;
        }
        // Opaque near to far (cheap early depth rejection); transparent far to near (correct blending).
        return a.queue >= RenderQueue::Transparent ? a.distance > b.distance : a.distance < b.distance;
    });
}
} // namespace

void RenderSystem::RegisterTypes()
{
    Renderer::RegisterType();
    MeshRenderer::RegisterType();
    Camera::RegisterType();
    ParticleSystem::RegisterType();
    TrailRenderer::RegisterType();
}

// The render callback holds a reference to the application and asks it for the size on each frame,
// so a resized window is picked up without installing again.
void RenderSystem::Install(Application& application)
{
    application.SetRenderCallback([&application] { RenderFrame(application.DrawableSize()); });
    application.SetScreenshotCallback([](const std::string& path) { return SaveScreenshotPng(path); });
}

void RenderSystem::RenderCamera(Camera& camera, RenderTexture* frame)
{
    RenderTexture* target = camera.targetTexture != nullptr ? camera.targetTexture : frame;
    if (target == nullptr)
    {
        return;
    }
    const CameraView view = camera.View();
    const glm::ivec2 size = target->Size();
    // Bloom is applied to the whole target, so a camera that fills just a part of it goes without;
    // otherwise it would alter its neighbours' pictures.
    const bool post = camera.postEffects.enabled && camera.postEffects.bloom.enabled && CoversTarget(camera.viewportRect);

    const Rect& share = camera.viewportRect;
    // Turns shares into pixels: {0.5, 0, 0.5, 1} on a 1920 x 1080 target becomes {960, 0, 960,
    // 1080}.
    const Rect viewport{share.x * static_cast<float>(size.x), share.y * static_cast<float>(size.y),
                        share.width * static_cast<float>(size.x), share.height * static_cast<float>(size.y)};
    Graphics::SetRenderTarget(target);
    Graphics::SetViewport(viewport);
    Graphics::SetCamera(view.view, view.projection, view.position);

    switch (camera.clearMode)
    {
    case ClearMode::SolidColour:
        Graphics::Clear(true, true, camera.backgroundColour);
        break;
    case ClearMode::Skybox:
        if (camera.skybox)
        {
            // Clearing the colour would be wasted, since the skybox is drawn over the full screen.
            // Without a skybox material the background colour stands in.
            Graphics::Clear(false, true);
            Graphics::DrawFullScreen(*camera.skybox, 0);
        }
        else
        {
            Graphics::Clear(true, true, camera.backgroundColour);
        }
        break;
    case ClearMode::DepthOnly:
        Graphics::Clear(false, true);
        break;
    case ClearMode::Nothing:
        break;
    }

    std::vector<DrawItem>& items = Sys().items;
    items.clear();
    for (Renderer* renderer : ActiveComponents<Renderer>())
    {
        if (camera.SeesLayer(renderer->GetObject()->Layer()))
        {
            renderer->Submit(view, items);
        }
    }
    SortDraws(items);

    RenderTexture* grab = nullptr;
    for (const DrawItem& item : items)
    {
        // Taken at most once per camera, just before the first transparent draw that needs it.
        // Later refracting draws reuse the same copy and so do not show glass drawn after it was
        // made.
        if (grab == nullptr && item.queue >= RenderQueue::Transparent && item.material->GetShader()->UsesGrabTexture())
        {
            // What was drawn so far, for glass to refract. Half size: a quarter of the copying, and what
            // is seen through glass may be a little soft.
            grab = RenderTexture::GetTemporary(std::max(size.x / 2, 1), std::max(size.y / 2, 1), false);
            Graphics::Blit(target, grab);
            Graphics::SetGlobalTexture("_GrabTexture", grab);
            // The copy went to another texture, so the camera's target and viewport are set again
            // before drawing goes on.
            Graphics::SetRenderTarget(target);
            Graphics::SetViewport(viewport);
        }
        Graphics::DrawMesh(*item.mesh, item.model, *item.material, item.submesh);
    }
    if (grab != nullptr)
    {
        // Unset before the release, because the pool may hand this texture to another user who
        // overwrites it.
        Graphics::SetGlobalTexture("_GrabTexture", nullptr);
        RenderTexture::ReleaseTemporary(grab);
    }

    if (post)
    {
        Bloom::ApplyInPlace(*target, camera.postEffects.bloom);
    }
    // Comes last, so the capture includes the bloom.
    if (RenderTexture* capture = camera.TakeCapture())
    {
        Graphics::Blit(target, capture);
    }
}

void RenderSystem::RenderFrame(glm::ivec2 drawableSize, bool present)
{
    if (!Graphics::HasContext())
    {
        Graphics::ContextCreated(false);
    }
    SystemState& state = Sys();
    // Raised before anything is drawn, so overlays called during this frame already see its
    // number.
    ++state.frameSerial;
    // A minimised window can report a size of zero, which no texture can have.
    const glm::ivec2 size = glm::max(drawableSize, glm::ivec2(1));
    Graphics::SetScreenSize(size);
    Graphics::ResetStats();
    if (!state.frame)
    {
        state.frame = std::make_unique<RenderTexture>(size.x, size.y, true);
        state.frame->SetName("frame");
    }
    state.frame->Resize(size.x, size.y);
    Graphics::SetRenderTarget(state.frame.get());
    Graphics::Clear(true, true, Colours::Black);

    std::vector<Camera*> cameras = ActiveComponents<Camera>();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::vector<const Overlay*> overlays;
    for (const auto& [id, overlay] : state.overlays)
    {
        // Map entries do not move when others are added, so these pointers outlast an AddOverlay
        // made from a callback, but not the removal of the overlay they point to.
        overlays.push_back(&overlay);
    }
    std::stable_sort(overlays.begin(), overlays.end(), [](const Overlay* a, const Overlay* b) { return a->depth < b->depth; });

    const OverlayContext context{state.frame.get(), size};
    // Nothing drawn below an overlay that paints the whole frame would show: a full-screen panel
    // leaves the 3D view (and its bloom) undrawn.
    std::size_t nextOverlay = 0;
    // Minus infinity hides no camera when no overlay covers the frame.
    float hiddenUpTo = -std::numeric_limits<float>::infinity();
    // The last match wins, which is the topmost one. With overlays at depths 10 and 100 and the
    // second covering, drawing starts at index 1 and cameras up to depth 100 are skipped.
    for (std::size_t i = 0; i < overlays.size(); ++i)
    {
        if (overlays[i]->covers && overlays[i]->covers(context))
        {
            nextOverlay = i;
            hiddenUpTo = overlays[i]->depth;
        }
    }
    for (Camera* camera : cameras)
    {
        // Strictly less, so at equal depth the camera is drawn first and the overlay on top. The
        // skip test below matches this by using <=.
        while (nextOverlay < overlays.size() && overlays[nextOverlay]->depth < camera->depth)
        {
            overlays[nextOverlay++]->draw(context);
        }
        if (camera->depth <= hiddenUpTo && camera->targetTexture == nullptr && !camera->CaptureAsked())
        {
            continue;
        }
        RenderCamera(*camera, state.frame.get());
    }
    while (nextOverlay < overlays.size())
    {
        overlays[nextOverlay++]->draw(context);
    }

    if (present)
    {
        Graphics::Blit(state.frame.get(), nullptr);
    }
    // Ages the texture pool by one frame, so it belongs here once per frame.
    RenderTexture::CollectUnused();
    state.lastStats = Graphics::Stats();
}

int RenderSystem::AddOverlay(float depth, std::function<void(const OverlayContext&)> draw,
                             std::function<bool(const OverlayContext&)> covers)
{
    SystemState& state = Sys();
    // Ids start at 1 and are not reused, so 0 can stand for no overlay and an old id cannot remove
    // a newer one.
    const int id = state.nextOverlay++;
    state.overlays[id] = {depth, std::move(draw), std::move(covers)};
    return id;
}

std::uint64_t RenderSystem::FrameSerial()
{
    return Sys().frameSerial;
}

void RenderSystem::RemoveOverlay(int id)
{
    Sys().overlays.erase(id);
}

RenderTexture* RenderSystem::LastFrame()
{
    return Sys().frame.get();
}

bool RenderSystem::SaveScreenshotPng(const std::string& path)
{
    RenderTexture* frame = LastFrame();
    if (frame == nullptr || !Graphics::HasContext())
    {
        Log::Error(Format("Screenshot not written: {0} (no frame was drawn)", path));
        return false;
    }
    return frame->SavePng(path);
}

FrameStats RenderSystem::LastStats()
{
    return Sys().lastStats;
}

void RenderSystem::Shutdown()
{
    Sys().frame.reset();
    // With a limit of -1 each pooled texture not in use is freed at once; those still handed out
    // stay.
    RenderTexture::CollectUnused(-1);
}

} // namespace engine
