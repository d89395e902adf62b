/*
 * Enters GameLanguage in the type registry by name, together with its two object fields and its
 * update method.
 */
#include "screens/GameLanguage.h"

#include "engine/core/TypeRegistry.h"

void RegisterGameLanguage()
{
    engine::TypeRegistry::Register<GameLanguage>("GameLanguage")
        .Field("obj_chinese", &GameLanguage::obj_chinese)
        .Field("obj_english", &GameLanguage::obj_english)
        .Method("UpdateLanguage", &GameLanguage::UpdateLanguage);
}
