/*
 * Passes icon lookups on to the resource manager under the unchanged name and keeps no cache
 * itself.
 */
#include "framework/SpriteControl.h"

#include "engine/core/TypeRegistry.h"
#include "framework/ResourceManager.h"

std::shared_ptr<engine::Sprite> SpriteControl::GetIconByName(const std::string& iconname)
{
    return ResourceManager::instance().LoadSprite(iconname);
}

void RegisterSpriteControl()
{
    engine::TypeRegistry::Register<SpriteControl>("SpriteControl");
}
