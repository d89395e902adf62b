/*
 * Turns one sector of a ring into drawable, collidable geometry. CreateBySectorData stores the
 * radii and material, then hands over to BuildSolid for polyhedron rings or BuildPieces for the
 * rest. BuildPieces borrows pieces from C3SegmentPool, has them merged together with the end caps,
 * and gives them back at once, so only the merged object stays visible. The caps are instances of
 * the same class, shaped through CreateBoundary. BurstRoutine runs the whole build again on every
 * frame, so the build steps must stay repeatable. BeforePlayOpen has to precede PlayOpen, because
 * it records the transparency the fade climbs back to.
 */
#include "gameplay/CircleMaker3D.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Templates.h"
#include "engine/time/Clock.h"
#include "framework/CommonFunc.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/CreateMeshSegment.h"
#include "gameplay/NewCircleControl.h"
#include "gameplay/SegmentColorGroupAndCombine.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = glm::pi<float>();

float Rad(float degrees)
{
    return degrees * kPi / 180.0f;
}

glm::quat TurnZ(float degrees)
{
    return glm::angleAxis(Rad(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

// Changes the parent only when it differs, then overwrites the whole local pose with unit scale,
// so a reused pooled object carries nothing over from its last place.
void PlaceLocal(engine::SceneObject& object, engine::SceneObject* parent, const glm::vec3& position,
                const glm::quat& rotation)
{
    if (object.Parent() != parent)
    {
        object.SetParent(parent, false);
    }
    object.GetTransform().SetLocal(position, rotation, glm::vec3(1.0f));
}

// Turns every triangle so that its face looks away from `inside` (the cap is convex about it).
void FaceOutward(const std::vector<glm::vec3>& positions, std::vector<std::uint32_t>& indices, const glm::vec3& inside)
{
    // Corners are taken three at a time; an empty list or a leftover of one or two indices is
    // passed over.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const glm::vec3& a = positions[indices[i]];
        const glm::vec3& b = positions[indices[i + 1]];
        const glm::vec3& c = positions[indices[i + 2]];
        const glm::vec3 normal = glm::cross(b - a, c - a);
        // The vector from `inside` to the triangle's centroid points outward, so a negative dot
        // product means the normal looks inward. Exchanging two corners reverses it. A triangle
        // with no area gives zero and is left as it is.
        if (glm::dot(normal, (a + b + c) / 3.0f - inside) < 0.0f)
        {
            std::swap(indices[i + 1], indices[i + 2]);
        }
    }
}
// Flat-faced solid of circumradius 0.5 from its corners and faces, each face outward.
std::shared_ptr<engine::Mesh> Solid(const std::string& name, const std::vector<glm::vec3>& corners,
                                    const std::vector<glm::uvec3>& faces)
{
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    for (const glm::uvec3& face : faces)
    {
        // Corners are not shared between faces: each face adds three vertices of its own, so the
        // recalculated normals stay flat instead of being averaged over neighbours.
        const auto base = static_cast<std::uint32_t>(positions.size());
        for (int k = 0; k < 3; ++k)
        {
            // Scaling to length 0.5 puts every corner on the same sphere whatever units the table
            // uses: (1, 1, 1) becomes about (0.289, 0.289, 0.289). A corner at the origin has no
            // direction and must not be passed in.
            positions.push_back(glm::normalize(corners[face[k]]) * 0.5f);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
    // Has to come before the normals are computed, since they follow the winding. It also means
    // the face tables need not be wound consistently.
    FaceOutward(positions, indices, glm::vec3(0.0f));
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(std::move(positions));
    mesh->SetIndices(std::move(indices));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// The solids the library does not build itself.
void EnsureSolidMeshes()
{
    // Built on the first call and then kept alive by these statics. The name checks below run on
    // each call, so a mesh the library no longer knows by its name is registered again without
    // being rebuilt.
    static std::shared_ptr<engine::Mesh> tetrahedron;
    static std::shared_ptr<engine::Mesh> icosahedron;
    if (!tetrahedron)
    {
        tetrahedron = Solid("Tetrahedron", {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}},
                            {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}});
        // The golden ratio, about 1.618. Corners made of 0, 1 and this value in turn are the
        // twelve corners of a regular icosahedron.
        const float g = (1.0f + std::sqrt(5.0f)) / 2.0f;
        icosahedron = Solid("Icosahedron",
                            {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g}, {0, -1, -g},
                             {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}},
                            {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                             {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
                             {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}});
    }
    if (engine::MeshLibrary::NameOf(tetrahedron) != "Tetrahedron")
    {
        engine::MeshLibrary::Register("Tetrahedron", tetrahedron);
    }
    if (engine::MeshLibrary::NameOf(icosahedron) != "Icosahedron")
    {
        engine::MeshLibrary::Register("Icosahedron", icosahedron);
    }
}
} // namespace

// Sine feeds x and cosine feeds y, so angles run clockwise seen from +z: 90 degrees at radius 2
// gives (2, 0, 0). This is why the pieces are turned by a negative angle in BuildPieces.
glm::vec3 CircleMaker3D::PointAt(float angleDegree, float r)
{
    return glm::vec3(r * std::sin(Rad(angleDegree)), r * std::cos(Rad(angleDegree)), 0.0f);
}

// A live solid takes precedence over the merged band. If that solid has no renderer the result is
// null, with no fallback to the band, so callers must check it.
engine::MeshRenderer* CircleMaker3D::circleMeshFilter() const
{
    if (engine::SceneObject* solid = solidModel_.Get())
    {
        return solid->GetComponentInChildren<engine::MeshRenderer>(true);
    }
    if (SegmentColorGroupAndCombine* combine = combiner.Get())
    {
        if (engine::SceneObject* merged = combine->CombineObject())
        {
            return merged->GetComponent<engine::MeshRenderer>();
        }
    }
    return nullptr;
}

engine::MeshCollider* CircleMaker3D::circleCollider() const
{
    if (engine::SceneObject* solid = solidModel_.Get())
    {
        return solid->GetComponentInChildren<engine::MeshCollider>(true);
    }
    return combiner ? combiner->Collider() : nullptr;
}

// Asks each cap for its own active flag, not its state in the hierarchy: the caps hang below the
// inactive group object and would otherwise never count. Caps hidden by a rebuild are left out.
int CircleMaker3D::CapCount() const
{
    return static_cast<int>(std::count_if(boundary.begin(), boundary.end(), [](const auto& cap) {
        return cap && cap->GetObject()->ActiveSelf();
    }));
}

void CircleMaker3D::CreateBySectorData(ShapeTypeEnum shapeT, const SectorData& newData,
                                       const std::shared_ptr<engine::Material>& _colorOptions, float _circleHeight,
                                       float _circleZDepth, int segmentsnum)
{
    if (!_colorOptions)
    {
        return;
    }
    shapeType = shapeT;
    sectordata = newData;
    // At least 1, because the polygon branch divides by it. BurstRoutine reads it back to repeat
    // the build with the same number of sides.
    lastSegmentsNum_ = std::max(segmentsnum, 1);
    outerCircleRadius = newData.outRadius;
    innerCircleRadius = newData.innerRadius;
    Angle = newData.angleDegree;
    // Taken from the sector's own radii, before the polygon branch moves them. GetPointByAngle
    // places its markers at this radius.
    oldactualRadius = (newData.outRadius + newData.innerRadius) * 0.5f;

    if (shapeType == ShapeTypeEnum::Polygon)
    {
        // More than one segment means a whole polygon in one mesh, so it spans the full circle. A
        // single segment is one side and keeps the sector's angle.
        if (segmentsnum > 1)
        {
            Angle = 360.0f;
        }
        // For polygons the sector's inner radius is the distance to the corners, and the cosine
        // turns it into the distance to the middle of a side. With 6 segments and radius 2 that is
        // cos(30) * 2 = 1.732; a height of 0.15 then puts the inner edge at 1.582.
        outerCircleRadius = std::cos(Rad(Angle / static_cast<float>(lastSegmentsNum_) / 2.0f)) * newData.innerRadius;
        innerCircleRadius = outerCircleRadius - _circleHeight;
    }
    actualRadius = (outerCircleRadius + innerCircleRadius) * 0.5f;
    // The material is shared with the caller, not copied, so the opening fade changes it for
    // everyone who holds it.
    colorOptions = _colorOptions;
    circleHeight = _circleHeight;
    circleZDepth = _circleZDepth;

    if (shapeType == ShapeTypeEnum::Polyhedron)
    {
        BuildSolid();
        return;
    }
    // An arc that was a polyhedron before must lose its solid here, or circleMeshFilter and
    // circleCollider would keep answering with it instead of the new band.
    if (engine::SceneObject* solid = solidModel_.Get())
    {
        GetObject()->GetScene().Destroy(solid);
        solidModel_.Reset();
    }
    BuildPieces(lastSegmentsNum_);
}

void CircleMaker3D::BuildSolid()
{
    // Type 0 is used when no NewCircleControl exists.
    int centreType = 0;
    if (NewCircleControl::HasInstance())
    {
        centreType = NewCircleControl::instance().GetBigLevelCenterType();
    }
    const int index = CommonFunc::CenterIdxByType(static_cast<CenterTypeEnum>(centreType));
    EnsureSolidMeshes();
    if (engine::SceneObject* old = solidModel_.Get())
    {
        GetObject()->GetScene().Destroy(old);
        solidModel_.Reset();
    }
    // A ring that was round before keeps no merged band.
    if (combiner)
    {
        combiner->BackCombine();
    }
    // Cleared before the model is created, so a failed instantiation also reports no pieces.
    lastPieceCount_ = 0;
    engine::SceneObject* model = engine::Templates::Instantiate(engine::Format("Polyhedron_{0}", index), GetObject());
    // By now the old solid and the merged band are both gone, so a failure here leaves the arc
    // empty.
    if (model == nullptr)
    {
        return;
    }
    // This is PointAt(90, actualRadius): the solid stands on the +x axis of the maker's frame,
    // whereas pieces start from +y.
    model->GetTransform().SetLocalPosition(glm::vec3(actualRadius, 0.0f, 0.0f));
    model->SetLayerRecursively(GetObject()->Layer());
    solidModel_ = model;
    if (auto* renderer = model->GetComponentInChildren<engine::MeshRenderer>(true))
    {
        renderer->SetSharedMaterial(colorOptions);
        // Colliders keep no mesh through a template: take the drawn one.
        if (auto* collider = renderer->GetObject()->GetComponent<engine::MeshCollider>(); collider && renderer->GetMesh())
        {
            auto shape = std::make_shared<engine::CollisionMesh>();
            shape->positions = renderer->GetMesh()->Vertices();
            shape->indices = renderer->GetMesh()->Indices(0);
            collider->SetMesh(std::shared_ptr<const engine::CollisionMesh>(std::move(shape)));
        }
    }
}

void CircleMaker3D::BuildPieces(int segmentsnum)
{
    const bool polygon = shapeType == ShapeTypeEnum::Polygon;
    // The gap between neighbouring arcs is a fixed length turned into degrees, so it looks equally
    // wide on all rings. For round rings 40 / (pi * r) degrees is an arc length of 40 / 180 =
    // 0.222. At r = 2 it takes 6.37 degrees, leaving 53.63 of a 60 degree sector.
    if (innerCircleRadius != 0.0f)
    {
        Angle -= (polygon ? 15.0f : 40.0f) / (kPi * outerCircleRadius);
    }
    else
    {
        // Pieces that run to the centre get no gap. This build takes its thickness from the radii,
        // not from this value; a later burst uses it as its starting height.
        circleHeight = 0.6f;
    }
    // Round arcs aim at pieces of 3 degrees: 53.63 / 3 = 17.88 rounds to 18 pieces, and the step
    // below becomes 2.98 degrees so that they fill the angle exactly.
    int count = polygon ? segmentsnum : static_cast<int>(std::nearbyint(Angle / 3.0f));
    // Restores the full turn after the gap was taken off, since the sides of a whole polygon have
    // to meet.
    if (polygon && segmentsnum > 1)
    {
        Angle = 360.0f;
    }
    if (Angle <= 0.0f || outerCircleRadius <= 0.0f)
    {
        // Too many slots for the ring: nothing is left after the gap.
        engine::Log::Error(engine::Format("CircleMaker3D: a {0} degree arc at radius {1} leaves nothing to build",
                                          sectordata.angleDegree, sectordata.outRadius));
        // Gives back the band of the previous build, so the arc shows nothing rather than an
        // outdated shape.
        if (combiner)
        {
            combiner->BackCombine();
        }
        lastPieceCount_ = 0;
        return;
    }
    // A remaining angle of up to 1.5 degrees rounds to no pieces; it still gets one.
    count = std::max(count, 1);
    numberOfSegments = count;

    const float step = Angle / static_cast<float>(count);
    // Piece i is centred on angle i * step, beginning at 0. A single piece still stores two
    // points, at 0 and at the full angle, though only the first one places it.
    const int points = count == 1 ? 2 : count;
    segmentPointDataList.resize(static_cast<std::size_t>(points));
    innerPointDataList.resize(static_cast<std::size_t>(points));
    outerPointDataList.resize(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i)
    {
        const float a = static_cast<float>(i) * step;
        segmentPointDataList[static_cast<std::size_t>(i)] = PointAt(a, actualRadius);
        innerPointDataList[static_cast<std::size_t>(i)] = PointAt(a, innerCircleRadius);
        outerPointDataList[static_cast<std::size_t>(i)] = PointAt(a, outerCircleRadius);
    }

    const float height = outerCircleRadius - innerCircleRadius;
    distanceBetweenInnerAndOuterPoints = height;
    // Polygon sides are straight chords that meet at the corners. With 6 sides, r = 2 and height
    // 0.15, the outer side is 2 * 2 * sin(30) = 2. Along the corner direction the thickness grows
    // to 0.15 / sin(60) = 0.173, so the inner corner radius is 1.827 and the inner side is also
    // 1.827.
    if (polygon)
    {
        const float r = sectordata.innerRadius;
        const float half = std::sin(Rad(step / 2.0f));
        distanceBetweenOuterPoints = 2.0f * r * half;
        const float inner = r - std::fabs(height / std::sin(Rad((180.0f - step) / 2.0f)));
        distanceBetweenInnerPoints = 2.0f * inner * half;
    }
    else
    {
        // At steps near 3 degrees arc length and straight edge are almost equal: 2 * Rad(2.98) =
        // 0.104. An inner radius of 0 gives an inner width of 0, which makes CreateSegment leave
        // out the raised panel and PlaceCaps leave out the caps.
        distanceBetweenOuterPoints = outerCircleRadius * Rad(step);
        distanceBetweenInnerPoints = innerCircleRadius * Rad(step);
    }

    // Made once and reused by later builds. It stays inactive because the caps below it only
    // supply geometry for the merge and must not be drawn themselves.
    if (!groupObject)
    {
        engine::SceneObject* group = GetObject()->GetScene().CreateObject("GroupPiece", GetObject());
        group->SetLayer(GetObject()->Layer());
        group->SetActive(false);
        groupObject = group;
    }

    C3SegmentPool& pool = C3SegmentPool::instance();
    std::vector<CreateMeshSegment*> pieces;
    pieces.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        CreateMeshSegment* piece = pool.GetSegment();
        // When the pool runs out the set stays short. The count check after the loop then skips
        // the merge, so a partial arc is never shown.
        if (piece == nullptr)
        {
            break;
        }
        // Pieces are never drawn: they stay parked, their local values placing them in the arc's frame.
        piece->GetTransform().SetLocal(segmentPointDataList[static_cast<std::size_t>(i)],
                                       TurnZ(-static_cast<float>(i) * step), glm::vec3(1.0f));
        // Only the first piece computes a mesh; its shape fields must be filled in before
        // CreateSegment reads them. A lone polygon side has no neighbours to hide its ends, so it
        // asks for closed ones.
        if (pieces.empty())
        {
            piece->shape_X_Btm = distanceBetweenInnerPoints;
            piece->shape_X_Top = distanceBetweenOuterPoints;
            piece->shape_Y = height;
            piece->shape_Z = circleZDepth;
            piece->radius = outerCircleRadius;
            piece->createFullyEnclosedMesh =
                polygon && count == 1 ? EnclosedMeshType::Left_Right : EnclosedMeshType::None;
            piece->CreateSegment();
        }
        else
        {
            // Every piece of one arc has the same shape.
            piece->ShareMesh(*pieces.front());
        }
        pieces.push_back(piece);
    }
    if (static_cast<int>(pieces.size()) == count)
    {
        GroupSubListMeshesAndSetupRigidBodies(pieces);
    }
    // Pieces go back only after the merge has read them, and also when it was skipped, so none
    // stay borrowed.
    for (CreateMeshSegment* piece : pieces)
    {
        pool.BackSegment(piece);
    }
    lastPieceCount_ = static_cast<int>(pieces.size());
}

void CircleMaker3D::GroupSubListMeshesAndSetupRigidBodies(std::vector<CreateMeshSegment*>& pieces)
{
    engine::SceneObject* group = groupObject.Get();
    // Comes first, because the loop below decides by each cap's active flag, which PlaceCaps sets.
    PlaceCaps(pieces);

    combineList.assign(pieces.begin(), pieces.end());
    // Only the caps this build placed: a rebuild without caps keeps them, hidden, for later.
    for (const auto& cap : boundary)
    {
        if (cap && cap->GetObject()->ActiveSelf())
        {
            for (const auto& part : cap->segmentBoundary)
            {
                if (part)
                {
                    combineList.push_back(part.Get());
                }
            }
        }
    }

    if (!combiner)
    {
        combiner = group->AddComponent<SegmentColorGroupAndCombine>();
    }
    engine::MeshRenderer* merged = combiner->CombineCircleSegments(group, combineList, colorOptions);
    // These are raw pointers to pieces that BuildPieces returns to the pool right afterwards, so
    // they must not outlive the merge.
    combineList.clear();
    // The merged object is hung directly under the maker, because anything below the inactive
    // group would stay hidden.
    if (merged != nullptr)
    {
        // Rebuilds during a radius swap or a burst keep the turn the arc gave its mesh.
        PlaceLocal(*merged->GetObject(), GetObject(), glm::vec3(0.0f), TurnZ(meshTurn));
        merged->GetObject()->SetLayer(GetObject()->Layer());
    }
}

void CircleMaker3D::PlaceCaps(std::vector<CreateMeshSegment*>& pieces)
{
    engine::SceneObject* group = groupObject.Get();
    // Caps need a round ring, an inner edge with some width, and two pieces, so that the first and
    // the last can each carry one.
    const bool caps = shapeType == ShapeTypeEnum::Circle && distanceBetweenInnerPoints != 0.0f && pieces.size() >= 2;
    for (const auto& cap : boundary)
    {
        if (cap)
        {
            cap->GetObject()->SetActive(caps);
        }
    }
    if (!caps)
    {
        return;
    }
    engine::Scene& scene = GetObject()->GetScene();
    if (!leftcm)
    {
        leftcm = scene.CreateObject("leftcm", group);
    }
    if (!rightcm)
    {
        rightcm = scene.CreateObject("rightcm", group);
    }
    // The holders copy the local poses of the two end pieces, so the caps below can be placed in a
    // frame whose x axis runs along the band.
    const engine::Transform& first = pieces.front()->GetTransform();
    const engine::Transform& last = pieces.back()->GetTransform();
    PlaceLocal(*leftcm, group, first.LocalPosition(), first.LocalRotation());
    PlaceLocal(*rightcm, group, last.LocalPosition(), last.LocalRotation());

    // Destroyed caps are dropped first, so that entries 0 and 1 below are live and the loop knows
    // how many to borrow.
    std::erase_if(boundary, [](const auto& cap) { return !cap; });
    const bool fresh = boundary.size() < 2;
    while (boundary.size() < 2)
    {
        CircleMaker3D* cap = C3SegmentPool::instance().GetBoundary();
        if (cap == nullptr)
        {
            return;
        }
        boundary.emplace_back(cap);
    }
    // Half the piece's mean width, which puts the cap's centre on the end edge at mid height.
    // Widths of 0.104 and 0.096 give 0.2 / 4 = 0.05.
    const float offset = (distanceBetweenOuterPoints + distanceBetweenInnerPoints) / 4.0f;
    CircleMaker3D* left = boundary[0].Get();
    CircleMaker3D* right = boundary[1].Get();
    left->GetObject()->SetActive(true);
    right->GetObject()->SetActive(true);
    // The half disc is modelled bulging towards +y. A turn of 90 degrees points it to -x, beyond
    // the first piece, and -90 points it to +x, beyond the last.
    PlaceLocal(*left->GetObject(), leftcm.Get(), glm::vec3(-offset, 0.0f, 0.0f), TurnZ(90.0f));
    PlaceLocal(*right->GetObject(), rightcm.Get(), glm::vec3(offset, 0.0f, 0.0f), TurnZ(-90.0f));
    left->GetObject()->SetLayerRecursively(GetObject()->Layer());
    right->GetObject()->SetLayerRecursively(GetObject()->Layer());
    // The cap's diameter is the band's thickness, so its rim meets the inner and outer edges.
    left->CreateBoundary(distanceBetweenInnerAndOuterPoints, circleZDepth);
    right->CreateBoundary(distanceBetweenInnerAndOuterPoints, circleZDepth);
    // Follows CreateBoundary because that fills each cap's part list. The handles are collected
    // again only after a cap was borrowed or when none are held.
    if (fresh || subsegmentBoundary.empty())
    {
        subsegmentBoundary.clear();
        for (CircleMaker3D* cap : {left, right})
        {
            for (const auto& part : cap->segmentBoundary)
            {
                subsegmentBoundary.push_back(part);
            }
        }
    }
}

void CircleMaker3D::EnsureCapParts()
{
    engine::Handle<CreateMeshSegment>* parts[3] = {&segment1, &segment2, &segment3};
    static constexpr const char* kNames[3] = {"front", "back", "strip"};
    bool changed = false;
    for (int i = 0; i < 3; ++i)
    {
        // Live parts are kept, so repeated builds only fill in what is missing.
        if (*parts[i])
        {
            continue;
        }
        CreateMeshSegment* part = C3SegmentPool::instance().CreateSegment();
        // Leaves the remaining handles empty; CreateBoundary checks all three before it uses them.
        if (part == nullptr)
        {
            return;
        }
        part->GetObject()->SetName(kNames[i]);
        CommonFunc::ResetParent(part->GetObject(), &GetTransform());
        part->GetObject()->SetLayer(GetObject()->Layer());
        *parts[i] = part;
        changed = true;
    }
    // The back disc is the front one's mesh seen from the other side.
    segment2->GetTransform().SetLocalRotation(glm::angleAxis(kPi, glm::vec3(0.0f, 1.0f, 0.0f)));
    if (changed || segmentBoundary.empty())
    {
        segmentBoundary = {segment1, segment2, segment3};
    }
}

void CircleMaker3D::CreateBoundary(float height, float depth)
{
    EnsureCapParts();
    if (!segment1 || !segment2 || !segment3)
    {
        return;
    }
    const int sectors = std::max(segments_boundary, 1);
    // The radius of the half disc, as height is its diameter.
    const float c = height / 2.0f;
    const float halfDepth = depth / 2.0f;
    // Spreads sectors + 1 points over half a turn, from +x over +y to -x. With 8 sectors, point 2
    // lies at 45 degrees and point 4 at the top.
    auto rim = [&](int i, float r, float z) {
        const float a = kPi * static_cast<float>(i) / static_cast<float>(sectors);
        return glm::vec3(r * std::cos(a), r * std::sin(a), z);
    };
    // Maps -c..c to 0..1, so the centre lands on 0.5. A cap of no size gets the centre value
    // instead of a division by zero.
    auto discUv = [&](const glm::vec3& p) {
        return c != 0.0f ? glm::vec2(p.x / c * 0.5f + 0.5f, p.y / c * 0.5f + 0.5f) : glm::vec2(0.5f);
    };

    // Front half disc, on the camera side, raised 0.01 and joined to the body by a bevel.
    {
        std::vector<glm::vec3> positions;
        std::vector<glm::vec2> uvs;
        std::vector<std::uint32_t> indices;
        // The same 0.01 raise and inset as the panel in CreateSegment, so the cap's front
        // continues that of the band.
        const float zFront = halfDepth + 0.01f;
        positions.push_back(glm::vec3(0.0f, 0.0f, zFront));
        uvs.push_back(glm::vec2(0.5f));
        for (int i = 0; i <= sectors; ++i)
        {
            positions.push_back(rim(i, c - 0.01f, zFront));
            uvs.push_back(discUv(positions.back()));
        }
        for (int i = 1; i <= sectors; ++i)
        {
            // A fan around vertex 0. Rim point i is stored at index i + 1, so each triangle joins
            // the centre to two neighbouring rim points.
            indices.insert(indices.end(), {0u, static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(i)});
        }
        // The bevel repeats the rim positions because it needs other texture coordinates than the
        // disc. Its vertices come in pairs, raised inner point first, and each quad uses two
        // neighbouring pairs.
        const auto ringStart = static_cast<std::uint32_t>(positions.size());
        for (int i = 0; i <= sectors; ++i)
        {
            positions.push_back(rim(i, c - 0.01f, zFront));
            uvs.push_back(glm::vec2(0.0f, 0.0f));
            positions.push_back(rim(i, c, halfDepth));
            uvs.push_back(glm::vec2(0.0f, 0.05f));
        }
        for (int i = 0; i < sectors; ++i)
        {
            const std::uint32_t a = ringStart + static_cast<std::uint32_t>(2 * i);
            indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
        // Must run before the vectors are moved into the mesh, as it reads the positions and
        // rewrites the indices.
        FaceOutward(positions, indices, glm::vec3(0.0f));
        engine::Mesh& mesh = segment1->EditMesh();
        mesh.SetVertices(std::move(positions));
        mesh.SetUvs(std::move(uvs));
        mesh.SetIndices(std::move(indices));
    }
    // Back half disc: built on the camera side and turned half round about y by its object.
    {
        std::vector<glm::vec3> positions;
        std::vector<glm::vec2> uvs;
        std::vector<std::uint32_t> indices;
        positions.push_back(glm::vec3(0.0f, 0.0f, halfDepth));
        uvs.push_back(glm::vec2(0.5f));
        for (int i = 0; i <= sectors; ++i)
        {
            positions.push_back(rim(i, c, halfDepth));
            uvs.push_back(discUv(positions.back()));
        }
        for (int i = 1; i <= sectors; ++i)
        {
            indices.insert(indices.end(), {0u, static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(i)});
        }
        // The reference point lies behind the flat disc, so all triangles turn towards +z, even at
        // depth 0, where the origin would lie in the disc's own plane and decide nothing.
        FaceOutward(positions, indices, glm::vec3(0.0f, 0.0f, -1.0f));
        engine::Mesh& mesh = segment2->EditMesh();
        mesh.SetVertices(std::move(positions));
        mesh.SetUvs(std::move(uvs));
        mesh.SetIndices(std::move(indices));
    }
    // The half cylinder between the two discs.
    {
        std::vector<glm::vec3> positions;
        std::vector<glm::vec2> uvs;
        std::vector<std::uint32_t> indices;
        for (int i = 0; i <= sectors; ++i)
        {
            // Runs from 0 to 0.05 along the half turn, keeping the strip inside a small corner of
            // the texture.
            const float u = static_cast<float>(i) / static_cast<float>(sectors) * 0.05f;
            positions.push_back(rim(i, c, halfDepth));
            uvs.push_back(glm::vec2(u, 0.0f));
            positions.push_back(rim(i, c, -halfDepth));
            uvs.push_back(glm::vec2(u, 0.05f));
        }
        for (int i = 0; i < sectors; ++i)
        {
            const auto a = static_cast<std::uint32_t>(2 * i);
            indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
        std::vector<std::uint32_t> oriented;
        oriented.reserve(indices.size());
        // Each strip quad faces away from the cylinder's axis at its own angle.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        {
            const glm::vec3& a = positions[indices[i]];
            const glm::vec3& b = positions[indices[i + 1]];
            const glm::vec3& cc = positions[indices[i + 2]];
            const glm::vec3 centroid = (a + b + cc) / 3.0f;
            // Dropping z leaves the direction straight away from the axis, which is what the
            // triangle's normal is compared with.
            const glm::vec3 out(centroid.x, centroid.y, 0.0f);
            std::uint32_t t[3] = {indices[i], indices[i + 1], indices[i + 2]};
            if (glm::dot(glm::cross(b - a, cc - a), out) < 0.0f)
            {
                std::swap(t[1], t[2]);
            }
            oriented.insert(oriented.end(), {t[0], t[1], t[2]});
        }
        engine::Mesh& mesh = segment3->EditMesh();
        mesh.SetVertices(std::move(positions));
        mesh.SetUvs(std::move(uvs));
        mesh.SetIndices(std::move(oriented));
    }
}

void CircleMaker3D::BackBoundary()
{
    // Routines stop first, since a running burst would build again on the next frame and borrow
    // new caps and a merged object.
    StopAllRoutines();
    C3SegmentPool& pool = C3SegmentPool::instance();
    for (const auto& cap : boundary)
    {
        if (CircleMaker3D* maker = cap.Get())
        {
            pool.BackBoundary(maker);
        }
    }
    boundary.clear();
    subsegmentBoundary.clear();
    if (combiner)
    {
        combiner->BackCombine();
    }
}

void CircleMaker3D::BeforePlayOpen()
{
    if (!colorOptions)
    {
        return;
    }
    // The value is read before it is zeroed. Call this once per opening: a repeat would remember
    // the 0 just written, and the fade would then have nothing to climb to.
    oldtransparency = colorOptions->GetFloat("_Transparency");
    colorOptions->SetFloat("_Transparency", 0.0f);
}

void CircleMaker3D::PlayOpen()
{
    // An arc that is not active in the hierarchy starts no fade and keeps the transparency it has.
    // A repeated call restarts the fade from 0.
    if (GetObject()->ActiveInHierarchy())
    {
        StopRoutine("Open");
        StartRoutine(OpenRoutine(), "Open");
    }
}

engine::Routine CircleMaker3D::OpenRoutine()
{
    if (!colorOptions)
    {
        co_return;
    }
    const float target = oldtransparency;
    float elapsed = 0.0f;
    while (elapsed < opentime)
    {
        // A linear climb: with a target of 0.8 and opentime 0.125, an elapsed time of 0.05 gives
        // 0.8 * 0.4 = 0.32.
        colorOptions->SetFloat("_Transparency", target * (elapsed / opentime));
        co_await engine::NextFrame{};
        elapsed += engine::Clock::DeltaTime();
    }
    // The loop ends before it writes the full value, so it is set here. This also covers an
    // opentime of 0, where the loop never runs.
    colorOptions->SetFloat("_Transparency", target);
}

void CircleMaker3D::UpdateSize(float endH, float endZ, const std::shared_ptr<engine::Material>& mat)
{
    if (mat)
    {
        // The burst fades the tint on every frame; working on a copy leaves other users of the
        // passed material unchanged. Without one, the current material itself is faded.
        colorOptions = std::make_shared<engine::Material>(*mat);
    }
    if (GetObject()->ActiveInHierarchy())
    {
        StopRoutine("Burst");
        StartRoutine(BurstRoutine(endH, endZ), "Burst");
    }
}

engine::Routine CircleMaker3D::BurstRoutine(float endH, float endZ)
{
    // Starting values are kept in locals because each rebuild below overwrites the members they
    // come from.
    const float startH = circleHeight;
    const float startZ = circleZDepth;
    const SectorData sector = sectordata;
    const float mean = (sector.innerRadius + sector.outRadius) * 0.5f;
    const int segments = lastSegmentsNum_;
    const ShapeTypeEnum shape = shapeType;
    float elapsed = 0.0f;
    // A time_change of 0 skips the growth and goes straight to hiding the arc.
    while (elapsed < time_change)
    {
        const float t = time_change > 0.0f ? elapsed / time_change : 1.0f;
        const float h = startH + (endH - startH) * t;
        const float z = startZ + (endZ - startZ) * t;
        if (colorOptions)
        {
            engine::Colour tint = colorOptions->GetColor("_TintColor");
            // Opacity falls from 40 / 255, about 0.157, towards 0; halfway through it is 0.078.
            tint.a = 40.0f / 255.0f * (1.0f - t);
            colorOptions->SetColor("_TintColor", tint);
        }
        if (shape == ShapeTypeEnum::Polyhedron)
        {
            if (engine::SceneObject* solid = solidModel_.Get())
            {
                // A solid ignores endH and endZ and simply swells towards 1.2 times its size.
                solid->GetTransform().SetLocalScale(glm::vec3(1.0f + 0.2f * t));
                if (auto* renderer = solid->GetComponentInChildren<engine::MeshRenderer>(true))
                {
                    // Assigned again because UpdateSize may have replaced the material with a copy
                    // the renderer does not hold yet.
                    renderer->SetSharedMaterial(colorOptions);
                }
            }
        }
        else
        {
            // The band grows about its middle.
            const SectorData grown =
                shape == ShapeTypeEnum::Polygon ? sector : SectorData(mean - h / 2.0f, mean + h / 2.0f, sector.angleDegree);
            // Round bands grow through their radii: a mean of 1.925 and h = 0.3 give 1.775 to
            // 2.075. A polygon keeps its sector and grows through the height argument, which moves
            // only its inner edge.
            CreateBySectorData(shape, grown, colorOptions, h, z, segments);
            // The build stored the widened sector; the real one is put back so the growth does not
            // remain in the arc's data.
            sectordata = sector;
        }
        co_await engine::NextFrame{};
        elapsed += engine::Clock::DeltaTime();
    }
    if (engine::SceneObject* arc = GetObject()->Parent())
    {
        arc->SetActive(false);
    }
}

std::vector<engine::SceneObject*> CircleMaker3D::GetPointByAngle(int SegmentsNum, float allAngle)
{
    std::vector<engine::SceneObject*> markers;
    if (SegmentsNum <= 0)
    {
        return markers;
    }
    C3SegmentPool& pool = C3SegmentPool::instance();
    engine::SceneObject* parent = GetObject()->Parent();
    engine::SceneObject* ring = parent != nullptr ? parent->Parent() : nullptr;
    for (int i = 0; i < SegmentsNum; ++i)
    {
        engine::SceneObject* marker = pool.GetNullObject();
        if (marker == nullptr)
        {
            // If the pool runs dry the list is shorter than asked for, so callers should go by its
            // size.
            break;
        }
        // Posed in the maker's frame first, then handed to the maker's grandparent. The end angle
        // is left out: 4 markers over 360 degrees stand at 0, 90, 180 and 270, so the first is not
        // doubled.
        PlaceLocal(*marker, GetObject(),
                   PointAt(static_cast<float>(i) * allAngle / static_cast<float>(SegmentsNum), oldactualRadius),
                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        marker->SetParent(ring, true);
        markers.push_back(marker);
    }
    return markers;
}

engine::SceneObject* CircleMaker3D::GetSegmentCirclePointFirst()
{
    engine::SceneObject* marker = C3SegmentPool::instance().GetNullObject();
    if (marker == nullptr)
    {
        return nullptr;
    }
    // Before the first build there are no stored points, so the start of the arc is computed. This
    // marker stays a child of the maker and moves with it, unlike those from GetPointByAngle.
    const glm::vec3 point = segmentPointDataList.empty() ? PointAt(0.0f, actualRadius) : segmentPointDataList.front();
    PlaceLocal(*marker, GetObject(), point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return marker;
}

void CircleMaker3D::SetMeshTurn(float degrees)
{
    // Stored even when there is no mesh yet, because the next merge applies it. A solid is not
    // turned.
    meshTurn = degrees;
    if (engine::MeshRenderer* mesh = circleMeshFilter())
    {
        if (!solidModel_)
        {
            mesh->GetTransform().SetLocalRotation(TurnZ(meshTurn));
        }
    }
}

void CircleMaker3D::RegisterType()
{
    // Makes the two solids known to the mesh library at registration; BuildSolid repeats the call,
    // which costs little once they exist.
    EnsureSolidMeshes();
    engine::TypeRegistry::Register<CircleMaker3D>("CircleMaker3D")
        .Field("opentime", &CircleMaker3D::opentime)
        .Field("time_change", &CircleMaker3D::time_change)
        .Field("segments_boundary", &CircleMaker3D::segments_boundary)
        .Field("circleHeight", &CircleMaker3D::circleHeight)
        .Field("circleZDepth", &CircleMaker3D::circleZDepth)
        .Method("BeforePlayOpen", &CircleMaker3D::BeforePlayOpen)
        .Method("PlayOpen", &CircleMaker3D::PlayOpen);
}
