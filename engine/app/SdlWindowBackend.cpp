/*
 * Runs the application in an SDL window with an OpenGL context and turns SDL events into engine
 * input. Open must succeed before frames are drawn; a frame then polls events, takes its time
 * step, and draws between BeginDraw and EndDraw, which presents the image and limits the rate.
 * Mouse and finger positions are converted from window to reference coordinates before they are
 * injected, so Input has to know the current window size. Handles, held fingers and timing marks
 * share one Impl, and Close undoes whatever part of Open was done.
 */
#include "engine/app/SdlWindowBackend.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <map>

namespace engine
{

// Keeps SDL and GL types out of the header. The window and context are raw handles owned here;
// Close has to free them.
struct SdlWindowBackend::Impl
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    // No display to keep up with: frames step by fixed time, so a scripted run shows the same frame
    // however slowly the software renderer draws it.
    bool offscreen = false;
    // Performance counter at the last NextDelta, from which the next time step is measured.
    Uint64 lastCounter = 0;
    // Counter at the end of the last EndDraw. It is separate from lastCounter because the limiter
    // measures from just after the previous present.
    Uint64 frameStart = 0;
    // Motion is passed on only while the left button is held, so hovering gives no Move events.
    bool mouseDown = false;
    std::map<SDL_FingerID, int> fingers; // SDL finger -> our touch id (from 1)

    // Finds a finger's touch id or, with create, gives it the smallest free one. Ids start at 1
    // because the mouse uses 0. With ids 1 and 2 held, lifting the first frees 1, and the next
    // finger down gets 1 again. Without create an unknown finger gives -1, which PollEvents drops.
    int FingerId(SDL_FingerID finger, bool create)
    {
        auto found = fingers.find(finger);
        if (found != fingers.end())
        {
            return found->second;
        }
        if (!create)
        {
            return -1;
        }
        int id = 1;
        while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& entry) { return entry.second == id; }))
        {
            ++id;
        }
        fingers[finger] = id;
        return id;
    }

    void UpdateWindowSize()
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        Input::SetWindowSize(width, height);
    }

    // SDL gives finger positions as fractions of the window, so they are scaled to window units
    // first: x = 0.5 in a window 432 wide becomes 216.
    glm::vec2 FingerPosition(float x, float y) const
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        return Input::WindowToReference(glm::vec2(x * static_cast<float>(width), y * static_cast<float>(height)));
    }
};

SdlWindowBackend::SdlWindowBackend() : impl_(std::make_unique<Impl>()) {}

SdlWindowBackend::~SdlWindowBackend()
{
    Close();
}

