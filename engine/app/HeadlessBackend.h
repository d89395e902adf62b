#pragma once

#include "engine/app/AppBackend.h"

namespace engine
{

// No window, no GPU: fixed 1/60 s steps, as fast as the machine goes.
class HeadlessBackend : public AppBackend
{
public:
    bool Open() override { return true; }
    void Close() override {}
    void PollEvents(Application&) override {}
    float NextDelta() override;
    void BeginDraw() override {}
    void EndDraw(int) override {}
    bool HasGraphics() const override { return false; }
    glm::ivec2 DrawableSize() const override { return {0, 0}; }
    void SetKeepAwake(bool) override {}
};

} // namespace engine
