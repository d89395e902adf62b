#pragma once

#include "engine/ui/Image.h"

#include <memory>

namespace engine
{
class Material;
}

// The tutorial's dimming: an image drawn through the spotlight shader, dark outside a circle of
// radius "_Slider" around "_Center" (both in the interface root's local units, y up from its pivot)
// and fully dark while "_Slider" is 0.
class CircleMaskImage : public engine::Image
{
public:
    static constexpr const char* kShaderName = "Ringshot/GuideCircle";

    // The image's own material, made on first use.
    engine::Material& GetMaterial();

    void Draw(engine::Canvas2D& canvas, float groupAlpha) override;

    // Canvas units beyond the radius that the shader's soft edge may still reach.
    static constexpr float kEdgeMargin = 8.0f;

private:
    // The circle's square through the shader and plain bands around it; false when the image is
    // not a plain quad that is only moved and scaled, which then goes through the shader whole.
    bool DrawSpotlightSquare(engine::Canvas2D& canvas, float groupAlpha);

    std::shared_ptr<engine::Material> material_;
};

void RegisterCircleMaskImage();
