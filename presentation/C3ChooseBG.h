#pragma once

#include "engine/scene/Component.h"

// Stretches a background to the screen's aspect against the 576 x 1024 reference when it starts.
class C3ChooseBG : public engine::Component
{
public:
    static constexpr float kReferenceAspect = 0.5625f;

    bool is2D = false;
    bool to_x = true;
    bool to_y = false;
    bool to_z = false;
    bool Max_One = false;
    bool Min_One = false;
    bool expand = true;

    void OnStart() override { UpdateSize(); }
    void UpdateSize();
    // The factor for an interface root of that size.
    float Ratio(float width, float height) const;
};

void RegisterC3ChooseBG();
