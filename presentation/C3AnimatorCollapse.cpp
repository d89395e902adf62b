/*
 * Registers CollapseEnd by name, so an event naming it finds a method.
 */
#include "presentation/C3AnimatorCollapse.h"

#include "engine/core/TypeRegistry.h"

void RegisterC3AnimatorCollapse()
{
    engine::TypeRegistry::Register<C3AnimatorCollapse>("C3AnimatorCollapse")
        .Method("CollapseEnd", &C3AnimatorCollapse::CollapseEnd);
}
