#pragma once

#include "engine/core/Handle.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

#include <vector>

class GameTrailItem;

// Light trails crossing the background: one idle trail every `waittime` seconds, or all of them
// at once, faster and brighter, for a break.
class GameTrailBG : public engine::Component
{
public:
    std::vector<engine::Handle<GameTrailItem>> alltrail;
    float waittime = 5.0f;
    float break_speed = 3.0f;
    engine::Colour color_break{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Colour color_nomal{0.12156863f, 0.5568628f, 0.75686276f, 1.0f};

    void Open();
    void OpenAllTrail();
    // Shows one random idle trail; false when every trail is busy.
    bool OpenOneTrail();

private:
    engine::Routine TrailRoutine();
};

void RegisterGameTrailBG();
