#pragma once

namespace engine
{
class Transform;
} // namespace engine

// A coin flight of `count` coins from `origin` (the gold counter's centre when null) to the gold
// counter's icon, bar and figure: the shared ending of every reward paid with the delay flag.
void FlyGoldToCounter(int count, engine::Transform* origin = nullptr);
