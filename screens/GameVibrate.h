#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine
{
class Image;
} // namespace engine

// The vibration switch of the settings: icons white while on, grey while off.
class GameVibrate : public engine::Component
{
public:
    static inline const std::string key_vibrate = "key_vibrate";

    std::vector<engine::Handle<engine::Image>> img_Vibrate;
    glm::vec4 color_grey{0.45f, 0.45f, 0.5f, 1.0f};
    int curVibrate = 1;

    // The stored switch, on (1) when nothing is stored; non-zero means on.
    static int GetVibrateData();
    static void SetVibrateData(int value);

    void OnStart() override { UpdateVibrate(); }
    void UpdateVibrate();
    void OnClickedVibrate();
};

void RegisterGameVibrate();
