/*
 * Registers LocalisedText by name, with engine::Text as its base type.
 */
#include "framework/LocalisedText.h"

#include "engine/core/TypeRegistry.h"

void RegisterLocalisedText()
{
    engine::TypeRegistry::Register<LocalisedText>("LocalisedText").Base<engine::Text>();
}
