/*
 * Follows gold pieces from a break on the field to the gold counter in the interface. An effect is
 * borrowed from the segment pool, placed under the interface root and started by one of several
 * SetValue overloads. Its pieces burst outwards, turn for the counter, hide on landing, and the
 * effect then returns to the pool. The tests count eventUpdateGold, raised once as each piece
 * turns, and compare it with the flying and visible pieces. The gold panel must be open first,
 * because the flight target is taken from its bar.
 */
#include "game/screens/WidgetFixture.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "gameplay/C3SegmentPool.h"
#include "gameplay/CenterBreak.h"
#include "presentation/GameGoldBreakEff.h"
#include "screens/InterfacePoint.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The gold counter open under the interface root, the field pools with the shipped effect template,
// and a main 3D camera looking at the field from +z.
class GameGoldBreakEffTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // Fills CenterBreak::startGoldBreak, which the last test calls as the field would.
        GameGoldBreakEff::InstallBreakHooks();
        Panels().OpenPanel(PanelName::GameGoldPanel);
        // Opening the panel sets this static reference. A fatal failure here keeps the test body
        // from running without a target.
        ASSERT_NE(GameGoldPanel::GoldBarTrans.Get(), nullptr);
        engine::Scene& scene = engine::Scene::Current();
        engine::SceneObject* eye = scene.CreateObject("Camera3d");
        eye->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
        eye->AddComponent<engine::Camera>()->isMain = true;
        pool = scene.CreateObject("Pool")->AddComponent<C3SegmentPool>();
        updates = GameGoldBreakEff::eventUpdateGold.Connect([this] { ++raised; });
    }

    GameGoldBreakEff& Take()
    {
        GameGoldBreakEff* effect = GameGoldBreakEff::PlaceUnderInterface(pool->GetGoldEffectObject());
        EXPECT_NE(effect, nullptr) << "Prefab/effect_goldbreak carries the effect";
        return *effect;
    }

    // Markers on the field, as the arcs lend them.
    std::vector<engine::SceneObject*> Markers(const std::vector<glm::vec3>& points)
    {
        std::vector<engine::SceneObject*> markers;
        for (const glm::vec3& point : points)
        {
            engine::SceneObject* marker = engine::Scene::Current().CreateObject("Marker");
            marker->GetTransform().SetPosition(point);
            markers.push_back(marker);
        }
        return markers;
    }

    // Uses each piece's own flag, so the count does not depend on whether a parent is active.
    // Empty refs count as hidden.
    static int Shown(const GameGoldBreakEff& effect)
    {
        int shown = 0;
        for (const engine::ObjectRef& piece : effect.clip_items)
        {
            shown += piece && piece->ActiveSelf() ? 1 : 0;
        }
        return shown;
    }

    C3SegmentPool* pool = nullptr;
    int raised = 0;
    engine::Connection updates;
};

// start hides which SetValue overload a case uses, so one loop can run them all against the
// expected number of pieces.
struct BreakCase
{
    const char* name;
    std::function<void(GameGoldBreakEff&, const std::vector<engine::SceneObject*>&)> start;
    int pieces;
};

