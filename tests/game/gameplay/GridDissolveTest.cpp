/*
 * Checks when GridDissolve may close and what closing does to the renderer and the parent object.
 * PlayOpen has to come before PlayClose takes effect; PlayClose swaps the shared material, and
 * EndClose restores it and hides the parent.
 */
#include "tests/game/gameplay/FieldPiecesFixture.h"

#include "gameplay/GridDissolve.h"

namespace
{
class GridDissolveTest : public FieldPiecesFixture
{
protected:
    void SetUp() override
    {
        FieldPiecesFixture::SetUp();
        engine::Scene& scene = engine::Scene::Current();
        grid = scene.CreateObject("Grid");
        // A child of the grid, because closing hides the parent and not the object that carries
        // the component.
        engine::SceneObject* object = scene.CreateObject("Dissolve", grid);
        renderer = object->AddComponent<engine::MeshRenderer>();
        dissolve = object->AddComponent<GridDissolve>();
    }

    engine::SceneObject* grid = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    GridDissolve* dissolve = nullptr;
};

TEST_F(GridDissolveTest, AGridThatNeverOpenedDoesNotClose)
{
    const auto open = renderer->GetSharedMaterial();
    ASSERT_NE(open, nullptr);
    EXPECT_FLOAT_EQ(open->GetFloat("_Amount"), 0.0f);
    dissolve->PlayClose();
    // An unchanged material shows that no close began.
    EXPECT_EQ(renderer->GetSharedMaterial(), open);
    EXPECT_TRUE(grid->ActiveSelf());
}

TEST_F(GridDissolveTest, AnOpenedGridClosesAndHidesItsParent)
{
    dissolve->PlayOpen();
    const auto open = renderer->GetSharedMaterial();
    open->SetFloat("_Amount", 0.7f); // what the "open" clip leaves
    dissolve->PlayClose();
    EXPECT_NE(renderer->GetSharedMaterial(), open);
    // Called directly, so the test need not wait for the closing to run out.
    dissolve->EndClose();
    EXPECT_EQ(renderer->GetSharedMaterial(), open);
    EXPECT_FALSE(grid->ActiveSelf());
}
} // namespace
