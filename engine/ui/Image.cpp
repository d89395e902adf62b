/*
 * Draws a sprite, or a flat colour when there is none, into the element's rect, and tells whether
 * that drawing hides what is behind it. The setters only record what to show; a sprite set by name
 * is loaded by the first GetSprite call, which Draw, CoversOpaque and SetNativeSize go through.
 * Draw and CoversOpaque read the same fields, so a new way of leaving pixels unpainted must be
 * reflected in both.
 */
#include "engine/ui/Image.h"

#include "engine/render/Texture.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <typeinfo>

namespace engine
{

void Image::SetSprite(const std::string& name)
{
    spriteName_ = name;
    sprite_.reset();
    loaded_ = name.empty();
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite)
{
    // The name is read before the move below empties the pointer.
    spriteName_ = sprite ? sprite->Name() : std::string();
    sprite_ = std::move(sprite);
    loaded_ = true;
}

const Sprite* Image::GetSprite() const
{
    if (!loaded_)
    {
        // Set before loading, so a name that cannot be found is tried once and not again at every
        // draw.
        loaded_ = true;
        sprite_ = Sprite::Load(spriteName_);
    }
    return sprite_.get();
}

void Image::SetFillAmount(float amount)
{
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize()
{
    const Sprite* sprite = GetSprite();
    RectTransform* rect = GetRectTransform();
    if (sprite == nullptr || rect == nullptr)
    {
        return;
    }
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->Size().x);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->Size().y);
}

bool Image::CoversOpaque(float groupAlpha) const
{
    // Subclasses draw in ways of their own (shaders, masks), so only a plain image can tell.
    if (typeid(*this) != typeid(Image) || DrawColour(groupAlpha).a < 1.0f || preserveAspect)
    {
        return false;
    }
    if (type == ImageType::Filled && fillAmount < 1.0f)
    {
        return false;
    }
    const Sprite* sprite = GetSprite();
    // Without a border a sliced image is drawn whole, so fillCenter only leaves a hole when there
    // is one.
    if (type == ImageType::Sliced && sprite != nullptr && sprite->HasBorder() && !fillCenter)
    {
        return false;
    }
    const Texture* texture = sprite != nullptr ? sprite->GetTexture() : nullptr;
    return sprite == nullptr || (texture != nullptr && texture->Opaque());
}

void Image::Draw(Canvas2D& canvas, float groupAlpha)
{
    const Colour colour = DrawColour(groupAlpha);
    if (colour.a <= 0.0f)
    {
        return;
    }
    Rect rect = DrawRect();
    const Sprite* sprite = GetSprite();
    const Texture* texture = sprite != nullptr ? sprite->GetTexture() : nullptr;
    const Rect uv = sprite != nullptr ? sprite->Uv() : Rect{0.0f, 0.0f, 1.0f, 1.0f};

    if (preserveAspect && type != ImageType::Sliced && sprite != nullptr && sprite->Size().x > 0.0f &&
        sprite->Size().y > 0.0f && rect.width > 0.0f && rect.height > 0.0f)
    {
        // Shrink one side, keeping the pivot where it was.
        const float aspect = sprite->Size().x / sprite->Size().y;
        const glm::vec2 pivot = GetRectTransform()->Pivot();
        if (rect.width / rect.height > aspect)
        {
            // A square sprite in a 200 by 100 rect gets width 100; with pivot.x 0.5, x moves right
            // by 50.
            const float width = rect.height * aspect;
            rect.x += (rect.width - width) * pivot.x;
            rect.width = width;
        }
        else
        {
            const float height = rect.width / aspect;
            // The drawing rect is y-down while the pivot counts from the bottom, hence the flip:
            // pivot.y 0 puts all the slack above the picture.
            rect.y += (rect.height - height) * (1.0f - pivot.y);
            rect.height = height;
        }
    }

    switch (type)
    {
    case ImageType::Sliced:
        if (sprite != nullptr && sprite->HasBorder())
        {
            SliceBorders border = sprite->Border();
            border.scale = borderScale;
            border.fillCentre = fillCenter;
            canvas.DrawImage(texture, rect, uv, colour, &border);
            return;
        }
        // No border to slice by: falls out to the plain draw below.
        break;
    case ImageType::Filled:
    {
        if (fillAmount <= 0.0f)
        {
            return;
        }
        const ImageFill fill{fillMethod, fillAmount, fillOrigin, fillClockwise};
        canvas.DrawImage(texture, rect, uv, colour, nullptr, &fill);
        return;
    }
    case ImageType::Simple: break;
    }
    canvas.DrawImage(texture, rect, uv, colour);
}

} // namespace engine
