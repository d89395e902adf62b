#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine
{
class Text;
}

// A tip line: a bonus-level line while a bonus level is due or played, else one of its tips at random.
class GameWordTip : public engine::Component
{
public:
    static constexpr int kBonusText = 166;

    std::vector<int> AllWord = {156, 157, 158};
    // Its own text element when not set.
    engine::Handle<engine::Text> text_word;
    int idx = 0;

    void OnEnable() override;
};

void RegisterGameWordTip();
