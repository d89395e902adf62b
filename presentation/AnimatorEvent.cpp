/*
 * Registers CloseSelf by name; calling it deactivates the object that carries the component.
 */
#include "presentation/AnimatorEvent.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

void AnimatorEvent::CloseSelf()
{
    gameObject()->SetActive(false);
}

void RegisterAnimatorEvent()
{
    engine::TypeRegistry::Register<AnimatorEvent>("AnimatorEvent").Method("CloseSelf", &AnimatorEvent::CloseSelf);
}
