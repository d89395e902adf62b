#pragma once

#include "engine/render/Canvas2D.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine
{

class Sprite;

enum class ImageType
{
    Simple,
    Sliced, // nine-slice by the sprite's borders (simple when it has none)
    Filled, // part of the picture by fillMethod and fillAmount
};

// A sprite (or a plain colour when it has none) in the element's rect.
//
// In a template: { "type": "Image", "fields": { "sprite": "common/btn_green", "color": "#FFFFFF",
//   "type": "Sliced", "fillMethod": "Radial360", "fillAmount": 0.5, "fillOrigin": 2,
//   "fillClockwise": true, "preserveAspect": false, "raycastTarget": true, "borderScale": 1 } }
class Image : public Graphic
{
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    // Keeps the sprite's proportions inside the rect (simple and filled images).
    bool preserveAspect = false;
    // Canvas units per sprite pixel for the borders of a sliced image.
    float borderScale = 1.0f;

    // By name under the sprite folder ("" clears it); the sprite is read when first drawn or asked.
    void SetSprite(const std::string& name);
    void SetSprite(std::shared_ptr<Sprite> sprite);
    const std::string& SpriteName() const { return spriteName_; }
    // Null when none is set or it cannot be found.
    const Sprite* GetSprite() const;
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();

    void Draw(Canvas2D& canvas, float groupAlpha) override;
    // A plain, whole picture of an opaque texture (or a plain colour) at full alpha.
    bool CoversOpaque(float groupAlpha) const override;

private:
    std::string spriteName_;
    mutable std::shared_ptr<Sprite> sprite_;
    mutable bool loaded_ = true;
};

} // namespace engine
