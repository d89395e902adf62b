/*
 * Registers a row with two text handles; SetValue ignores the type it is given and changes
 * nothing.
 */
#include "screens/GameTypeItem.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

void GameTypeItem::SetValue(GameType /*type*/) {}

void RegisterGameTypeItem()
{
    engine::TypeRegistry::Register<GameTypeItem>("GameTypeItem")
        .Field("text_rate", &GameTypeItem::text_rate)
        .Field("text_progress", &GameTypeItem::text_progress);
}
