/*
 * Turns the pager's two end callbacks into static events, so a listener needs no pointer to the
 * pager.
 */
#include "screens/LevelDrag.h"

#include "engine/core/TypeRegistry.h"

void LevelDrag::OnCreate()
{
    DragOnePage::OnCreate();
    onDrageEndCallbackDelegata = [] { OnDragEnd.Raise(); };
    onMoveEndCallbackDelegata = [] { OnMoveEnd.Raise(); };
}

void RegisterLevelDrag()
{
    engine::TypeRegistry::Register<LevelDrag>("LevelDrag")
        .Base<DragOnePage>();
}
