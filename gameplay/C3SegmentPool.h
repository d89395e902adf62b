#pragma once

#include "engine/scene/SceneObject.h"
#include "framework/SingletonMono.h"

#include <vector>

class CircleMaker3D;
class CreateMeshSegment;

// The field's object pools: free and busy lists of mesh pieces, end-cap makers, combined meshes,
// nested stages, gold-break effects and position markers. Free objects are parked under
// parent_allobj, which stays inactive.
class C3SegmentPool : public SingletonMono<C3SegmentPool>
{
public:
    int MaxSegmentNum = 128;
    std::vector<engine::Handle<CreateMeshSegment>> unuseMeshSegment;
    std::vector<engine::Handle<CreateMeshSegment>> busyMeshSegment;
    // Scene templates; when unset the templates "SegmentPrefab", "boundary" and "combine" are used.
    engine::Handle<CircleMaker3D> make_boundary;
    engine::ObjectRef obj_segment;
    engine::ObjectRef parent_allobj;
    std::vector<engine::Handle<CircleMaker3D>> list_unuseboundary;
    std::vector<engine::Handle<CircleMaker3D>> list_busyboundary;
    std::vector<engine::ObjectRef> list_unuseCombine;
    std::vector<engine::ObjectRef> list_busyCombine;
    engine::ObjectRef obj_combine;
    std::vector<engine::ObjectRef> list_unuseLevel;
    std::vector<engine::ObjectRef> list_busyLevel;
    std::vector<engine::ObjectRef> list_GoldEffect;
    std::vector<engine::ObjectRef> list_busyGoldEffect;
    std::vector<engine::ObjectRef> list_NullObj;
    std::vector<engine::ObjectRef> list_busyNullObj;

    void OnCreate() override;

    // Takes: free item 0, or a new object, now busy. The caller places and shows it.
    CreateMeshSegment* GetSegment();
    CircleMaker3D* GetBoundary();
    engine::SceneObject* GetCombine();
    engine::SceneObject* GetLevelObject();
    engine::SceneObject* GetGoldEffectObject();
    engine::SceneObject* GetNullObject();

    // Returns. Pieces, caps and nested stages are taken back unconditionally (a second return of the
    // same object is ignored); combined meshes, gold effects and markers only when busy.
    void BackSegment(CreateMeshSegment* ms);
    void BackBoundary(CircleMaker3D* ms);
    void BackCombine(engine::SceneObject* ms);
    void BackLevel(engine::SceneObject* ms);
    void BackGoldEffect(engine::SceneObject* ms);
    void BackNullObj(engine::SceneObject* ms);

    void IniSegment();
    CreateMeshSegment* CreateSegment();
    CircleMaker3D* CreateGroupObject();
    engine::SceneObject* CreateCombineObject();
    engine::SceneObject* CreateLevelObject();
    engine::SceneObject* CreateGoldEffectObject();
    engine::SceneObject* CreateNullObject();

    // Templates made or found on first use and kept.
    engine::SceneObject* obj_level();
    engine::SceneObject* obj_goldEffect();
    engine::SceneObject* obj_nullitem();

    engine::Transform* ParkingRoot();

private:
    engine::ObjectRef _levelitem;
    engine::ObjectRef _goldeffctitem;
    engine::ObjectRef _nullitem;
    engine::ObjectRef templateRoot_; // inactive holder of the templates loaded from resources
};

void RegisterC3SegmentPool();
