#include "presentation/C3ChooseModelItem.h"

#include "engine/core/TypeRegistry.h"

// Registers the marker by name alone, as it has no fields.
void RegisterC3ChooseModelItem()
{
    engine::TypeRegistry::Register<C3ChooseModelItem>("C3ChooseModelItem");
}
