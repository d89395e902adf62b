/*
 * Runs one switch for either the effects state or the music state held by PlayerData, with IsBGM
 * choosing which at start. A click flips curvolum, hands it to PlayerData, then reads the state
 * back and tints the icons, so they show what PlayerData holds.
 */
#include "screens/GameVolume.h"

#include "data/PlayerData.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

void GameVolume::OnStart()
{
    PlayerData& save = PlayerData::instance();
    if (IsBGM)
    {
        save.UpdateBGM();
        UpdateBGM();
    }
    else
    {
        save.UpdateVolume();
        UpdateVolum();
    }
}

void GameVolume::UpdateBGM()
{
    curvolum = PlayerData::instance().GetBGMState();
    UpdateColor();
}

void GameVolume::UpdateVolum()
{
    curvolum = PlayerData::instance().GetVolumeState();
    UpdateColor();
}

void GameVolume::UpdateColor()
{
    const glm::vec4 tint = curvolum ? glm::vec4(1.0f) : color_grey;
    for (const auto& handle : img_volume)
    {
        if (engine::Image* image = handle.Get())
        {
            image->SetColor(tint);
        }
    }
}

void GameVolume::OnClickedVolume()
{
    // IsBGM is not checked on a click: the button has to be bound to the handler that fits its
    // switch, or it would write one state from the other's value.
    curvolum = !curvolum;
    PlayerData::instance().SetVolumeState(curvolum);
    UpdateVolum();
}

void GameVolume::OnClickedBGM()
{
    curvolum = !curvolum;
    PlayerData::instance().SetBGMState(curvolum);
    UpdateBGM();
}

void RegisterGameVolume()
{
    engine::TypeRegistry::Register<GameVolume>("GameVolume")
        .Field("IsBGM", &GameVolume::IsBGM)
        .Field("img_volume", &GameVolume::img_volume)
        .Field("color_grey", &GameVolume::color_grey)
        .Method("UpdateBGM", &GameVolume::UpdateBGM)
        .Method("UpdateVolum", &GameVolume::UpdateVolum)
        .Method("OnClickedVolume", &GameVolume::OnClickedVolume)
        .Method("OnClickedBGM", &GameVolume::OnClickedBGM);
}
