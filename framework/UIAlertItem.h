#pragma once

#include "engine/core/Handle.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine
{
class Image;
class Text;
} // namespace engine

// One toast: shows its text for closetime seconds, then its text rises 40 units and turns opaque
// white while the background tints to color_end, all in 0.5 s; the toast then removes itself.
class UIAlertItem : public engine::Component
{
public:
    engine::Handle<engine::Text> text_item;
    engine::Handle<engine::Image> img_bg;
    engine::Colour color_from = engine::Colours::White;
    engine::Colour color_end{1.0f, 1.0f, 1.0f, 0.0f};
    float closetime = 1.5f;
    // Template data only.
    float changecolor = 0.5f;

    // Shows the text and schedules "CloseAlert" after closetime.
    void SetValue(const std::string& tips);
    // Reached as the delayed call "CloseAlert": starts the closing animation.
    void CloseAlert();
};

void RegisterUIAlertItem();
