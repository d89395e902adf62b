/*
 * Keeps a handle id instead of a pointer, so Alive can ask the handle table about a target that
 * may already have been destroyed.
 */
#include "engine/tween/TweenTarget.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine
{

TweenTarget::TweenTarget(const SceneObject* object)
{
    if (object != nullptr)
    {
        id_ = object->GetHandleId();
    }
}

TweenTarget::TweenTarget(const Component* component)
{
    if (component != nullptr)
    {
        id_ = component->GetHandleId();
    }
}

bool TweenTarget::Alive() const
{
    return !IsSet() || HandleTable::Find(id_) != nullptr;
}

} // namespace engine
