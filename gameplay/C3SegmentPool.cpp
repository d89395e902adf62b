/*
 * Lends scene objects out for reuse: a take moves an entry from a free list to the matching busy
 * list, and a return moves it back and parents the object under the parking object. When a free
 * list has nothing usable, a new object is cloned from a template that is itself loaded or built
 * on first need. Mesh pieces are stocked ahead in OnCreate, while the other kinds are made on
 * demand. The creating methods put nothing in a list, so their callers do that bookkeeping.
 */
#include "gameplay/C3SegmentPool.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Templates.h"
#include "framework/CommonFunc.h"
#include "gameplay/CircleMaker3D.h"
#include "gameplay/CreateMeshSegment.h"

#include <algorithm>
#include <functional>

namespace
{
template <typename T> bool Contains(const std::vector<T>& list, const T& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// From the back: what is returned was usually taken last.
template <typename T> void Remove(std::vector<T>& list, const T& item)
{
    // The search starts at the end, so a short-lived loan is found after few steps even in a long
    // busy list. An item that is not listed leaves the list unchanged.
    auto found = std::find(list.rbegin(), list.rend(), item);
    if (found != list.rend())
    {
        // A reverse iterator's base() points one element past the one it refers to, hence the
        // extra step. With A, B, A and item A, found is the last A and next(found).base() is index
        // 2, which leaves A, B.
        list.erase(std::next(found).base());
    }
}

// Item 0 of the free list (skipping entries whose object was destroyed meanwhile), or null.
template <typename T> T TakeFree(std::vector<T>& free)
{
    // Dead entries are dropped for good on the way. A list of null, A, B gives A and keeps only B;
    // a list of nulls ends empty and gives a null item, which tells the caller to make a new
    // object.
    while (!free.empty())
    {
        T item = free.front();
        free.erase(free.begin());
        if (item)
        {
            return item;
        }
    }
    return T();
}
} // namespace

void C3SegmentPool::OnCreate()
{
    SingletonMono<C3SegmentPool>::OnCreate();
    IniSegment();
}

engine::Transform* C3SegmentPool::ParkingRoot()
{
    // The reference also tests false once its object is destroyed, so a lost parking object is
    // replaced on the next call.
    if (!parent_allobj)
    {
        engine::SceneObject* root = GetObject()->GetScene().CreateObject("AllObj", GetObject());
        // Returned objects are never switched off one by one; being under an inactive parent is
        // what hides them.
        root->SetActive(false);
        parent_allobj = root;
    }
    return &parent_allobj->GetTransform();
}

void C3SegmentPool::IniSegment()
{
    // Stocking happens only while both lists are empty. Checking the busy list too keeps a second
    // call from adding another MaxSegmentNum pieces while all existing ones are lent out.
    if (!unuseMeshSegment.empty() || !busyMeshSegment.empty())
    {
        return;
    }
    for (int i = 0; i < MaxSegmentNum; ++i)
    {
        if (CreateMeshSegment* segment = CreateSegment())
        {
            // The flag must agree with membership of the free list, because BackSegment trusts it
            // instead of searching that list.
            segment->parked_ = true;
            unuseMeshSegment.emplace_back(segment);
        }
    }
}

namespace
{
// A template object loaded from resources once, kept inactive under the pool.
engine::SceneObject* LoadTemplate(engine::ObjectRef& cache, engine::ObjectRef& holder, engine::SceneObject& owner,
                                  const char* name)
{
    // A filled cache wins, whether it came from the scene or from an earlier load. A failed load
    // stores null, so the next call tries again.
    if (cache)
    {
        return cache.Get();
    }
    // One holder serves every template. It is inactive, so the templates under it do not show or
    // run in the scene.
    if (!holder)
    {
        engine::SceneObject* root = owner.GetScene().CreateObject("Templates", &owner);
        root->SetActive(false);
        holder = root;
    }
    engine::SceneObject* loaded = engine::Templates::Instantiate(name, holder.Get());
    cache = loaded;
    return loaded;
}
} // namespace

CreateMeshSegment* C3SegmentPool::CreateSegment()
{
    engine::SceneObject* source = obj_segment ? obj_segment.Get()
                                              : LoadTemplate(obj_segment, templateRoot_, *GetObject(), "SegmentPrefab");
    if (source == nullptr)
    {
        return nullptr;
    }
    engine::SceneObject* clone = engine::Templates::Clone(*source, nullptr);
    clone->SetParent(&ParkingRoot()->GetObject(), true);
    clone->SetLayer(GetObject()->Layer());
    auto* segment = clone->GetComponent<CreateMeshSegment>();
    // A template without the component still works, since each clone then gets its own.
    if (segment == nullptr)
    {
        segment = clone->AddComponent<CreateMeshSegment>();
    }
    return segment;
}

CircleMaker3D* C3SegmentPool::CreateGroupObject()
{
    engine::SceneObject* source = nullptr;
    if (make_boundary)
    {
        source = make_boundary->GetObject();
    }
    else
    {
        // This reference is only a throwaway argument for the loader; make_boundary is what keeps
        // the template between calls.
        engine::ObjectRef cache;
        source = LoadTemplate(cache, templateRoot_, *GetObject(), "boundary");
        if (source != nullptr)
        {
            make_boundary = source->GetComponent<CircleMaker3D>();
        }
    }
    if (source == nullptr)
    {
        return nullptr;
    }
    engine::SceneObject* clone = CommonFunc::CreateObject(ParkingRoot(), source);
    clone->SetLayer(GetObject()->Layer());
    auto* maker = clone->GetComponent<CircleMaker3D>();
    if (maker == nullptr)
    {
        maker = clone->AddComponent<CircleMaker3D>();
    }
    return maker;
}

engine::SceneObject* C3SegmentPool::CreateCombineObject()
{
    engine::SceneObject* source = obj_combine ? obj_combine.Get()
                                              : LoadTemplate(obj_combine, templateRoot_, *GetObject(), "combine");
    return source != nullptr ? CommonFunc::CreateObject(ParkingRoot(), source) : nullptr;
}

engine::SceneObject* C3SegmentPool::CreateLevelObject()
{
    engine::SceneObject* source = obj_level();
    return source != nullptr ? CommonFunc::CreateObject(ParkingRoot(), source) : nullptr;
}

engine::SceneObject* C3SegmentPool::CreateGoldEffectObject()
{
    engine::SceneObject* source = obj_goldEffect();
    return source != nullptr ? CommonFunc::CreateObject(ParkingRoot(), source) : nullptr;
}

engine::SceneObject* C3SegmentPool::CreateNullObject()
{
    // No null check is needed here, as the marker template is an empty object built in code and
    // not loaded from resources.
    return CommonFunc::CreateObject(ParkingRoot(), obj_nullitem());
}

engine::SceneObject* C3SegmentPool::obj_level()
{
    return LoadTemplate(_levelitem, templateRoot_, *GetObject(), "onelevel");
}

engine::SceneObject* C3SegmentPool::obj_goldEffect()
{
    return LoadTemplate(_goldeffctitem, templateRoot_, *GetObject(), "effect_goldbreak");
}

engine::SceneObject* C3SegmentPool::obj_nullitem()
{
    if (!_nullitem)
    {
        _nullitem = GetObject()->GetScene().CreateObject("NullObj", &ParkingRoot()->GetObject());
    }
    return _nullitem.Get();
}

CreateMeshSegment* C3SegmentPool::GetSegment()
{
    engine::Handle<CreateMeshSegment> item = TakeFree(unuseMeshSegment);
    if (!item)
    {
        item = CreateSegment();
        if (!item)
        {
            return nullptr;
        }
    }
    // Clearing the flag is what lets BackSegment accept the piece again later.
    item->parked_ = false;
    busyMeshSegment.push_back(item);
    // The piece is still parented under the parking object here and stays hidden until the caller
    // moves it elsewhere.
    return item.Get();
}

CircleMaker3D* C3SegmentPool::GetBoundary()
{
    engine::Handle<CircleMaker3D> item = TakeFree(list_unuseboundary);
    if (!item)
    {
        item = CreateGroupObject();
        if (!item)
        {
            return nullptr;
        }
    }
    list_busyboundary.push_back(item);
    return item.Get();
}

namespace
{
// Shared take for the kinds held as plain object references. The maker runs only when no live free
// entry is left, and if it fails the busy list is not touched.
engine::SceneObject* Take(std::vector<engine::ObjectRef>& free, std::vector<engine::ObjectRef>& busy,
                          const std::function<engine::SceneObject*()>& make)
{
    engine::ObjectRef item = TakeFree(free);
    if (!item)
    {
        item = make();
        if (!item)
        {
            return nullptr;
        }
    }
    busy.push_back(item);
    return item.Get();
}
} // namespace

engine::SceneObject* C3SegmentPool::GetCombine()
{
    return Take(list_unuseCombine, list_busyCombine, [this] { return CreateCombineObject(); });
}

engine::SceneObject* C3SegmentPool::GetLevelObject()
{
    return Take(list_unuseLevel, list_busyLevel, [this] { return CreateLevelObject(); });
}

engine::SceneObject* C3SegmentPool::GetGoldEffectObject()
{
    return Take(list_GoldEffect, list_busyGoldEffect, [this] { return CreateGoldEffectObject(); });
}

engine::SceneObject* C3SegmentPool::GetNullObject()
{
    return Take(list_NullObj, list_busyNullObj, [this] { return CreateNullObject(); });
}

void C3SegmentPool::BackSegment(CreateMeshSegment* ms)
{
    if (ms == nullptr)
    {
        return;
    }
    const engine::Handle<CreateMeshSegment> item(ms);
    ms->GetObject()->SetParent(&ParkingRoot()->GetObject(), true);
    // On a second return this finds nothing and does no harm, as the piece left the busy list the
    // first time.
    Remove(busyMeshSegment, item);
    // Returned twice, a piece would be lent to two arcs at once.
    if (!ms->parked_)
    {
        ms->parked_ = true;
        unuseMeshSegment.push_back(item);
    }
}

void C3SegmentPool::BackBoundary(CircleMaker3D* ms)
{
    if (ms == nullptr)
    {
        return;
    }
    const engine::Handle<CircleMaker3D> item(ms);
    ms->GetObject()->SetParent(&ParkingRoot()->GetObject(), true);
    Remove(list_busyboundary, item);
    // Makers carry no parked flag, so the free list itself is searched to keep an entry from
    // appearing twice.
    if (!Contains(list_unuseboundary, item))
    {
        list_unuseboundary.push_back(item);
    }
}

namespace
{
void GuardedBack(std::vector<engine::ObjectRef>& free, std::vector<engine::ObjectRef>& busy, engine::SceneObject* ms,
                 engine::Transform& park)
{
    if (ms == nullptr)
    {
        return;
    }
    const engine::ObjectRef item(ms);
    // The test comes before the reparenting, so an object that is not on loan from this list keeps
    // its place in the scene.
    if (!Contains(busy, item))
    {
        return;
    }
    ms->SetParent(&park.GetObject(), true);
    Remove(busy, item);
    if (!Contains(free, item))
    {
        free.push_back(item);
    }
}
} // namespace

void C3SegmentPool::BackCombine(engine::SceneObject* ms)
{
    GuardedBack(list_unuseCombine, list_busyCombine, ms, *ParkingRoot());
}

void C3SegmentPool::BackLevel(engine::SceneObject* ms)
{
    if (ms == nullptr)
    {
        return;
    }
    const engine::ObjectRef item(ms);
    ms->SetParent(&ParkingRoot()->GetObject(), true);
    Remove(list_busyLevel, item);
    // A stage that was never lent from here is adopted, and a later GetLevelObject may hand it
    // out.
    if (!Contains(list_unuseLevel, item))
    {
        list_unuseLevel.push_back(item);
    }
}

void C3SegmentPool::BackGoldEffect(engine::SceneObject* ms)
{
    GuardedBack(list_GoldEffect, list_busyGoldEffect, ms, *ParkingRoot());
}

void C3SegmentPool::BackNullObj(engine::SceneObject* ms)
{
    GuardedBack(list_NullObj, list_busyNullObj, ms, *ParkingRoot());
}

void RegisterC3SegmentPool()
{
    // Only the settings and scene references are registered; the lists and the remaining templates
    // are run-time state.
    engine::TypeRegistry::Register<C3SegmentPool>("C3SegmentPool")
        .Field("MaxSegmentNum", &C3SegmentPool::MaxSegmentNum)
        .Field("make_boundary", &C3SegmentPool::make_boundary)
        .Field("obj_segment", &C3SegmentPool::obj_segment)
        .Field("parent_allobj", &C3SegmentPool::parent_allobj)
        .Field("obj_combine", &C3SegmentPool::obj_combine);
}
