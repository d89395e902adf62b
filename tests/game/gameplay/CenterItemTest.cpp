/*
 * Sends balls into the centre and records which events follow and in what order. A valid first
 * contact during play breaks the centre, marks the ball as used and ends with the win. Contacts
 * that do not qualify must leave both the centre and the ball untouched. The last test checks how
 * the shatter effect is prepared.
 */
#include "tests/game/gameplay/FieldPiecesFixture.h"

#include "engine/render/ParticleSystem.h"
#include "gameplay/CenterItem.h"

#include <string>
#include <vector>

namespace
{
class CenterItemTest : public FieldPiecesFixture
{
protected:
    void SetUp() override
    {
        FieldPiecesFixture::SetUp();
        PlayOn();
        engine::SceneObject* object = engine::Scene::Current().CreateObject("Center");
        centre = object->AddComponent<CenterItem>();
        // Builds a handler that notes a fixed name. It accepts whatever arguments an event passes,
        // so events with different signatures can share one list.
        auto record = [this](const char* what) { return [this, what](auto&&...) { order.emplace_back(what); }; };
        connections.push_back(CenterItem::eventBreakCenter.Connect(record("score")));
        connections.push_back(CenterItem::eventAddSkill.Connect(record("skill")));
        connections.push_back(CenterItem::eventHitEnergy.Connect(record("energy")));
        connections.push_back(NewCircleControl::eventContinueHit.Connect(record("streak")));
        connections.push_back(CenterItem::eventGameOver.Connect(record("won")));
    }

    CenterItem* centre = nullptr;
    std::vector<std::string> order;
    std::vector<engine::Connection> connections;
};

TEST_F(CenterItemTest, ABallBreaksTheCentreOnceInOrder)
{
    launcher->breakCount(1);
    C3Ball* ball = MakeBall();
    EXPECT_TRUE(centre->HitCenter(ball->GetObject()));
    EXPECT_EQ(order, (std::vector<std::string>{"score", "skill", "energy", "streak", "won"}));
    EXPECT_TRUE(ball->IsCollision());
    // The centre is rated on the streak and does not add to it.
    EXPECT_EQ(launcher->breakCount(), 1);

    // The ball is already marked as collided, so the second contact is refused and the list stays
    // at five entries.
    EXPECT_FALSE(centre->HitCenter(ball->GetObject()));
    EXPECT_EQ(order.size(), 5u);
}

TEST_F(CenterItemTest, OnlyBallsOnTheirFirstContactInPlayBreakIt)
{
    // Each row breaks one condition and keeps the others. The object is a real ball in all three,
    // so in the first row the name alone makes it count as something else.
    struct Case
    {
        const char* name;
        const char* object;
        bool paused;
        bool play;
    };
    const Case cases[] = {
        {"not a ball", "cube", false, true},
        {"paused", "ball_test", true, true},
        {"play off", "ball_test", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        control->SetGamePlay(c.play);
        control->eventGamePause(c.paused);
        engine::SceneObject* object = MakeBall()->GetObject();
        object->SetName(c.object);
        // The trigger is called directly, so the outcome does not depend on physics steps that the
        // pause might affect.
        centre->OnTriggerEnter(*object->GetComponent<engine::SphereCollider>());
        EXPECT_TRUE(order.empty());
        // A ball left untouched can still win once play goes on.
        EXPECT_FALSE(object->GetComponent<C3Ball>()->IsCollision());
        // The controller is shared by all rows, so both switches go back before the next one.
        control->eventGamePause(false);
        control->SetGamePlay(true);
    }
}

TEST_F(CenterItemTest, TheShatterTakesTheSchemesMaterialAndTheBoundaries)
{
    // Selects the material: the shatter uses model 2 + 3 = 5 for this big level.
    NewGamePanel::CurBigLevel = 3;
    engine::SceneObject* shatter = engine::Scene::Current().CreateObject("Shatter", centre->GetObject());
    auto* system = shatter->AddComponent<engine::ParticleSystem>();
    centre->allparsys = {shatter->Ref()};
    engine::SceneObject* wall = engine::Scene::Current().CreateObject("Boundary");
    control->allBoundryPanel = {wall->Ref()};

    centre->ShowEffCrazing();
    EXPECT_EQ(system->GetSharedMaterial(), control->GetModel(2 + 3));
    ASSERT_EQ(system->collisionPlanes.size(), 1u);
    // The plane is the boundary's own transform and not a copy of it, so the shards collide with
    // the wall where it stands.
    EXPECT_EQ(system->collisionPlanes.front(), &wall->GetTransform());
}
} // namespace
