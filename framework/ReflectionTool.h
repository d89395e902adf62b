#pragma once

#include "engine/scene/Component.h"

// A marker component with no behaviour; templates may carry it.
class ReflectionTool : public engine::Component
{
};

void RegisterReflectionTool();
