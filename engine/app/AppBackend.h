#pragma once

#include <glm/vec2.hpp>

#include <string>

namespace engine
{

class Application;

// What the application loop needs of a platform: events, frame time and a place to draw.
class AppBackend
{
public:
    virtual ~AppBackend() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Turns platform events into Input events and Application notifications (quit, pause).
    virtual void PollEvents(Application& application) = 0;
    // Seconds for the frame that starts now (measured, clamped; fixed when headless).
    virtual float NextDelta() = 0;
    // Clears the window for the frame (before the render hook).
    virtual void BeginDraw() = 0;
    // Shows the frame and waits out the rest of the frame time.
    virtual void EndDraw(int targetFrameRate) = 0;
    virtual bool HasGraphics() const = 0;
    // Drawable size in pixels (0 x 0 headless).
    virtual glm::ivec2 DrawableSize() const = 0;
    virtual void SetKeepAwake(bool keepAwake) = 0;
};

} // namespace engine
