/*
 * Declares a component with one click method and its registration function.
 */
#pragma once

#include "engine/scene/Component.h"

class C3GameNextPlay : public engine::Component
{
public:
    void OnClickedPlay();
};

void RegisterC3GameNextPlay();
