#include "presentation/PointItem.h"

#include "engine/core/TypeRegistry.h"

namespace
{
// Switched only when it differs, so a marker already in place is left alone.
void Show(const engine::ObjectRef& ref, bool shown)
{
    engine::SceneObject* object = ref.Get();
    if (object != nullptr && object->ActiveSelf() != shown)
    {
        object->SetActive(shown);
    }
}
} // namespace

void PointItem::SetIsUnlock(bool unlock)
{
    IsUnlock = unlock;
    Show(obj_lock, !unlock);
    Show(obj_unlock, unlock);
}

void PointItem::SetIsChoose(bool choose)
{
    Show(obj_choose, choose);
}

void RegisterPointItem()
{
    engine::TypeRegistry::Register<PointItem>("PointItem")
        .Field("obj_lock", &PointItem::obj_lock)
        .Field("obj_choose", &PointItem::obj_choose)
        .Field("obj_unlock", &PointItem::obj_unlock)
        .Field("IsUnlock", &PointItem::IsUnlock);
}
