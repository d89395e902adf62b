#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec3.hpp>

#include <functional>

// Flies its object to a target transform, calls back once on arrival and destroys the object.
class MoveToTranform : public engine::Component
{
public:
    float movetime = 0.0f;
    engine::ObjectRef trans_target;
    std::function<void()> CallBack;
    float speed = 0.0f;
    glm::vec3 startpos{0.0f};
    float curtime = 0.0f;

    void SetValue(engine::SceneObject* trans, std::function<void()> callback);
    void SetValue(engine::SceneObject* trans, float time, std::function<void()> callback);
};

void RegisterMoveToTranform();
