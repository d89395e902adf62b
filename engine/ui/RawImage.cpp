/*
 * Shows a texture that is borrowed, shared or loaded by name on first use. Each setter clears the
 * other sources, so GetTexture never has to choose between two.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Canvas2D.h"
#include "engine/render/Texture.h"

#include <typeinfo>

namespace engine
{

void RawImage::SetTexture(const Texture* texture)
{
    // Only the pointer is kept, with no share in the texture's lifetime.
    borrowed_ = texture;
    owned_.reset();
    textureName_.clear();
    loaded_ = true;
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture)
{
    borrowed_ = nullptr;
    owned_ = std::move(texture);
    textureName_.clear();
    loaded_ = true;
}

void RawImage::SetTextureName(const std::string& name)
{
    borrowed_ = nullptr;
    owned_.reset();
    textureName_ = name;
    loaded_ = name.empty();
}

const Texture* RawImage::GetTexture() const
{
    if (!loaded_)
    {
        loaded_ = true;
        // The load happens inside a const getter and owned_ is not mutable, hence the cast.
        // loaded_ is already set, so a failed load is not repeated.
        const_cast<RawImage*>(this)->owned_ = Texture::LoadAsset(textureName_);
    }
    return borrowed_ != nullptr ? borrowed_ : owned_.get();
}

bool RawImage::CoversOpaque(float groupAlpha) const
{
    const Texture* texture = GetTexture();
    return typeid(*this) == typeid(RawImage) && DrawColour(groupAlpha).a >= 1.0f && texture != nullptr &&
           texture->Opaque();
}

void RawImage::Draw(Canvas2D& canvas, float groupAlpha)
{
    const Colour colour = DrawColour(groupAlpha);
    if (colour.a <= 0.0f)
    {
        return;
    }
    canvas.DrawImage(GetTexture(), DrawRect(), {uvRect.x, uvRect.y, uvRect.z, uvRect.w}, colour);
}

} // namespace engine
