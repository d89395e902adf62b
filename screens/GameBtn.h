#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

#include <glm/vec4.hpp>

#include <functional>
#include <vector>

namespace engine
{
class Button;
class Image;
class Slider;
} // namespace engine

// A timed button: while on it glows and counts its slider down over waitTime, then turns itself off
// and calls OnFalse.
class GameBtn : public engine::Component
{
public:
    engine::Handle<engine::Button> btn;
    std::vector<engine::Handle<engine::Image>> imgs;
    glm::vec4 color_false{0.45f, 0.45f, 0.5f, 1.0f};
    engine::Handle<engine::Slider> slider_pro;
    engine::Handle<engine::Image> img_light;
    // Its alpha is the glow's fade target.
    glm::vec4 light_color{1.0f, 1.0f, 1.0f, 0.3f};
    float light_time = 0.5f;
    float waitTime = 5.0f;
    std::function<void()> OnFalse;

    void OnStart() override;
    void SetValue(bool state);
    bool CountingDown() const { return counting_; }

private:
    engine::Routine UpdateSlider();
    void SetSlider(float value);

    bool counting_ = false;
};

void RegisterGameBtn();
