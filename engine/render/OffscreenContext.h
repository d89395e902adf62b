#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace engine
{

// A GL 3.3 core context with no window on screen, for render tests, benchmarks and tools. It tries
// a hidden SDL window first (with SDL_VIDEODRIVER unset it asks for the "offscreen" driver, which
// needs no display), then a surfaceless EGL display. Draw into render textures: the default
// framebuffer of either may be tiny or absent.
class OffscreenContext
{
public:
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // False when no context could be made; Reason() says why.
    bool Valid() const;
    const std::string& Reason() const { return reason_; }
    // "sdl" or "egl".
    const std::string& Kind() const { return kind_; }
    // GL_RENDERER and GL_VERSION, for logs.
    std::string Description() const;
    void MakeCurrent();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string reason_;
    std::string kind_;
};

} // namespace engine
