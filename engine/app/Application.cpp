/*
 * Runs the program's main loop over a platform backend: open, start callback, frames until a quit
 * or the frame limit, then scene clean-up and close. Each frame goes from platform events through
 * scripted input and the scene update to audio, and then to drawing if there are graphics. The
 * frame rate and keep-awake settings live outside the object, so they can be set before an
 * application runs.
 */
#include "engine/app/Application.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace engine
{

namespace
{
Application* g_current = nullptr;
int g_targetFrameRate = 60;
bool g_keepAwake = false;
} // namespace

Application::Application(const AppOptions& options, std::unique_ptr<AppBackend> backend)
    : options_(options), backend_(std::move(backend))
{
    // A script that fails to load is dropped, and the application runs on without it.
    if (!options_.inputFile.empty())
    {
        script_ = std::make_unique<ScriptedInput>();
        if (!script_->Load(options_.inputFile))
        {
            script_.reset();
        }
    }
}

Application::~Application()
{
    // Another application may be the current one by now, so the pointer is cleared only if it is
    // this one.
    if (g_current == this)
    {
        g_current = nullptr;
    }
}

Application* Application::Current()
{
    return g_current;
}

void Application::SetStartCallback(std::function<void()> start)
{
    start_ = std::move(start);
}

void Application::SetRenderCallback(std::function<void()> render)
{
    render_ = std::move(render);
}

void Application::SetScreenshotCallback(std::function<bool(const std::string&)> screenshot)
{
    screenshot_ = std::move(screenshot);
}

bool Application::HasGraphics() const
{
    return backend_->HasGraphics();
}

glm::ivec2 Application::DrawableSize() const
{
    return backend_->DrawableSize();
}

void Application::SetTargetFrameRate(int framesPerSecond)
{
    g_targetFrameRate = framesPerSecond;
}

int Application::TargetFrameRate()
{
    return g_targetFrameRate;
}

// Remembered even when nothing is running; Run hands the stored value to the backend after opening
// it.
void Application::SetKeepScreenAwake(bool keepAwake)
{
    g_keepAwake = keepAwake;
    if (g_current != nullptr)
    {
        g_current->backend_->SetKeepAwake(keepAwake);
    }
}

void Application::SetPaused(bool paused)
{
    // Repeated notifications of the same state stop here, so the scene hears of each change once.
    if (paused_ == paused)
    {
        return;
    }
    paused_ = paused;
    Log::Info(paused ? "application paused" : "application resumed");
    if (paused)
    {
        // A finger lifted while the window was away must not stay down.
        Input::Reset();
    }
    Scene::Current().BroadcastAppPause(paused);
}

// Returns 0 after a normal run and 1 when the backend cannot open, in which case the start
// callback is not called.
int Application::Run()
{
    g_current = this;
    if (!backend_->Open())
    {
        Log::Error("the application could not open its window");
        g_current = nullptr;
        return 1;
    }
    backend_->SetKeepAwake(g_keepAwake);
    if (!options_.screenshot.empty() && !backend_->HasGraphics())
    {
        Log::Warning("--screenshot needs a window; without a display run with SDL_VIDEODRIVER=offscreen");
    }
    if (start_)
    {
        start_();
    }
    while (RunFrame())
    {
    }
    // screenshotTaken_ keeps this from overwriting a capture made on the last counted frame.
    if (!options_.screenshot.empty() && !screenshotTaken_ && backend_->HasGraphics())
    {
        // The window was closed before --frames ran out (or none was given): draw once more to capture.
        backend_->BeginDraw();
        if (render_)
        {
            render_();
        }
        WriteScreenshot();
    }
    // The scene is cleared while the backend is still open and Current still set, so objects can
    // use both as they are torn down.
    Scene::Current().Clear();
    backend_->Close();
    g_current = nullptr;
    return 0;
}

bool Application::RunFrame()
{
    backend_->PollEvents(*this);
    if (quit_)
    {
        return false;
    }
    if (script_)
    {
        // Injected ahead of Input::BeginFrame and the scene update. The count is read before that
        // update, hence the 1 added: after 40 frames the script is asked for frame 41.
        script_->InjectFrame(Clock::FrameCount() + 1);
    }
    Input::BeginFrame();
    Scene::Current().Update(backend_->NextDelta());
    AudioDevice::Update();
    ++framesRun_;
    // With a limit of 3, the third frame makes framesRun_ 3 and is still updated and drawn before
    // the loop ends. A limit of 0 never makes a frame the last.
    const bool last = options_.frames > 0 && framesRun_ >= options_.frames;
    if (backend_->HasGraphics())
    {
        backend_->BeginDraw();
        if (render_)
        {
            render_();
        }
        // Captured after rendering but before EndDraw shows the frame.
        if (last && !options_.screenshot.empty())
        {
            WriteScreenshot();
        }
        backend_->EndDraw(g_targetFrameRate);
    }
    // A quit requested during the update lets this frame finish drawing first.
    return !last && !quit_;
}

void Application::WriteScreenshot()
{
    // Set before the attempt, so a failed capture is not tried again when Run ends.
    screenshotTaken_ = true;
    if (!screenshot_)
    {
        Log::Warning("screenshots need the renderer; " + options_.screenshot + " is not written");
        return;
    }
    if (screenshot_(options_.screenshot))
    {
        Log::Info("screenshot written to " + options_.screenshot);
    }
    else
    {
        Log::Error("the screenshot " + options_.screenshot + " could not be written");
    }
}

} // namespace engine
