#pragma once

#include "engine/app/AppBackend.h"
#include "engine/app/AppOptions.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>

namespace engine
{

class ScriptedInput;

// The main loop. One frame: backend events and scripted input -> Input::BeginFrame ->
// Scene::Update(dt) (clock, updates, routines, late updates, frees) -> the render hook with the GL
// context current -> present. With --screenshot the render of the last frame is written out. Pause: the window minimised, hidden or unfocused sends
// OnAppPause(true) to every component, restored sends OnAppPause(false).
class Application
{
public:
    Application(const AppOptions& options, std::unique_ptr<AppBackend> backend);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application that runs now (null outside Run and tests that make one).
    static Application* Current();

    // Opens the backend and runs frames until Quit, the window closes or --frames is reached. The
    // result is the process exit status.
    int Run();
    // One frame (Run calls it); false once the loop should stop.
    bool RunFrame();
    void Quit() { quit_ = true; }

    // Called once the backend is open (the GL context exists), before the first frame: the place to
    // build the scene.
    void SetStartCallback(std::function<void()> start);
    // Called each frame after LateUpdate with the GL context current (only when HasGraphics).
    void SetRenderCallback(std::function<void()> render);
    // Writes the last frame to a PNG file; the renderer provides it. Returns success.
    void SetScreenshotCallback(std::function<bool(const std::string& path)> screenshot);

    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    bool HasGraphics() const;
    glm::ivec2 DrawableSize() const;
    std::uint64_t FramesRun() const { return framesRun_; }
    const AppOptions& Options() const { return options_; }
    AppBackend& Backend() { return *backend_; }

    // Game-facing settings (the start-up sequence asks for 60 fps and a screen that stays on).
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();
    static void SetKeepScreenAwake(bool keepAwake);

private:
    void WriteScreenshot();

    AppOptions options_;
    std::unique_ptr<AppBackend> backend_;
    std::unique_ptr<ScriptedInput> script_;
    std::function<void()> start_;
    std::function<void()> render_;
    std::function<bool(const std::string&)> screenshot_;
    bool quit_ = false;
    bool paused_ = false;
    bool screenshotTaken_ = false;
    std::uint64_t framesRun_ = 0;
};

} // namespace engine
