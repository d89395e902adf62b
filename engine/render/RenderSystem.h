#pragma once

#include "engine/render/Graphics.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace engine
{

class Application;
class Camera;
class RenderTexture;

// Where an overlay (the interface canvas, a debug view) draws: the frame being built.
struct OverlayContext
{
    RenderTexture* target = nullptr;
    glm::ivec2 size{0, 0};
};

// Draws the scene each frame: every enabled camera in order of depth into the frame texture
// (opaque draws by queue, near to far; transparent ones far to near; "_GrabTexture" made before the
// first glass draw that refracts; the camera's post effects; a capture if asked), the overlays at
// their depths among the cameras, then the frame onto the window. The last frame stays readable for
// screenshots.
class RenderSystem
{
public:
    // Registers Renderer, MeshRenderer, Camera, ParticleSystem and TrailRenderer with the TypeRegistry.
    static void RegisterTypes();
    // Sets the application's render hook (RenderFrame at the drawable size) and screenshot hook.
    static void Install(Application& application);

    // Needs a current GL context (it is told of it on the first call).
    static void RenderFrame(glm::ivec2 drawableSize, bool present = true);
    // One camera into `frame` (or its own target texture).
    static void RenderCamera(Camera& camera, RenderTexture* frame);

    // An overlay draws after the cameras of lower or equal depth (the interface canvas uses a high
    // depth; a guide camera above it a higher one). Returns an id for RemoveOverlay. `covers`, asked
    // once a frame before any camera draws, tells whether the overlay will paint the whole frame
    // opaquely: then the cameras and overlays below it are not drawn (a camera with a capture asked
    // or a target texture of its own still is).
    static int AddOverlay(float depth, std::function<void(const OverlayContext&)> draw,
                          std::function<bool(const OverlayContext&)> covers = {});
    static void RemoveOverlay(int id);

    // The last frame drawn (null before the first).
    static RenderTexture* LastFrame();
    // Writes the last frame as a PNG. False (logged) when there is none or the file fails.
    static bool SaveScreenshotPng(const std::string& path);
    static FrameStats LastStats();
    // Counts frames drawn, so an overlay can tell its per-frame preparation is current.
    static std::uint64_t FrameSerial();
    // Frees the frame texture and pooled textures; call before the GL context is destroyed.
    static void Shutdown();
};

} // namespace engine
