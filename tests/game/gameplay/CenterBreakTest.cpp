/*
 * Plays the break of the centre and checks the order of its effects: the rings are cleared, then
 * the interface is told to close, and the end is announced last. The order is tested by calling
 * the steps directly and again by letting the shipped animation clips trigger them.
 */
#include "tests/game/gameplay/FieldPiecesFixture.h"

#include "engine/anim/Animator.h"
#include "gameplay/CenterBreak.h"

#include <string>
#include <vector>

namespace
{
class CenterBreakTest : public FieldPiecesFixture
{
protected:
    void SetUp() override
    {
        FieldPiecesFixture::SetUp();
        ring = MakeRing(3, "1,1,1");
        // The list is indexed by ring number, so ring 3 needs three empty places before it.
        control->allcircle = {nullptr, nullptr, nullptr, ring};
        engine::Scene& scene = engine::Scene::Current();
        engine::SceneObject* object = scene.CreateObject("CenterBreak");
        normal = scene.CreateObject("NomalCenter");
        normal->SetActive(false);
        breaker = object->AddComponent<CenterBreak>();
        breaker->eff_NomalCenter = normal->Ref();
        // The handler looks at the ring at the moment of the event, so the recorded text tells
        // whether clearing came first.
        connections.push_back(CenterBreak::eventCloseGameUI.Connect([this] {
            order.push_back(ring->allarc.empty() ? "ui after clear" : "ui before clear");
        }));
        connections.push_back(CenterBreak::eventCenterBreakEnd.Connect([this] { order.push_back("end"); }));
    }

    CircleItem* ring = nullptr;
    engine::SceneObject* normal = nullptr;
    CenterBreak* breaker = nullptr;
    std::vector<std::string> order;
    std::vector<engine::Connection> connections;
};

TEST_F(CenterBreakTest, ClearingTheRingsComesBeforeTheInterfaceGoes)
{
    breaker->ClearCircle();
    EXPECT_EQ(order, (std::vector<std::string>{"ui after clear"}));
    EXPECT_TRUE(normal->ActiveSelf());
    breaker->PlayWin();
    EXPECT_EQ(order.back(), "end");
}

TEST_F(CenterBreakTest, TheShippedClipsClearBeforeTheyEnd)
{
    auto* animator = breaker->GetObject()->AddComponent<engine::Animator>();
    for (const char* state : {"next", "end"})
    {
        SCOPED_TRACE(state);
        order.clear();
        // The previous clip has emptied the ring, so it is built again. Otherwise the second pass
        // would report a clear ring whatever the order.
        ring->CreateNewLevel(3, OneCircleData(0.0f, 1.0f, "1,1,1", 0, 0, 1, 2));
        animator->AddState(state, engine::AnimationClip::Load(std::string("Anim/centerbreak_") + state));
        animator->Play(state);
        StepSeconds(3.0f);
        EXPECT_EQ(order, (std::vector<std::string>{"ui after clear", "end"}));
    }
}
} // namespace
