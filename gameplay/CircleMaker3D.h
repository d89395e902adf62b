#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/SectorData.h"
#include "gameplay/ShapeTypeEnum.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine
{
class Material;
class Mesh;
class MeshCollider;
class MeshRenderer;
} // namespace engine

class CreateMeshSegment;
class SegmentColorGroupAndCombine;

// Builds one arc's mesh from a sector: pooled pieces laid along the arc, rounded end caps on round
// rings, all merged into one mesh with its collider; a solid model per slot on polyhedron rings. Also
// runs the arc's opening fade and prop burst and lends markers at points of the arc. A pooled end cap
// is a CircleMaker3D too, whose three children carry its front, back and strip meshes.
class CircleMaker3D : public engine::Component
{
public:
    static constexpr float kHeight = 0.15f;
    static constexpr float kDepth = 0.15f;

    ShapeTypeEnum shapeType = ShapeTypeEnum::Circle;
    SectorData sectordata;
    float outerCircleRadius = 0.0f;
    float innerCircleRadius = 0.0f;
    float actualRadius = 0.0f;
    float oldactualRadius = 0.0f;
    float circleHeight = kHeight;
    float circleZDepth = kDepth;
    float Angle = 30.0f;
    int numberOfSegments = 0;
    float distanceBetweenInnerPoints = 0.0f;
    float distanceBetweenOuterPoints = 0.0f;
    float distanceBetweenInnerAndOuterPoints = 0.0f;
    std::vector<glm::vec3> segmentPointDataList;
    std::vector<glm::vec3> innerPointDataList;
    std::vector<glm::vec3> outerPointDataList;
    std::shared_ptr<engine::Material> colorOptions;
    float oldtransparency = 0.0f;
    float opentime = 0.125f;
    float time_change = 0.2f;
    int segments_boundary = 8;
    // Turn of the mesh about z inside the maker, kept through rebuilds (a polygon side's half slot).
    float meshTurn = 0.0f;

    // Cap parts (only on a pooled end cap).
    engine::Handle<CreateMeshSegment> segment1;
    engine::Handle<CreateMeshSegment> segment2;
    engine::Handle<CreateMeshSegment> segment3;
    std::vector<engine::Handle<CreateMeshSegment>> segmentBoundary;

    // Builds or rebuilds the arc. Nothing happens without a material.
    void CreateBySectorData(ShapeTypeEnum shapeT, const SectorData& newData,
                            const std::shared_ptr<engine::Material>& _colorOptions, float _circleHeight,
                            float _circleZDepth, int segmentsnum);

    // The finished mesh's renderer and collider (the merged object, or the solid model's child).
    engine::MeshRenderer* circleMeshFilter() const;
    engine::MeshCollider* circleCollider() const;
    engine::SceneObject* SolidModel() const { return solidModel_.Get(); }
    // Pieces laid in the last build (0 for a solid).
    int PieceCount() const { return lastPieceCount_; }
    int CapCount() const;

    // Returns the caps and the merged object to their pools (before the arc is destroyed).
    void BackBoundary();

    // Opening fade of "_Transparency" from 0 to the remembered value over opentime.
    void BeforePlayOpen();
    void PlayOpen();
    // The prop burst: over time_change the band grows to endH x endZ and fades, then the arc object
    // (this maker's parent) is hidden.
    void UpdateSize(float endH, float endZ, const std::shared_ptr<engine::Material>& mat);
    bool IsBursting() const { return IsRoutineRunning("Burst"); }

    // Pooled markers; whoever receives them returns them (C3SegmentPool::BackNullObj).
    std::vector<engine::SceneObject*> GetPointByAngle(int SegmentsNum, float allAngle);
    std::vector<engine::SceneObject*> GetVertexPoint(int SegmentsNum) { return GetPointByAngle(SegmentsNum, 360.0f); }
    engine::SceneObject* GetSegmentCirclePointFirst();

    // On a pooled end cap: builds its front half disc, back half disc and strip.
    void CreateBoundary(float height, float depth);

    // The point at angle a (degrees, 0 = +y, growing towards +x) and radius r of the arc frame.
    static glm::vec3 PointAt(float angleDegree, float r);

    void SetMeshTurn(float degrees);

    static void RegisterType();

private:
    void BuildSolid();
    void BuildPieces(int segmentsnum);
    void GroupSubListMeshesAndSetupRigidBodies(std::vector<CreateMeshSegment*>& pieces);
    void PlaceCaps(std::vector<CreateMeshSegment*>& pieces);
    void EnsureCapParts();
    engine::Routine OpenRoutine();
    engine::Routine BurstRoutine(float endH, float endZ);

    engine::ObjectRef solidModel_;
    engine::ObjectRef groupObject;
    engine::Handle<SegmentColorGroupAndCombine> combiner;
    std::vector<CreateMeshSegment*> combineList;
    std::vector<engine::Handle<CircleMaker3D>> boundary;
    engine::ObjectRef leftcm;
    engine::ObjectRef rightcm;
    std::vector<engine::Handle<CreateMeshSegment>> subsegmentBoundary;
    int lastSegmentsNum_ = 1;
    int lastPieceCount_ = 0;
};