TEST_F(GameGoldBreakEffTest, EveryPieceTurnsForTheCounterOnceAndLandsOnIt)
{
    // For polygons the pieces are divided over the edges as integers and 2 are added to each: 9 /
    // 2 = 4, then (4 + 2) x 2 = 12. With 0 pieces over 4 edges, 2 x 4 = 8 still fly.
    const std::vector<BreakCase> cases = {
        {"round arc: one piece per marker", [](GameGoldBreakEff& e, const auto& m) { e.SetValue(m); }, 4},
        {"prop cube: 20 from one point", [](GameGoldBreakEff& e, const auto& m) { e.SetValue(m[0], 20, false); },
         20},
        {"gold centre: 100 from one point",
         [](GameGoldBreakEff& e, const auto& m) { e.SetValue(m[0], 100, true); }, 100},
        {"polygon, 9 over 2 edges: 4 + 2 per edge",
         [](GameGoldBreakEff& e, const auto& m) { e.SetValue(m, 9, 2); }, 12},
        {"polygon with no pieces still flies 2 per edge",
         [](GameGoldBreakEff& e, const auto& m) { e.SetValue(m, 0, 4); }, 8},
    };
    for (const BreakCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        raised = 0;
        GameGoldBreakEff& effect = Take();
        c.start(effect, Markers({{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f}, {-1.0f, 2.0f, 0.0f}}));
        EXPECT_EQ(effect.FlyingCount(), c.pieces);
        EXPECT_EQ(Shown(effect), c.pieces);
        // The bar is converted into the effect's own space, because targetPos is compared with the
        // pieces' local positions.
        const glm::vec3 counter = InterfacePoint::LocalPointOf(GameGoldPanel::GoldBarTrans->GetTransform(),
                                                               *effect.GetComponent<engine::RectTransform>());
        EXPECT_LT(glm::distance(effect.targetPos, counter), 0.01f);

        // The burst lasts at least 0.1 s and at most 0.4 s; each piece turns for the counter at its end.
        Wait(0.09f);
        EXPECT_EQ(raised, 0) << "no piece has finished its burst";
        // The total is now 0.42 s, just past the longest burst of 0.4 s.
        Wait(0.33f);
        EXPECT_EQ(raised, c.pieces) << "every burst has ended";
        Wait(0.4f);
        EXPECT_EQ(raised, c.pieces) << "once per piece";
        EXPECT_EQ(effect.FlyingCount(), 0);
        EXPECT_EQ(Shown(effect), 0) << "pieces hide as they land";
        // Looks at this case's pieces alone, since a reused effect can hold more from an earlier,
        // larger break. Hidden pieces keep the position they landed on.
        for (int k = 0; k < c.pieces; ++k)
        {
            const engine::ObjectRef& piece = effect.clip_items[static_cast<std::size_t>(k)];
            EXPECT_LT(glm::distance(piece->GetTransform().LocalPosition(), effect.targetPos), 0.5f);
        }
    }
}

TEST_F(GameGoldBreakEffTest, EffectGoesBackToThePoolAfterEachEnabling)
{
    for (int use = 0; use < 2; ++use)
    {
        SCOPED_TRACE(use);
        GameGoldBreakEff& effect = Take();
        effect.SetValue(Markers({{0.0f, 0.0f, 0.0f}})[0], 20, false);
        EXPECT_TRUE(effect.GetObject()->ActiveInHierarchy());
        // ReturnTime is read after SetValue has started the flight. The checks fall 0.05 s before
        // and after it.
        Wait(effect.ReturnTime() - 0.05f);
        EXPECT_EQ(pool->list_busyGoldEffect.size(), 1u) << "still flying";
        Wait(0.1f);
        EXPECT_TRUE(pool->list_busyGoldEffect.empty());
        // On the second pass a size of 1 also shows that the pool made no second object.
        ASSERT_EQ(pool->list_GoldEffect.size(), 1u);
        EXPECT_EQ(pool->list_GoldEffect.front().Get(), effect.GetObject()) << "the same object is reused";
        // The parent's state is what hides the effect here, so the check needs the hierarchy and
        // not the object's own flag.
        EXPECT_FALSE(effect.GetObject()->ActiveInHierarchy()) << "parked under the inactive container";
    }
}

TEST_F(GameGoldBreakEffTest, PiecesAreReusedByIndexAndSurplusOnesHidden)
{
    GameGoldBreakEff& effect = Take();
    engine::SceneObject* from = Markers({{0.0f, 1.0f, 0.0f}})[0];
    effect.SetValue(from, 20, false);
    ASSERT_EQ(effect.clip_items.size(), 20u);
    const engine::ObjectRef first = effect.clip_items.front();
    for (const engine::ObjectRef& piece : effect.clip_items)
    {
        const float scale = piece->GetTransform().LocalScale().x;
        EXPECT_GE(scale, 15.0f);
        EXPECT_LE(scale, 29.0f);
        EXPECT_GT(piece->ChildCount(), 0) << "the model is the piece's first child";
    }
    // A second break before the first has landed takes the pieces over.
    Wait(0.2f);
    // At 0.2 s some bursts, which last 0.1 to 0.4 s, can still be running. The new break uses the
    // first 5 of the 20 pieces and hides the other 15 without dropping them from the list.
    effect.SetValue(from, 5, false);
    EXPECT_EQ(effect.clip_items.size(), 20u);
    EXPECT_EQ(effect.clip_items.front(), first);
    EXPECT_EQ(Shown(effect), 5);
    // Reset after the takeover, so turns from the first 0.2 s are left out. An old motion still
    // running on a piece would push the count above 5.
    raised = 0;
    Wait(0.9f);
    EXPECT_EQ(raised, 5) << "the pieces taken over turn only once, for the new break";
}

