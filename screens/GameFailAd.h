#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine
{
class Button;
class Image;
class Text;
} // namespace engine

// The look of the revive button on the fail view: white and pressable while the revive is offered,
// grey (and a black plate) and inert otherwise.
class GameFailAd : public engine::Component
{
public:
    std::vector<engine::Handle<engine::Image>> img;
    std::vector<engine::Handle<engine::Text>> text;
    engine::Handle<engine::Image> bg;
    engine::Handle<engine::Button> btn_ad;

    void SetState(bool state);
    // The end of the template's countdown.
    void OnCountDownEnd();
};

void RegisterGameFailAd();
