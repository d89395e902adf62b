#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

#include <vector>

namespace engine
{
class Image;
} // namespace engine

// The sound-effects switch, or the music switch with IsBGM: applies and stores the volume at once.
class GameVolume : public engine::Component
{
public:
    bool IsBGM = false;
    std::vector<engine::Handle<engine::Image>> img_volume;
    glm::vec4 color_grey{0.45f, 0.45f, 0.5f, 1.0f};
    bool curvolum = false;

    void OnStart() override;
    void UpdateBGM();
    void UpdateVolum();
    void UpdateColor();
    void OnClickedVolume();
    void OnClickedBGM();
};

void RegisterGameVolume();
