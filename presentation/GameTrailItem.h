#pragma once

#include "engine/core/Handle.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

namespace engine
{
class TrailRenderer;
}

// One light trail of the background; its animation flies it across and calls CloseSelf at the end.
class GameTrailItem : public engine::Component
{
public:
    // A trail may open again only this long after it closed.
    static constexpr double kReopenDelay = 1.0;

    engine::Handle<engine::TrailRenderer> trailrender;
    double closetime = -1.0e9; // game time of its last closing; never closed yet

    // Trail colour at both ends, trail time 1 / speed, and the animation played at `speed`.
    void UpdateTrail(const engine::Colour& color, float speed);
    bool CanOpen() const;
    void CloseSelf();
    void OnDisable() override;

private:
    void Close();
};

void RegisterGameTrailItem();
