#pragma once

#include "engine/scene/Component.h"

// Marks the models of the skin carousel.
class C3ChooseModelItem : public engine::Component
{
};

void RegisterC3ChooseModelItem();
