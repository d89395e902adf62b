#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

// A banner its template opens and closes: it grows from flat after a 2 s pause, and folds flat again.
class GameSuccessful : public engine::Component
{
public:
    static constexpr float kOpenDelay = 2.0f;

    glm::vec3 size_open{1.0f, 1.0f, 1.0f};
    glm::vec3 size_close{1.0f, 0.0f, 1.0f};

    void Open(float time);
    void Close(float time);
};

void RegisterGameSuccessful();
