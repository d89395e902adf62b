#pragma once

#include "engine/scene/Component.h"

namespace engine
{

// Clips the drawing and the pointers of every element below it to its own rect (nested masks
// intersect). Its own graphic, if any, is not clipped by it.
class RectMask : public Component
{
};

} // namespace engine