bool SdlWindowBackend::Open()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        Log::Error(std::string("the video system could not start: ") + SDL_GetError());
        return false;
    }
    // Set before anything else can fail, so that Close shuts the subsystems down on the later
    // error paths.
    impl_->videoStarted = true;
    // SDL applies these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Every frame is drawn into the renderer's own target (which has the depth buffer) and copied
    // to the window at the end, so the window's buffers need no depth or stencil of their own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // Portrait 576 x 1024 scaled to fit the desktop: 432 x 768 unless the screen is smaller. The
    // offscreen driver has no desktop to fit: it gets the reference size, so screenshots show the
    // layout pixel for pixel.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver != nullptr && std::string(driver) == "offscreen";
    impl_->offscreen = offscreen;
    int height = offscreen ? 1024 : 768;
    SDL_Rect usable;
    if (!offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
    {
        // With 800 usable rows the height is min(768, 720) = 720, and the width below becomes 720
        // * 576 / 1024 = 405.
        height = std::min(height, usable.h * 9 / 10);
    }
    height = std::max(height, 256);
    const int width = height * 576 / 1024;
    impl_->window = SDL_CreateWindow("Ringshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl_->window == nullptr)
    {
        Log::Error(std::string("the window could not be made: ") + SDL_GetError());
        Close();
        return false;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (impl_->context == nullptr)
    {
        Log::Error(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // Vsync where the driver offers it; the frame limiter covers the rest.
    SDL_GL_SetSwapInterval(1);
    impl_->UpdateWindowSize();
    // Both marks start at the present moment; left at zero, the first differences would span the
    // counter's whole past.
    impl_->lastCounter = SDL_GetPerformanceCounter();
    impl_->frameStart = impl_->lastCounter;
    // Without this SDL may send no SDL_TEXTINPUT events, and typed characters would not reach
    // Input.
    SDL_StartTextInput();
    Log::Info(std::string("window open, OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " (" + SDL_GetCurrentVideoDriver() + ")");
    return true;
}

// Frees in reverse order of creation, since the context belongs to the window and both need the
// video subsystem. Each handle is cleared after use, so a second call, such as the destructor's
// after a failed Open, does nothing.
void SdlWindowBackend::Close()
{
    if (impl_->context != nullptr)
    {
        SDL_GL_DeleteContext(impl_->context);
        impl_->context = nullptr;
    }
    if (impl_->window != nullptr)
    {
        SDL_DestroyWindow(impl_->window);
        impl_->window = nullptr;
    }
    if (impl_->videoStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        impl_->videoStarted = false;
    }
}

// Empties the whole SDL queue in one call. Quitting only sets a flag in the application, so the
// events behind it are still handled.
void SdlWindowBackend::PollEvents(Application& application)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        InputEvent input;
        switch (event.type)
        {
        case SDL_QUIT:
            application.Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Held presses are forgotten on pause. Motion from the old mouse press is then
                // ignored, and an old finger has no id, so its motion and lift are dropped until
                // it goes down anew.
                impl_->mouseDown = false;
                impl_->fingers.clear();
                application.SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                application.SetPaused(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                impl_->UpdateWindowSize();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; their mouse copies are dropped.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            {
                break;
            }
            input.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::Down : InputEvent::Type::Up;
            input.id = 0;
            input.position = Input::WindowToReference(
                glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            impl_->mouseDown = event.type == SDL_MOUSEBUTTONDOWN;
            Input::Inject(input);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown)
            {
                break;
            }
            input.type = InputEvent::Type::Move;
            input.id = 0;
            input.position = Input::WindowToReference(
                glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            Input::Inject(input);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            // Only a finger going down may get a new id; motion or a lift from an unknown finger
            // must not start a touch.
            const int id = impl_->FingerId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0)
            {
                break;
            }
            input.type = event.type == SDL_FINGERDOWN   ? InputEvent::Type::Down
                         : event.type == SDL_FINGERUP ? InputEvent::Type::Up
                                                      : InputEvent::Type::Move;
            input.id = id;
            input.position = impl_->FingerPosition(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERUP)
            {
                // The id was copied into the event above, so the Up still carries it while the id
                // becomes free for the next finger.
                impl_->fingers.erase(event.tfinger.fingerId);
            }
            Input::Inject(input);
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so a held key gives one Key event. Characters come
            // separately as Text events, so one key press can produce both kinds.
            if (event.key.repeat != 0)
            {
                break;
            }
            input.type = InputEvent::Type::Key;
            switch (event.key.keysym.sym)
            {
            case SDLK_ESCAPE:
            case SDLK_AC_BACK: input.key = "escape"; break;
            case SDLK_BACKSPACE: input.key = "backspace"; break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: input.key = "enter"; break;
            default: input.key = SDL_GetKeyName(event.key.keysym.sym); break;
            }
            Input::Inject(input);
            break;
        case SDL_TEXTINPUT:
            input.type = InputEvent::Type::Text;
            input.text = event.text.text;
            Input::Inject(input);
            break;
        default:
            break;
        }
    }
}

// Gives the seconds since the previous call, cut to the clock's maximum so that a long stall does
// not become one huge step. The mark moves before the early return, so time skipped by a fixed
// step is not counted again later. The first frame uses the fixed step because its measured time
// would include the work done since Open.
float SdlWindowBackend::NextDelta()
{
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - impl_->lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    impl_->lastCounter = now;
    if (impl_->offscreen || Clock::FrameCount() == 0 || seconds <= 0.0)
    {
        return Clock::FixedDelta();
    }
    return static_cast<float>(std::min(seconds, static_cast<double>(Clock::MaxDelta())));
}

void SdlWindowBackend::BeginDraw()
{
    // The viewport needs pixels, which can outnumber window units on a high-DPI display; the size
    // given to Input stays in window units.
    const glm::ivec2 size = DrawableSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void SdlWindowBackend::EndDraw(int targetFrameRate)
{
    SDL_GL_SwapWindow(impl_->window);
    if (targetFrameRate > 0 && !impl_->offscreen)
    {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const Uint64 frameTicks = static_cast<Uint64>(frequency / targetFrameRate);
        const Uint64 elapsed = SDL_GetPerformanceCounter() - impl_->frameStart;
        if (elapsed < frameTicks)
        {
            const double wait = static_cast<double>(frameTicks - elapsed) / frequency;
            SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    // Taken after the wait, so the sleep does not count against the next frame's time.
    impl_->frameStart = SDL_GetPerformanceCounter();
}

bool SdlWindowBackend::HasGraphics() const
{
    return impl_->context != nullptr;
}

glm::ivec2 SdlWindowBackend::DrawableSize() const
{
    if (impl_->window == nullptr)
    {
        return {0, 0};
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(impl_->window, &width, &height);
    return {width, height};
}

void SdlWindowBackend::SetKeepAwake(bool keepAwake)
{
    if (keepAwake)
    {
        SDL_DisableScreenSaver();
    }
    else
    {
        SDL_EnableScreenSaver();
    }
}

} // namespace engine
