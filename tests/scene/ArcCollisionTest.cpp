#include "tests/game/gameplay/FieldPiecesFixture.h"

#include "engine/core/Format.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/RingSlotLimits.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr float kBallRadius = 0.08f;

// Balls fired at game speed at rings of unbreakable arcs: none may come out on the inside.
class ArcCollisionTest : public FieldPiecesFixture
{
protected:
    void SetUp() override
    {
        FieldPiecesFixture::SetUp();
        // Nothing but the ring in the ball's way.
        engine::Scene::Current().Destroy(wall);
        Step();
    }

    // A probe ball as the launcher fires it: dynamic, swept, elastic, no gravity.
    engine::Rigidbody* Fire(glm::vec3 from, glm::vec3 velocity)
    {
        engine::SceneObject* probe = engine::Scene::Current().CreateObject("probe");
        probe->GetTransform().SetPosition(from);
        auto* body = probe->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->continuous = true;
        auto* collider = probe->AddComponent<engine::SphereCollider>();
        collider->radius = kBallRadius;
        collider->bounciness = 1.0f;
        collider->friction = 0.0f;
        body->SetVelocity(velocity);
        return body;
    }

    struct Flight
    {
        float nearest = 1e9f; // closest approach to the point watched
        float last = 0.0f;    // distance at the end
    };

    Flight Watch(engine::Rigidbody* ball, glm::vec3 point, float seconds)
    {
        Flight flight;
        const double end = engine::Clock::Time() + seconds;
        while (engine::Clock::Time() < end)
        {
            Step();
            const float d = glm::distance(ball->GetTransform().Position(), point);
            flight.nearest = std::min(flight.nearest, d);
            flight.last = d;
        }
        return flight;
    }

    static std::string Slots(int count)
    {
        std::string text = "0";
        for (int i = 1; i < count; ++i)
        {
            text += ",0";
        }
        return text;
    }
};

TEST_F(ArcCollisionTest, NoBallPassesThroughAnUnbrokenRoundOrPolygonRing)
{
    // Ring speeds: still, the fastest shipped ring, and that ring boosted and sped up.
    const float ringSpeeds[] = {0.0f, 126.0f, 126.0f * 2.2f * 3.0f};
    // Ball speeds: the launcher's 5, and 5 with the largest skin speed bonus.
    const float ballSpeeds[] = {5.0f, 10.0f};
    const ShapeTypeEnum shapes[] = {ShapeTypeEnum::Circle, ShapeTypeEnum::Polygon};
    int flights = 0;
    for (ShapeTypeEnum shape : shapes)
    {
        for (int ring = 1; ring <= 5; ++ring)
        {
            const int slots = shape == ShapeTypeEnum::Circle ? 6 : std::max(RingSlotLimits::MinPolygonSides(ring), 6);
            ASSERT_TRUE(RingSlotLimits::CanBuild(shape, ring, slots));
            for (float ringSpeed : ringSpeeds)
            {
                for (float ballSpeed : ballSpeeds)
                {
                    CircleItem* item = MakeRing(ring, Slots(slots), shape, ringSpeed);
                    const SectorData band = ArcItem::DealRadius(ring, 360.0f / static_cast<float>(slots));
                    // A polygon's sides stand inside its sector: the inner edge of a side's middle.
                    const float inner =
                        shape == ShapeTypeEnum::Polygon
                            ? std::cos(glm::pi<float>() / static_cast<float>(slots)) * band.innerRadius - 0.15f
                            : band.innerRadius;
                    const glm::vec3 centre = item->GetTransform().Position();
                    for (int shot = 0; shot < 5; ++shot)
                    {
                        const float a = glm::radians(17.0f + 71.0f * static_cast<float>(shot));
                        const glm::vec3 dir(std::sin(a), std::cos(a), 0.0f);
                        engine::Rigidbody* ball = Fire(centre + dir * 3.4f, -dir * ballSpeed);
                        const Flight flight = Watch(ball, centre, 4.0f / ballSpeed);
                        SCOPED_TRACE(engine::Format("shape {0} ring {1} ring speed {2} ball speed {3} shot {4}",
                                                    static_cast<int>(shape), ring, ringSpeed, ballSpeed, shot));
                        EXPECT_GT(flight.nearest, inner) << "the ball came out inside the ring";
                        // It met the ring: it turned before the ring's far side.
                        EXPECT_LT(flight.nearest, band.outRadius + 0.3f);
                        engine::Scene::Current().Destroy(ball->GetObject());
                        ++flights;
                    }
                    item->ResetData();
                    engine::Scene::Current().Destroy(item->GetObject());
                    Step();
                }
            }
        }
    }
    EXPECT_EQ(flights, 2 * 5 * 3 * 2 * 5);
}

TEST_F(ArcCollisionTest, NoBallPassesThroughAPolyhedronSlot)
{
    for (int ring = 1; ring <= 5; ++ring)
    {
        for (float ballSpeed : {5.0f, 10.0f})
        {
            CircleItem* item = MakeRing(ring, Slots(8), ShapeTypeEnum::Polyhedron);
            Step();
            for (int slot = 0; slot < 8; slot += 3)
            {
                engine::SceneObject* solid = item->allarc[static_cast<std::size_t>(slot)]->circlemaker3d->SolidModel();
                ASSERT_NE(solid, nullptr);
                auto* renderer = solid->GetComponentInChildren<engine::MeshRenderer>();
                ASSERT_NE(renderer, nullptr);
                const engine::Bounds bounds = renderer->WorldBounds();
                const glm::vec3 target = bounds.Centre();
                const float size = std::min(bounds.Extents().x, bounds.Extents().y);
                const glm::vec3 out = glm::normalize(target - item->GetTransform().Position());
                engine::Rigidbody* ball = Fire(target + out * 2.5f, -out * ballSpeed);
                const Flight flight = Watch(ball, target, 3.0f / ballSpeed);
                SCOPED_TRACE(engine::Format("ring {0} ball speed {1} slot {2}", ring, ballSpeed, slot));
                // The ball meets the solid's skin: its centre never gets inside the solid.
                EXPECT_GT(flight.nearest, size * 0.5f + kBallRadius * 0.5f);
                EXPECT_LT(flight.nearest, size + kBallRadius + 0.05f);
                EXPECT_GT(flight.last, flight.nearest + 0.1f);
                engine::Scene::Current().Destroy(ball->GetObject());
            }
            item->ResetData();
            engine::Scene::Current().Destroy(item->GetObject());
            Step();
        }
    }
}

TEST_F(ArcCollisionTest, ABrokenArcLetsTheBallThrough)
{
    // The check above means something only if a ball does pass where the arc is gone.
    CircleItem* item = MakeRing(3, "0,0,0,0");
    const glm::vec3 centre = item->GetTransform().Position();
    // Slot 0 spans the first quarter clockwise from the top; hide it as a break does.
    item->allarc[0]->GetObject()->SetActive(false);
    Step();
    const float a = glm::radians(45.0f);
    const glm::vec3 dir(std::sin(a), std::cos(a), 0.0f);
    engine::Rigidbody* ball = Fire(centre + dir * 3.0f, -dir * 5.0f);
    const Flight flight = Watch(ball, centre, 0.7f);
    EXPECT_LT(flight.nearest, 0.2f);
}
} // namespace
