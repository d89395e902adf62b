/*
 * Creates an OpenGL 3.3 core context with nothing on screen, first through SDL with a hidden
 * window, then through EGL with no surface. The constructor undoes a failed attempt before going
 * on, and on success reports the context to Graphics; the destructor reports its loss before
 * tearing down. reason_ gathers the error texts, and still holds SDL's when EGL succeeds. If both
 * fail the object exists but Valid is false.
 */
#include "engine/render/OffscreenContext.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace engine
{

struct OffscreenContext::Impl
{
    SDL_Window* window = nullptr;
    SDL_GLContext sdlContext = nullptr;
    bool sdlStarted = false;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext eglContext = EGL_NO_CONTEXT;

    bool TrySdl(std::string& reason)
    {
        // A driver chosen in the environment wins. The hint must be set before the init that reads
        // it.
        if (std::getenv("SDL_VIDEODRIVER") == nullptr)
        {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            reason = Format("SDL video: {0}", SDL_GetError());
            return false;
        }
        // Set only after the init succeeded, so DestroySdl quits the subsystem exactly as often as
        // it was started.
        sdlStarted = true;
        // SDL reads these attributes while creating the window and the context, so they come
        // first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr)
        {
            reason = Format("SDL window: {0}", SDL_GetError());
            return false;
        }
        sdlContext = SDL_GL_CreateContext(window);
        if (sdlContext == nullptr)
        {
            reason = Format("SDL GL context: {0}", SDL_GetError());
            return false;
        }
        return true;
    }

    bool TryEgl(std::string& reason)
    {
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        {
            reason += "; EGL: no surfaceless platform";
            return false;
        }
        display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) == EGL_FALSE)
        {
            reason += "; EGL: the surfaceless display does not start";
            // DestroyEgl takes a set display to be initialised, so a failed one must not stay
            // here.
            display = EGL_NO_DISPLAY;
            return false;
        }
        // EGL creates OpenGL ES contexts by default, so this has to come before eglCreateContext.
        eglBindAPI(EGL_OPENGL_API);
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        eglChooseConfig(display, configAttributes, &config, 1, &count);
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                            EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                            EGL_NONE};
        // Without a matching config a null one is passed, which leaves it to the driver to accept
        // or refuse.
        eglContext = eglCreateContext(display, count > 0 ? config : nullptr, EGL_NO_CONTEXT, contextAttributes);
        if (eglContext == EGL_NO_CONTEXT)
        {
            reason += "; EGL: no GL 3.3 core context";
            return false;
        }
        // With no surface there is no default framebuffer, so drawing needs a framebuffer object.
        if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext) == EGL_FALSE)
        {
            reason += "; EGL: the context cannot be made current";
            return false;
        }
        return true;
    }

    // Works after a partial start, since each step is checked, and may run twice because the
    // handles are reset. The context goes before its window, the window before the subsystem.
    void DestroySdl()
    {
        if (sdlContext != nullptr)
        {
            SDL_GL_DeleteContext(sdlContext);
            sdlContext = nullptr;
        }
        if (window != nullptr)
        {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        if (sdlStarted)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            sdlStarted = false;
        }
    }

    void DestroyEgl()
    {
        if (display != EGL_NO_DISPLAY)
        {
            // A context that is still current is not freed until released, so let go of it first.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (eglContext != EGL_NO_CONTEXT)
            {
                eglDestroyContext(display, eglContext);
            }
            eglTerminate(display);
        }
        display = EGL_NO_DISPLAY;
        eglContext = EGL_NO_CONTEXT;
    }
};

OffscreenContext::OffscreenContext() : impl_(std::make_unique<Impl>())
{
    if (impl_->TrySdl(reason_))
    {
        kind_ = "sdl";
    }
    else
    {
        impl_->DestroySdl();
        if (impl_->TryEgl(reason_))
        {
            kind_ = "egl";
        }
        else
        {
            // eglContext may be set even though making it current failed; clearing it keeps Valid
            // false.
            impl_->DestroyEgl();
            Log::Warning(Format("No offscreen GL context: {0}", reason_));
            return;
        }
    }
    // The context is current on both paths by now. The 16 by 16 below is the size of the hidden
    // window, used for EGL as well.
    Graphics::ContextCreated(false);
    Graphics::SetScreenSize({16, 16});
}

OffscreenContext::~OffscreenContext()
{
    if (Valid())
    {
        Graphics::ContextLost();
    }
    impl_->DestroySdl();
    impl_->DestroyEgl();
}

bool OffscreenContext::Valid() const
{
    return impl_->sdlContext != nullptr || impl_->eglContext != EGL_NO_CONTEXT;
}

std::string OffscreenContext::Description() const
{
    if (!Valid())
    {
        return "none";
    }
    // glGetString needs the context current on this thread and may return null, hence the question
    // marks.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return Format("{0} via {1}: {2}", renderer != nullptr ? renderer : "?", kind_, version != nullptr ? version : "?");
}

void OffscreenContext::MakeCurrent()
{
    if (impl_->sdlContext != nullptr)
    {
        SDL_GL_MakeCurrent(impl_->window, impl_->sdlContext);
    }
    else if (impl_->eglContext != EGL_NO_CONTEXT)
    {
        eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->eglContext);
    }
}

} // namespace engine
