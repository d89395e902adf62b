#pragma once

#include "engine/app/AppBackend.h"

#include <memory>

namespace engine
{

// An SDL2 window with a GL 3.3 core context, portrait 576 x 1024 scaled to fit the desktop,
// resizable. With SDL_VIDEODRIVER=offscreen it renders without a display (EGL, software GL).
class SdlWindowBackend : public AppBackend
{
public:
    SdlWindowBackend();
    ~SdlWindowBackend() override;

    bool Open() override;
    void Close() override;
    void PollEvents(Application& application) override;
    float NextDelta() override;
    void BeginDraw() override;
    void EndDraw(int targetFrameRate) override;
    bool HasGraphics() const override;
    glm::ivec2 DrawableSize() const override;
    void SetKeepAwake(bool keepAwake) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
