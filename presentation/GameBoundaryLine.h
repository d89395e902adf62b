#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec3.hpp>

namespace engine
{
class Image;
class RectTransform;
} // namespace engine

// A glowing line that sweeps up its panel forever: from where the template put it to pos_end, then
// again from just below the bottom.
class GameBoundaryLine : public engine::Component
{
public:
    float OnceTime = 8.0f;
    glm::vec3 pos_end{0.0f, 1200.0f, 0.0f};
    engine::Handle<engine::RectTransform> rTrans;
    engine::Handle<engine::Image> img_color;

    // Where every run after the first starts.
    static constexpr float kRestartY = -120.0f;

    void OnStart() override;
    void MoveToEnd();
    void SetValue(engine::Colour color);

    // Seconds of a run from the present anchored position.
    float RunTime() const;
};

void RegisterGameBoundaryLine();
