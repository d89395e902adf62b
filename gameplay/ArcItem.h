#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "framework/SoundPos.h"
#include "gameplay/ArcItemData.h"
#include "gameplay/SectorData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Material;
class Mesh;
class MeshCollider;
} // namespace engine

class C3Ball;
class CircleItem;
class CircleMaker3D;
class OneLevel;

enum class ArcAlphaEnum : int
{
    FadeOut = 0,
    FadeIn = 1,
};

// One arc slot of a ring: its data, its mesh and glass, its behaviour (fading, colour cycling, a
// nested stage) and what happens when a ball touches it.
class ArcItem : public engine::Component
{
public:
    // Ring number and count of arcs broken (whole-ring shots count every active arc).
    static inline engine::Event<int, int> eventBreakGlass;
    // Ring number; a plain arc broken by a plain or continuous shot.
    static inline engine::Event<int> eventAddSkill;
    // Marker of the arc's middle and the "+{0}" text of what was paid.
    static inline engine::Event<engine::SceneObject*, std::string> eventHitGold;
    static inline engine::Event<engine::SceneObject*, std::string> eventHitBullet;
    static inline engine::Event<engine::SceneObject*> eventHitEnergy;

    // The break effects belong to the presentation layer, which installs how they start. The arc
    // places the effect object (a clone of the controller's break template, or a pooled gold
    // effect) and lends the markers for the duration of the call.
    struct ArcBreakStart
    {
        engine::SceneObject* effect = nullptr;
        ArcItem* arc = nullptr;
        std::shared_ptr<engine::Material> material;
        int pieces = 0;
    };
    struct GoldBreakStart
    {
        engine::SceneObject* effect = nullptr;
        ArcItem* arc = nullptr;
        engine::SceneObject* solid = nullptr;
        std::vector<engine::SceneObject*> markers;
        int pieces = 0;
        int count = 1;
    };
    static inline std::function<void(const ArcBreakStart&)> startArcBreak;
    static inline std::function<void(const GoldBreakStart&)> startGoldBreak;

    ArcItemData ArcData;
    bool canhit = false;
    bool _isgold = false;
    bool _iscolor = false;
    // Hits still needed; 0 once broken, -1 after a burst.
    int curhittime = 0;
    int circleidx = 1;
    engine::Handle<CircleItem> circleitem;
    SectorData curdata;
    engine::Handle<CircleMaker3D> circlemaker3d;
    engine::Handle<OneLevel> onelevel;
    std::shared_ptr<engine::Material> curMaterial;
    std::string mat_change = "GlassBurst"; // material name of the burst
    float changesize_rate = 2.0f;
    // Markers on one holder's +x axis at each ring's mean radius, one per ring number.
    std::vector<engine::ObjectRef> obj_uipos;
    std::string sound_change = "change";
    std::string sound_boom1 = "crash";
    std::string sound_boom2 = "hit1";

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Sets the data and ring number, derives the flags, builds the mesh and aligns it.
    void SetValue3D(float angle, const ArcItemData& arcdata, int idx, int segmentsnum);
    void BaseIni3D(const ArcItemData& arcdata, int idx);
    void UpdateArc3D(float angle, int segmentsnum);
    void UpdateArc3D(float angle);
    // The radius routine of an expanding ring pair; the ring runs it.
    engine::Routine UpdateArc3D(float angle, int cidx, int endidx, float time_startwait);
    void UpdateMeshAngle();
    void UpdateArcItem();
    static SectorData DealRadius(int idx, float angle);

    // A contact reported by a ball.
    void CollisionEnter(engine::SceneObject* obj_collision);
    void UpdatePropBreak();
    void ClearArc();
    void ShowEffCrazing();

    engine::SceneObject* GetCenterPos();
    engine::SceneObject* GetStartPos();
    SoundPos GetSoundPos();
    std::vector<CircleItem*> GetOneLevelCircleExisting() const;

    bool IsNeedHit() const { return canhit && curhittime > 0; }
    bool IsNull() const { return ArcData.hitNum < 0; }
    bool CanHit() const { return canhit; }
    bool IsGold() const { return _isgold; }
    void SetGold(bool state) { _isgold = state; }
    bool IsColor() const { return _iscolor; }
    ArcTypeEnum GetArcType() const { return ArcData.arcType; }
    std::shared_ptr<engine::Mesh> selfmesh() const;
    engine::MeshCollider* pcollider() const;
    int GetMaterialsIdx(int idx) const;
    // Glass index of the arc's present kind: 6 gold, 0 not hittable, 1 plain, 2 + scheme colour.
    int MaterialKind() const;

    static void RegisterType();

private:
    void ResolvePlain(C3Ball& ball, engine::SceneObject* obj_collision);
    void ResolvePropArc(C3Ball& ball, engine::SceneObject* obj_collision);
    void ResolvePropCircle(C3Ball& ball, engine::SceneObject* obj_collision);
    void StopArcRoutines();
    engine::SceneObject* MiddleMarker(float turn);
    engine::Routine UpdateAlpha();
    engine::Routine UpdateColor();
    void StartBehaviour();

    std::shared_ptr<engine::Material> burstMaterial_;
};

void RegisterArcItem();
