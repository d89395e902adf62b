/*
 * Hangs this object under the field's rig, found by its scene path, when the scene starts, and can
 * tell later whether it still hangs there.
 */
#include "presentation/C3CameraRig.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

void C3CameraRig::OnStart()
{
    engine::SceneObject* rig = engine::Scene::Current().FindObject(rigPath, true);
    if (rig == nullptr)
    {
        engine::Log::Warning(engine::Format("C3CameraRig: no field rig at {0}; the camera stays where it is", rigPath));
        return;
    }
    // Local values are rig-space values: the rig's own start pose does not shift them.
    GetObject()->SetParent(rig, false);
}

// Looks the path up afresh and compares it with the direct parent, so being deeper in the rig's
// hierarchy does not count.
bool C3CameraRig::Mounted() const
{
    const engine::SceneObject* parent = GetObject()->Parent();
    return parent != nullptr && parent == engine::Scene::Current().FindObject(rigPath, true);
}

void RegisterC3CameraRig()
{
    engine::TypeRegistry::Register<C3CameraRig>("C3CameraRig").Field("rigPath", &C3CameraRig::rigPath);
}
