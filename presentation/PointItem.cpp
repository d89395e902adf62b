/*
 * Switches the parts of a page marker on and off; the lock state is remembered, the chosen state
 * is only shown.
 */
#include "presentation/PointItem.h"

#include "engine/core/TypeRegistry.h"

// The two parts always get opposite states. Writing IsUnlock directly would change the flag but
// not what is visible.
void PointItem::SetIsUnlock(bool unlock)
{
    IsUnlock = unlock;
    SetActive(obj_lock, !unlock);
    SetActive(obj_unlock, unlock);
}

void PointItem::SetIsChoose(bool choose)
{
    SetActive(obj_choose, choose);
}

void RegisterPointItem()
{
    engine::TypeRegistry::Register<PointItem>("PointItem")
        .Field("obj_lock", &PointItem::obj_lock)
        .Field("obj_choose", &PointItem::obj_choose)
        .Field("obj_unlock", &PointItem::obj_unlock)
        .Field("IsUnlock", &PointItem::IsUnlock);
}
