#pragma once

#include "engine/core/Handle.h"

#include <cstddef>

namespace engine
{

class Component;
class SceneObject;

// What a tween belongs to: a scene object, a component or nothing. A tween whose target is destroyed
// stops without its callbacks.
class TweenTarget
{
public:
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(const SceneObject* object);
    TweenTarget(const Component* component);

    bool IsSet() const { return id_.generation != 0; }
    // True for no target; otherwise whether the target still lives.
    bool Alive() const;
    friend bool operator==(const TweenTarget& a, const TweenTarget& b)
    {
        return a.id_.index == b.id_.index && a.id_.generation == b.id_.generation;
    }

private:
    HandleId id_;
};

} // namespace engine