TEST_F(GameGoldBreakEffTest, PolygonMarkersWalkTheirEdgesAndTheLastEdgeClosesTheShape)
{
    GameGoldBreakEff& effect = Take();
    // Two corners and two edges: the second edge runs back to where the first corner started.
    const std::vector<engine::SceneObject*> corners = Markers({{-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}});
    // With no pieces each edge has 2 points, the second halfway: -2 + 4 / 2 = 0. The closing edge
    // must use the first corner's starting place. Aiming at its moved marker, now at 0, would
    // leave the second marker at 1.
    effect.SetValue(corners, 0, 2);
    // Each marker ends at the last of its edge's 2 points: halfway along.
    EXPECT_LT(glm::distance(corners[0]->GetTransform().Position(), glm::vec3(0.0f)), 1e-4f);
    EXPECT_LT(glm::distance(corners[1]->GetTransform().Position(), glm::vec3(0.0f)), 1e-4f);
    EXPECT_EQ(effect.FlyingCount(), 4);

    // More edges than corners fly the edges there are.
    engine::SceneObject* corner = Markers({{0.0f, 0.0f, 0.0f}})[0];
    // One corner gives one edge, so the 3 pieces are divided by 1 and not by 5: 3 + 2 = 5. Naming
    // the vector type selects the overload for corners over the one for a single object.
    effect.SetValue(std::vector<engine::SceneObject*>{corner}, 3, 5);
    EXPECT_EQ(effect.FlyingCount(), 5) << "one edge of 3 + 2 pieces";
}

TEST_F(GameGoldBreakEffTest, OverlappingLandingsHopTheCounterOnceAtATime)
{
    engine::SceneObject* bar = GameGoldPanel::GoldBarTrans.Get();
    Take().SetValue(Markers({{0.0f, 0.0f, 0.0f}})[0], 30, false);
    // The first effect is still in use, so the pool has to supply a second one and the two flights
    // overlap.
    Take().SetValue(Markers({{1.0f, 1.0f, 0.0f}})[0], 30, false);
    bool hopped = false;
    float highest = 0.0f;
    for (float t = 0.0f; t < 1.0f; t += engine::Clock::FixedDelta())
    {
        Step();
        // canjump is false while a hop is under way. Sampling both values every step catches hops
        // that start and end inside the second.
        hopped = hopped || !GoldFlyPanel::canjump;
        highest = std::max(highest, bar->GetTransform().LocalPosition().y - GameGoldPanel::kGoldBarRest.y);
    }
    EXPECT_TRUE(hopped);
    // One hop rises 5 units, so a second hop started on top of the first would go higher.
    EXPECT_LE(highest, 5.0f + 1e-3f) << "hops never stack";
    EXPECT_TRUE(GoldFlyPanel::canjump);
    EXPECT_LT(glm::distance(bar->GetTransform().LocalPosition(), GameGoldPanel::kGoldBarRest), 1e-3f);
}

TEST_F(GameGoldBreakEffTest, CentreBreakFromTheFieldHookFliesItsHundredPieces)
{
    ASSERT_TRUE(CenterBreak::startGoldBreak);
    engine::SceneObject* from = Markers({{0.0f, 0.5f, 0.0f}})[0];
    // The effect comes straight from the pool without Take, so the hook itself has to place it
    // under the interface root.
    CenterBreak::startGoldBreak(pool->GetGoldEffectObject(), from, 100);
    ASSERT_EQ(pool->list_busyGoldEffect.size(), 1u);
    engine::SceneObject* object = pool->list_busyGoldEffect.front().Get();
    EXPECT_EQ(object->Parent(), &Panels().PanelParent()->GetObject()) << "under the interface root";
    EXPECT_EQ(object->GetComponent<GameGoldBreakEff>()->FlyingCount(), 100);
    // 0.85 s is enough for the hundred pieces to turn and land and for the effect to return to the
    // pool.
    Wait(0.85f);
    EXPECT_EQ(raised, 100);
    EXPECT_TRUE(pool->list_busyGoldEffect.empty());
}
} // namespace
