#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

// Two language versions of a template part; each template already shows the right one, so
// switching does nothing.
class GameLanguage : public engine::Component
{
public:
    engine::ObjectRef obj_chinese;
    engine::ObjectRef obj_english;

    void OnEnable() override { UpdateLanguage(); }
    void UpdateLanguage() {}
};

void RegisterGameLanguage();
