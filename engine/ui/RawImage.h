#pragma once

#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine
{

class Texture;

// A whole texture in the element's rect, typically a RenderTexture a camera draws into.
//
// In a template: { "type": "RawImage", "fields": { "texture": "Image/bg/sky", "uvRect": [0, 0, 1, 1] } }
class RawImage : public Graphic
{
public:
    // x, y, width, height in texture space (v up from the bottom).
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    // A texture owned elsewhere (a render texture); the caller keeps it alive while it is shown.
    void SetTexture(const Texture* texture);
    void SetTexture(std::shared_ptr<Texture> texture);
    // A texture asset by name ("" clears it).
    void SetTextureName(const std::string& name);
    const std::string& TextureName() const { return textureName_; }
    const Texture* GetTexture() const;

    void Draw(Canvas2D& canvas, float groupAlpha) override;
    bool CoversOpaque(float groupAlpha) const override;

private:
    const Texture* borrowed_ = nullptr;
    std::shared_ptr<Texture> owned_;
    std::string textureName_;
    mutable bool loaded_ = true;
};

} // namespace engine
