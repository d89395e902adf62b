/*
 * Keeps an on/off switch in the key-value store and tints its icons to match. UpdateVibrate
 * reloads curVibrate from the store before it tints, so a new value has to be stored first or the
 * reload would undo it.
 */
#include "screens/GameVibrate.h"

#include "engine/core/TypeRegistry.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Image.h"

int GameVibrate::GetVibrateData()
{
    return engine::KeyValueStore::GetInt(key_vibrate, 1);
}

void GameVibrate::SetVibrateData(int value)
{
    engine::KeyValueStore::SetInt(key_vibrate, value);
}

void GameVibrate::UpdateVibrate()
{
    curVibrate = GetVibrateData();
    const glm::vec4 tint = curVibrate > 0 ? glm::vec4(1.0f) : color_grey;
    for (const auto& handle : img_Vibrate)
    {
        if (engine::Image* image = handle.Get())
        {
            image->SetColor(tint);
        }
    }
}

void GameVibrate::OnClickedVibrate()
{
    // Zero becomes 1 and anything else becomes 0, so the switch stores just these two.
    curVibrate = curVibrate == 0 ? 1 : 0;
    SetVibrateData(curVibrate);
    UpdateVibrate();
}

void RegisterGameVibrate()
{
    engine::TypeRegistry::Register<GameVibrate>("GameVibrate")
        .Field("img_Vibrate", &GameVibrate::img_Vibrate)
        .Field("color_grey", &GameVibrate::color_grey)
        .Field("curVibrate", &GameVibrate::curVibrate)
        .Method("UpdateVibrate", &GameVibrate::UpdateVibrate)
        .Method("OnClickedVibrate", &GameVibrate::OnClickedVibrate);
}
