#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

// A page marker of the skin carousel: locked or unlocked, and whether it is the current page.
class PointItem : public engine::Component
{
public:
    engine::ObjectRef obj_lock;
    engine::ObjectRef obj_choose;
    engine::ObjectRef obj_unlock;
    bool IsUnlock = false;

    void SetIsUnlock(bool unlock);
    void SetIsChoose(bool choose);
};

void RegisterPointItem();
