#pragma once

#include "engine/scene/Component.h"

#include <string>

// Gives the button on its object a click sound.
class BtnClicked : public engine::Component
{
public:
    // The effect name played on a click.
    std::string sound_click = "ui";

    void OnStart() override;
    void OnClicked();
};

void RegisterBtnClicked();
