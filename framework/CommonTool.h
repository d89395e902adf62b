#pragma once

namespace engine
{
class SceneObject;
}

class CommonTool
{
public:
    // Sets the active flag only when the object's active-in-hierarchy state differs from state.
    static void SetActiveTool(engine::SceneObject* self, bool state);
};
