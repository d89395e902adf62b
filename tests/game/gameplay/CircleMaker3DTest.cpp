/*
 * Builds arcs with CircleMaker3D and single pieces with CreateMeshSegment in a live scene, then
 * checks their counts, geometry, colliders and pool bookkeeping. ArcItem::DealRadius turns a ring
 * index and a slot angle into the sector that CreateBySectorData builds from; the pieces and caps
 * are merged into one mesh with a collider of its own. Pieces are back in the shared C3SegmentPool
 * as soon as the build returns, while caps and the merge object stay busy until BackBoundary. The
 * pool checks use exact counts, so they need a pool that starts the test empty.
 */
#include "tests/game/gameplay/FieldPiecesFixture.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "gameplay/CreateMeshSegment.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace
{
class CircleMaker3DTest : public FieldPiecesFixture
{
protected:
    // A maker on an arc object under a ring object, as the arc template lays them out.
    CircleMaker3D* NewMaker()
    {
        engine::Scene& scene = engine::Scene::Current();
        // Both parent levels are needed: GetPointByAngle hangs its markers on the maker's
        // grandparent, so a maker placed directly under the ring would put them one level too
        // high.
        engine::SceneObject* ring = scene.CreateObject("ring");
        engine::SceneObject* arc = scene.CreateObject("arc", ring);
        engine::SceneObject* maker = scene.CreateObject("maker", arc);
        return maker->AddComponent<CircleMaker3D>();
    }

    // A build needs a non-null material, because CreateBySectorData does nothing without one.
    std::shared_ptr<engine::Material> Glass() { return engine::Material::Load("GlassPlain"); }
};

struct BuildCase
{
    const char* name;
    ShapeTypeEnum shape;
    int ring;
    // Slot angle in degrees before the gap to the neighbouring arc is taken off; for a polygon it
    // is the whole span of the merged sides.
    float angle;
    // Number of polygon sides merged by one maker: 60 degrees with 1 gives one side, 360 degrees
    // with 6 gives the full hexagon. The circle cases pass 1.
    int segments;
    int pieces;
    // Caps belong to circle arcs of more than one piece; polygon sides and one-piece slivers have
    // 0.
    int caps;
};

TEST_F(CircleMaker3DTest, PieceAndCapCountsFollowTheShortenedAngle)
{
    // A circle piece covers about 3 degrees: 75.45 / 3 = 25.15 gives 25 pieces, 66.86 / 3 = 22.29
    // gives 22, and 4.45 / 3 = 1.48 gives 1.
    const BuildCase cases[] = {
        // 90 - 40 / (0.875 pi) = 75.45 degrees: 25 pieces and both caps.
        {"quarter of ring 1", ShapeTypeEnum::Circle, 1, 90.0f, 1, 25, 2},
        // 360 / 5 on ring 5: 72 - 5.14 = 66.86 degrees, 22 pieces.
        {"fifth of ring 5", ShapeTypeEnum::Circle, 5, 72.0f, 1, 22, 2},
        // 19 - 14.55 = 4.45 degrees rounds to one piece: no caps.
        {"sliver of ring 1", ShapeTypeEnum::Circle, 1, 19.0f, 1, 1, 0},
        {"single polygon side", ShapeTypeEnum::Polygon, 3, 60.0f, 1, 1, 0},
        {"merged hexagon", ShapeTypeEnum::Polygon, 3, 360.0f, 6, 6, 0},
    };
    for (const BuildCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new maker for each case, so no caps or mesh are carried over from the case before.
        CircleMaker3D* maker = NewMaker();
        maker->CreateBySectorData(c.shape, ArcItem::DealRadius(c.ring, c.angle), Glass(), 0.15f, 0.15f, c.segments);
        EXPECT_EQ(maker->PieceCount(), c.pieces);
        EXPECT_EQ(maker->CapCount(), c.caps);
        // ASSERT rather than EXPECT, since the mesh is read through this pointer below and a
        // failed build leaves it null.
        ASSERT_NE(maker->circleMeshFilter(), nullptr);
        ASSERT_NE(maker->circleCollider(), nullptr);
        EXPECT_GT(maker->circleMeshFilter()->GetMesh()->TriangleCount(), 0);
    }
}

TEST_F(CircleMaker3DTest, APieceHasTheVertexListsOfItsKind)
{
    struct Case
    {
        const char* name;
        // Bottom width of the piece. At 0 the bottom edge shrinks to a point, which gives the
        // wedge and its shorter vertex list.
        float btm;
        EnclosedMeshType enclosed;
        int vertices;
        int triangles;
    };
    const Case cases[] = {
        {"wedge of the centre slice", 0.0f, EnclosedMeshType::None, 24, 8},
        {"open bevelled piece", 0.04f, EnclosedMeshType::None, 40, 14},
        {"enclosed polygon side", 0.04f, EnclosedMeshType::Left_Right, 50, 24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* piece = engine::Scene::Current().CreateObject("piece")->AddComponent<CreateMeshSegment>();
        // The shape fields have to be set before CreateSegment, which builds the mesh from them.
        piece->shape_X_Btm = c.btm;
        piece->shape_X_Top = 0.05f;
        piece->createFullyEnclosedMesh = c.enclosed;
        piece->CreateSegment();
        EXPECT_EQ(piece->GetMesh()->VertexCount(), c.vertices);
        EXPECT_EQ(piece->GetMesh()->TriangleCount(), c.triangles);

        // Every face looks away from the piece's middle: a winding slip would turn some inward.
        const auto& v = piece->GetMesh()->Vertices();
        const auto& idx = piece->GetMesh()->Indices();
        // Three indices make one triangle. Writing the bound as i + 2 < size also copes with an
        // empty list, where size - 2 would wrap around in unsigned arithmetic.
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
        {
            const glm::vec3 a = v[idx[i]], b = v[idx[i + 1]], d = v[idx[i + 2]];
            // The cross product follows the winding order a, b, d. Its dot product with the
            // triangle's centroid is positive when the face looks away from the local origin, so
            // the check relies on the piece being modelled around that origin.
            const glm::vec3 normal = glm::cross(b - a, d - a);
            // A wedge has faces that collapse to a line or a point. Their normal is about zero and
            // has no direction to test, so they are passed over.
            if (glm::length(normal) < 1e-9f)
            {
                continue;
            }
            EXPECT_GT(glm::dot(normal, (a + b + d) / 3.0f), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST_F(CircleMaker3DTest, TheBevelledPanelFacesTheCamera)
{
    auto* piece = engine::Scene::Current().CreateObject("piece")->AddComponent<CreateMeshSegment>();
    piece->CreateSegment();
    // Starts below the expected depth, so the first vertices replace it.
    float nearest = -1.0f;
    for (const glm::vec3& p : piece->GetMesh()->Vertices())
    {
        nearest = std::max(nearest, p.z);
    }
    // The camera looks at the field from +z; the raised panel and its ridge stand out on that side.
    EXPECT_NEAR(nearest, 0.075f + 0.011f, 1e-5f);
}

TEST_F(CircleMaker3DTest, TheMergedArcLiesInTheBandOfItsRing)
{
    for (int ring = 1; ring <= 5; ++ring)
    {
        SCOPED_TRACE(ring);
        // One maker per ring index, so the five bands are measured on independent builds.
        CircleMaker3D* maker = NewMaker();
        const SectorData sector = ArcItem::DealRadius(ring, 120.0f);
        maker->CreateBySectorData(ShapeTypeEnum::Circle, sector, Glass(), 0.15f, 0.15f, 1);
        // Half of the 0.15 passed to the build. The drawn mesh may reach this far past either
        // radius of the sector.
        const float cap = 0.075f;
        for (const glm::vec3& p : maker->circleMeshFilter()->GetMesh()->Vertices())
        {
            // Distance from the z axis. It can be compared with the sector's radii because the
            // merged vertices are stored relative to the ring's centre.
            const float r = std::hypot(p.x, p.y);
            EXPECT_GE(r, sector.innerRadius - cap - 1e-4f);
            EXPECT_LE(r, sector.outRadius + cap + 1e-4f);
            // 0.086 is the 0.075 half depth plus the 0.011 ridge measured in
            // TheBevelledPanelFacesTheCamera.
            EXPECT_LE(std::fabs(p.z), 0.086f + 1e-5f);
        }
        // The collider is the drawn band's side faces: from the inner edge to the outer one, and
        // nothing facing the camera.
        const auto& shape = *maker->circleCollider()->Mesh();
        // The collider must use less than a third of the drawn vertex count, which fails if the
        // whole drawn mesh is handed over as its shape.
        EXPECT_LT(shape.positions.size() * 3, maker->circleMeshFilter()->GetMesh()->Vertices().size());
        float nearest = 1e9f;
        float farthest = 0.0f;
        for (const glm::vec3& p : shape.positions)
        {
            nearest = std::min(nearest, std::hypot(p.x, p.y));
            farthest = std::max(farthest, std::hypot(p.x, p.y));
        }
        // The collider has to reach both radii without the cap margin allowed above; 0.01 leaves
        // room for small differences at the edges.
        EXPECT_NEAR(nearest, sector.innerRadius, 0.01f);
        EXPECT_NEAR(farthest, sector.outRadius, 0.01f);
        for (std::size_t i = 0; i + 2 < shape.indices.size(); i += 3)
        {
            const glm::vec3 a = shape.positions[shape.indices[i]];
            const glm::vec3 n = glm::cross(shape.positions[shape.indices[i + 1]] - a, shape.positions[shape.indices[i + 2]] - a);
            // A z share of at most 0.7 keeps the normal about 45 degrees or more away from the
            // view axis. The length is multiplied in rather than divided by, so a triangle of zero
            // area passes as 0 <= 0 instead of giving NaN.
            EXPECT_LE(std::fabs(n.z), 0.7f * glm::length(n));
        }
    }
}

TEST_F(CircleMaker3DTest, TheCentreSliceIsAWedgeOfHeightPointSix)
{
    CircleMaker3D* maker = NewMaker();
    maker->CreateBySectorData(ShapeTypeEnum::Circle, ArcItem::DealRadius(0, 90.0f), Glass(), 0.15f, 0.15f, 1);
    EXPECT_FLOAT_EQ(maker->circleHeight, 0.6f);
    // A zero inner width is what makes the pieces wedges that meet at the centre.
    EXPECT_FLOAT_EQ(maker->distanceBetweenInnerPoints, 0.0f);
    EXPECT_EQ(maker->CapCount(), 0);
    // Ring 0 loses no gap: the full 90 degrees at 3 degrees a piece give 30.
    EXPECT_EQ(maker->PieceCount(), 30);
}

TEST_F(CircleMaker3DTest, WithoutAMaterialNothingIsBuilt)
{
    CircleMaker3D* maker = NewMaker();
    maker->CreateBySectorData(ShapeTypeEnum::Circle, ArcItem::DealRadius(2, 90.0f), nullptr, 0.15f, 0.15f, 1);
    // The maker must stay unbuilt: no mesh filter, no pieces, and an Angle that did not take the
    // sector's 90 degrees.
    EXPECT_EQ(maker->circleMeshFilter(), nullptr);
    EXPECT_EQ(maker->PieceCount(), 0);
    EXPECT_FLOAT_EQ(maker->Angle, 30.0f);
}

TEST_F(CircleMaker3DTest, PolygonSideWidthsAreThePolygonsSides)
{
    CircleMaker3D* maker = NewMaker();
    const SectorData sector = ArcItem::DealRadius(4, 360.0f);
    maker->CreateBySectorData(ShapeTypeEnum::Polygon, sector, Glass(), 0.15f, 0.15f, 8);
    // The outer corners of the polygon lie on the sector's innerRadius, not on outRadius, so the
    // expected widths start from it.
    const float r = sector.innerRadius;
    // Half the angle of one side: 180 / 8 = 22.5 degrees. The middle of a side is then cos(half) *
    // r from the centre, and the side is 2 * r * sin(half) long.
    const float half = glm::pi<float>() / 8.0f;
    EXPECT_NEAR(maker->outerCircleRadius, std::cos(half) * r, 1e-5f);
    EXPECT_NEAR(maker->distanceBetweenOuterPoints, 2.0f * r * std::sin(half), 1e-5f);
    // Moving a side inwards by 0.15 moves its corners by 0.15 / cos(22.5 degrees), about 0.162,
    // along the radius, so the inner side is measured from that smaller radius.
    EXPECT_NEAR(maker->distanceBetweenInnerPoints, 2.0f * (r - 0.15f / std::cos(half)) * std::sin(half), 1e-5f);
}

TEST_F(CircleMaker3DTest, PiecesAndCapsGoBackToTheirPools)
{
    C3SegmentPool& pool = C3SegmentPool::instance();
    CircleMaker3D* maker = NewMaker();
    maker->CreateBySectorData(ShapeTypeEnum::Circle, ArcItem::DealRadius(5, 300.0f), Glass(), 0.15f, 0.15f, 1);
    EXPECT_GT(maker->PieceCount(), 90);
    // Merging copies the geometry, so the pieces are free again although PieceCount still reports
    // them.
    EXPECT_TRUE(pool.busyMeshSegment.empty());
    EXPECT_EQ(pool.list_busyboundary.size(), 2u);
    EXPECT_EQ(pool.list_busyCombine.size(), 1u);

    // A rebuild keeps its caps and merge object.
    maker->CreateBySectorData(ShapeTypeEnum::Circle, ArcItem::DealRadius(4, 300.0f), Glass(), 0.15f, 0.15f, 1);
    EXPECT_EQ(pool.list_busyboundary.size(), 2u);
    EXPECT_EQ(pool.list_busyCombine.size(), 1u);

    maker->BackBoundary();
    EXPECT_TRUE(pool.list_busyboundary.empty());
    EXPECT_TRUE(pool.list_busyCombine.empty());
    EXPECT_EQ(pool.list_unuseboundary.size(), 2u);
    EXPECT_EQ(pool.list_unuseCombine.size(), 1u);
}

TEST_F(CircleMaker3DTest, TooManySlotsLeaveNothingToBuildButDoNotBreak)
{
    CircleMaker3D* maker = NewMaker();
    // 360 / 40 = 9 degrees is less than ring 1's gap of 14.55.
    maker->CreateBySectorData(ShapeTypeEnum::Circle, ArcItem::DealRadius(1, 9.0f), Glass(), 0.15f, 0.15f, 1);
    // The shortened angle is 9 - 14.55 = -5.55 degrees. It must end as zero pieces, not as a
    // negative count, and leave no piece checked out of the pool.
    EXPECT_EQ(maker->PieceCount(), 0);
    EXPECT_TRUE(C3SegmentPool::instance().busyMeshSegment.empty());
}

TEST_F(CircleMaker3DTest, MarkersSitOnTheMeanRadiusUnderTheRing)
{
    CircleMaker3D* maker = NewMaker();
    const SectorData sector = ArcItem::DealRadius(3, 90.0f);
    maker->CreateBySectorData(ShapeTypeEnum::Circle, sector, Glass(), 0.15f, 0.15f, 1);
    const auto markers = maker->GetPointByAngle(4, 360.0f);
    ASSERT_EQ(markers.size(), 4u);
    engine::SceneObject* ring = maker->GetObject()->Parent()->Parent();
    const float mean = (sector.innerRadius + sector.outRadius) / 2.0f;
    // Four markers over 360 degrees are 90 degrees apart, beginning at the top and running
    // clockwise as seen from +z.
    const glm::vec3 expected[] = {{0, mean, 0}, {mean, 0, 0}, {0, -mean, 0}, {-mean, 0, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(markers[i]->Parent(), ring);
        EXPECT_NEAR(glm::distance(markers[i]->GetTransform().LocalPosition(), expected[i]), 0.0f, 1e-5f);
    }
    for (auto* marker : markers)
    {
        // The markers are borrowed from the pool and have to be returned one by one. The loop runs
        // over the test's own list, so the pool may change its busy list meanwhile.
        C3SegmentPool::instance().BackNullObj(marker);
    }
    EXPECT_TRUE(C3SegmentPool::instance().list_busyNullObj.empty());
}
} // namespace

namespace
{
TEST_F(CircleMaker3DTest, ARebuildWithoutCapsMergesNoneOfTheOldOnes)
{
    CircleMaker3D* maker = NewMaker();
    maker->CreateBySectorData(ShapeTypeEnum::Circle, ArcItem::DealRadius(1, 90.0f), Glass(), 0.15f, 0.15f, 1);
    ASSERT_EQ(maker->CapCount(), 2);
    // The gap leaves 4.45 degrees of the 19, which is one piece without caps. The two caps of the
    // first build must not be merged into this mesh.
    maker->CreateBySectorData(ShapeTypeEnum::Circle, ArcItem::DealRadius(1, 19.0f), Glass(), 0.15f, 0.15f, 1);
    EXPECT_EQ(maker->CapCount(), 0);
    // One open bevelled piece and nothing else.
    EXPECT_EQ(maker->circleMeshFilter()->GetMesh()->VertexCount(), 40);
}
} // namespace
