#pragma once

#include "engine/scene/Component.h"

#include <string>

// Puts the camera rig (the camera, its marker points and the decorations it plays) on the field's
// moving rig when the scene starts, so the camera rides along as the field walks from stage to stage
// and its marker points stay where they are relative to the field.
class C3CameraRig : public engine::Component
{
public:
    // Path of the field's rig in the scene.
    std::string rigPath = "GameRoot/Rig";

    void OnStart() override;
    // True once the rig carries this object.
    bool Mounted() const;
};

void RegisterC3CameraRig();
