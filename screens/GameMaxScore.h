#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine
{
class RectTransform;
class Text;
} // namespace engine

// The best-score line of the win view: a title and the number, kept centred together.
class GameMaxScore : public engine::Component
{
public:
    static constexpr int kTitleText = 46;

    engine::Handle<engine::Text> text_Title;
    engine::Handle<engine::Text> text_score;
    // Holds both texts.
    engine::Handle<engine::RectTransform> trans_text;

    void OnEnable() override { ResetPos(); }

    void SetValue(int score);
    void ResetPos();
};

void RegisterGameMaxScore();
