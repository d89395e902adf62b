#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec3.hpp>

#include <string>

namespace engine
{
class RectTransform;
class Text;
} // namespace engine

// One line of the title ticker: slides in from the right while fading in, out to the left while
// fading out, then removes itself.
class GameTitleItem : public engine::Component
{
public:
    engine::Handle<engine::Text> text_name;
    engine::Handle<engine::RectTransform> rtrans;
    float movetime = 0.5f;
    glm::vec3 pos_enter{150.0f, 0.0f, 0.0f};
    glm::vec3 pos_exit{-150.0f, 0.0f, 0.0f};

    void PlayEnter(const std::string& text);
    void PlayExit();

private:
    void FadeTo(float alpha);
};

// The title ticker: each new title pushes the one shown before it out.
class GameTitle : public engine::Component
{
public:
    // An inactive line to clone, beside where the lines show.
    engine::ObjectRef obj_titleitem;
    engine::Handle<GameTitleItem> curTitle;

    void ShowLevel(const std::string& name);
    void ClearShowLevel();
};

void RegisterGameTitle();
