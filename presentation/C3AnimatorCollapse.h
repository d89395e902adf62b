#pragma once

#include "engine/scene/Component.h"

// Receiver of the collapse clip's end event; the collapse needs nothing done at its end.
class C3AnimatorCollapse : public engine::Component
{
public:
    void CollapseEnd() {}
};

void RegisterC3AnimatorCollapse();
