/*
 * Switches scene objects on or off, skipping null objects and redundant calls.
 */
#include "framework/CommonTool.h"

#include "engine/scene/SceneObject.h"

void CommonTool::SetActiveTool(engine::SceneObject* self, bool state)
{
    if (self != nullptr && self->ActiveInHierarchy() != state)
    {
        self->SetActive(state);
    }
}
