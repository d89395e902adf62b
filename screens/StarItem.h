#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"

#include <vector>

namespace engine
{
class Animator;
}

// A row of three stars (a level button, the win view). Stars appear one after another; each star's
// animator pops it in as it shows.
class StarItem : public engine::Component
{
public:
    std::vector<engine::ObjectRef> img_star;
    std::vector<engine::Handle<engine::Animator>> allAnmator;
    std::vector<engine::ObjectRef> effect;

    void OnDisable() override;

    // num stars lit, revealed from the first one over `time` seconds (0: at once).
    void SetValue(int num, float time);
    // Lights stars startNum .. endNum - 1 one after another; the ones before startNum stay as they are.
    void AddShowStar(int startNum, int endNum, float time);

private:
    engine::Routine ShowStar(int start, int num, float time);
    void EnableAnimators(bool enabled);
};

void RegisterStarItem();
