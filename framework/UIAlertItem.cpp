/*
 * Runs a toast from its text to its removal: SetValue fills the text and schedules CloseAlert by
 * name, and CloseAlert starts tweens of equal length on position and colours. Only the completion
 * of the text's move destroys the toast. The callbacks capture handles instead of pointers,
 * because the toast may be destroyed by something else while they are pending.
 */
#include "framework/UIAlertItem.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace
{
constexpr float kCloseSeconds = 0.5f;
constexpr float kRise = 40.0f;
} // namespace

void UIAlertItem::SetValue(const std::string& tips)
{
    if (engine::Text* text = text_item.Get())
    {
        text->SetText(tips);
    }
    // Scheduled even when there is no text component, so such a toast still gets removed.
    Invoke("CloseAlert", closetime);
}

void UIAlertItem::CloseAlert()
{
    const engine::ObjectRef toast(GetObject());
    engine::Text* text = text_item.Get();
    // Without a text there is no move tween whose completion could remove the toast, so it is
    // destroyed at once.
    if (text == nullptr)
    {
        GetObject()->GetScene().Destroy(GetObject());
        return;
    }
    engine::SceneObject* textObject = text->GetObject();
    // The rise is relative to the text's parent: a local y of 10 ends at 50.
    const glm::vec3 up = textObject->GetTransform().LocalPosition() + glm::vec3(0.0f, kRise, 0.0f);
    engine::Tween::MoveLocal(textObject, up, kCloseSeconds).OnComplete([toast] {
        if (engine::SceneObject* object = toast.Get())
        {
            object->GetScene().Destroy(object);
        }
    });
    // Once the text is gone the getter answers white and the setter does nothing.
    const engine::Handle<engine::Text> textHandle(text);
    engine::Tween::To<glm::vec4>(
        [textHandle] { return textHandle ? textHandle->GetColor() : engine::Colours::White; },
        [textHandle](glm::vec4 colour) {
            if (textHandle)
            {
                textHandle->SetColor(colour);
            }
        },
        engine::Colours::White, kCloseSeconds, engine::TweenTarget(text));
    // The background is optional and has no say in the removal. With the default color_end its
    // alpha goes to 0, so it fades out.
    if (engine::Image* background = img_bg.Get())
    {
        const engine::Handle<engine::Image> imageHandle(background);
        engine::Tween::To<glm::vec4>(
            [imageHandle] { return imageHandle ? imageHandle->GetColor() : engine::Colours::White; },
            [imageHandle](glm::vec4 colour) {
                if (imageHandle)
                {
                    imageHandle->SetColor(colour);
                }
            },
            color_end, kCloseSeconds, engine::TweenTarget(background));
    }
}

void RegisterUIAlertItem()
{
    engine::TypeRegistry::Register<UIAlertItem>("UIAlertItem")
        .Field("text_item", &UIAlertItem::text_item)
        .Field("img_bg", &UIAlertItem::img_bg)
        .Field("color_from", &UIAlertItem::color_from)
        .Field("color_end", &UIAlertItem::color_end)
        .Field("closetime", &UIAlertItem::closetime)
        .Field("changecolor", &UIAlertItem::changecolor)
        .Method("CloseAlert", &UIAlertItem::CloseAlert)
        .Method("SetValue", &UIAlertItem::SetValue);
}
