/*
 * Switches the revive button between its offered and its spent look, and its interactability along
 * with it. SetState does all the work on whichever parts are assigned, and the end of the
 * countdown simply calls it with false.
 */
#include "screens/GameFailAd.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace
{
const engine::Colour kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const engine::Colour kBlack{0.0f, 0.0f, 0.0f, 1.0f};
} // namespace

void GameFailAd::SetState(bool state)
{
    const engine::Colour tint = state ? engine::Colours::White : kGrey;
    for (const auto& handle : img)
    {
        if (engine::Image* image = handle.Get())
        {
            image->SetColor(tint);
        }
    }
    for (const auto& handle : text)
    {
        if (engine::Text* label = handle.Get())
        {
            label->SetColor(tint);
        }
    }
    // The plate comes after the lists and goes black instead of grey, so its colour wins even if
    // it is also listed in img.
    if (engine::Image* plate = bg.Get())
    {
        plate->SetColor(state ? engine::Colours::White : kBlack);
    }
    if (engine::Button* button = btn_ad.Get())
    {
        button->SetInteractable(state);
    }
}

void GameFailAd::OnCountDownEnd()
{
    SetState(false);
}

void RegisterGameFailAd()
{
    // The fields and OnCountDownEnd are registered under these names, so renaming one means
    // changing its string too.
    engine::TypeRegistry::Register<GameFailAd>("GameFailAd")
        .Field("img", &GameFailAd::img)
        .Field("text", &GameFailAd::text)
        .Field("bg", &GameFailAd::bg)
        .Field("btn_ad", &GameFailAd::btn_ad)
        .Method("OnCountDownEnd", &GameFailAd::OnCountDownEnd);
}
