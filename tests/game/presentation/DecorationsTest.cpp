/*
 * Runs the game's scene decorations in small hand-built scenes: a glass fade, a scrolling texture,
 * a background fit, trails, a sweeping boundary line and a star grid. Components are wired through
 * their public fields, then time is stepped and the result is read back from materials, transforms
 * or active flags. Where enabling starts the behaviour, the object stays inactive until its fields
 * are filled. Time adds up within a test, so a later check depends on the steps before it. The
 * background ratio is plain arithmetic and needs no scene.
 */
#include "support/EngineFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "framework/SingletonRegistry.h"
#include "presentation/C3ChooseBG.h"
#include "presentation/C3GameGrid.h"
#include "presentation/GameBoundaryLine.h"
#include "presentation/GameCenterItem.h"
#include "presentation/GameTrailBG.h"
#include "presentation/GameTrailItem.h"
#include "presentation/UVAnimation.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <set>
#include <string>

namespace
{
class DecorationsTest : public SingletonFixture
{
protected:
    static engine::SceneObject* Object(const std::string& name, engine::SceneObject* parent = nullptr)
    {
        return engine::Scene::Current().CreateObject(name, parent);
    }
};

TEST_F(DecorationsTest, CentreSolidFadesInAndRestartsWhenShownAgain)
{
    auto glass = std::make_shared<engine::Material>("Custom/MyGlass");
    glass->SetFloat("_Transparency", 0.8f);
    engine::SceneObject* centre = Object("Centre");
    // The centre stays inactive while the shapes are attached, so the first fade starts with
    // mesh_centers complete.
    centre->SetActive(false);
    GameCenterItem* item = centre->AddComponent<GameCenterItem>();
    for (int i = 0; i < 4; ++i)
    {
        engine::MeshRenderer* mesh = Object("shape" + std::to_string(i), centre)->AddComponent<engine::MeshRenderer>();
        // The four shapes share one material, which lets the test follow the fade by reading glass
        // alone.
        mesh->SetSharedMaterial(glass);
        item->mesh_centers.emplace_back(mesh);
    }

    centre->SetActive(true);
    EXPECT_FLOAT_EQ(glass->GetFloat("_Transparency"), 0.0f);
    StepSeconds(0.5f);
    // Half of 0.8 after half a second fits a steady fade of about one second. The 0.02 margin
    // equals 0.025 s of that fade.
    EXPECT_NEAR(glass->GetFloat("_Transparency"), 0.4f, 0.02f);
    // Shown again halfway: the fade starts over and still ends on the set's value.
    centre->SetActive(false);
    // The material stands near 0.4 at this moment. A fade that took the current value as its goal
    // would stop there, and the final check for 0.8 would catch it.
    centre->SetActive(true);
    EXPECT_FLOAT_EQ(glass->GetFloat("_Transparency"), 0.0f);
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(glass->GetFloat("_Transparency"), 0.8f);
    for (int i = 0; i < 4; ++i)
    {
        // The component picks idx itself, so the test accepts whichever shape it names as long as
        // the other three are hidden.
        EXPECT_EQ(item->mesh_centers[i].Get()->gameObject()->ActiveSelf(), i == item->idx) << i;
    }
}

TEST_F(DecorationsTest, ScrollingTextureWrapsAndAStillOneKeepsItsOffset)
{
    struct Case
    {
        glm::vec2 speed;
        std::vector<float> offsets; // x after each 0.1 s frame
    };
    // 6 per second at 0.1 s frames moves 0.6 a frame: 0.6, 1.2 - 1, 0.8.
    const Case cases[] = {{{6.0f, 0.0f}, {0.6f, 0.2f, 0.8f}}, {{-6.0f, 0.0f}, {-0.6f, -0.2f, -0.8f}},
                          {{0.0f, 0.0f}, {0.25f, 0.25f, 0.25f}}};
    // Wrapping keeps the sign of the motion: at -0.6 a frame the second step reaches -1.2 and
    // becomes -0.2, not 0.8. The zero-speed case starts from 0.25 to show that a still texture
    // keeps a non-zero offset.
    for (const Case& c : cases)
    {
        ResetEngine();
        engine::SceneObject* lines = Object("Lines");
        engine::MeshRenderer* renderer = lines->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<engine::Material>("Ringshot/Additive"));
        lines->SetActive(false);
        UVAnimation* uv = lines->AddComponent<UVAnimation>();
        uv->uvOffsetSpeed = c.speed;
        uv->uvDefaultOffset = c.speed == glm::vec2(0.0f) ? glm::vec2(0.25f, 0.0f) : glm::vec2(0.0f);
        uv->matDefaultColor = {0.2f, 0.4f, 0.6f, 1.0f};
        uv->pauseTimer = true;
        // Enabled last, so the first frame already runs with the speed, default offset and colour
        // set above.
        lines->SetActive(true);
        for (float expected : c.offsets)
        {
            Step(1, 0.1f);
            EXPECT_NEAR(uv->Mat()->GetTextureOffset("_MainTex").x, expected, 1e-4f) << c.speed.x;
        }
        EXPECT_EQ(uv->Mat()->GetColor("_TintColor"), uv->matDefaultColor);
        lines->SetActive(false);
        // Disabling puts the offset back to zero and not to uvDefaultOffset: the still case drops
        // from 0.25 to 0 here.
        EXPECT_EQ(uv->Mat()->GetTextureOffset("_MainTex"), glm::vec2(0.0f));
    }
}

TEST(C3ChooseBGRatio, ReferenceAspectIsOneAndTheFlagsBoundIt)
{
    struct Case
    {
        float width, height;
        bool expand, maxOne, minOne;
        float expected;
    };
    // The reference size is 576 x 1024. At width 768, expand gives 768 / 576 = 4/3, and without it
    // the ratio is the inverse, 0.75. Max_One lowers 4/3 to 1, and Min_One raises 480 / 576 = 0.83
    // to 1.
    const Case cases[] = {
        {576, 1024, true, false, false, 1.0f},       {768, 1024, true, false, false, 4.0f / 3.0f},
        {768, 1024, true, true, false, 1.0f},        {768, 1024, false, false, false, 0.75f},
        {480, 1024, true, false, true, 1.0f},        {480, 1024, true, false, false, 480.0f / 576.0f},
    };
    for (const Case& c : cases)
    {
        C3ChooseBG bg;
        bg.expand = c.expand;
        bg.Max_One = c.maxOne;
        bg.Min_One = c.minOne;
        EXPECT_NEAR(bg.Ratio(c.width, c.height), c.expected, 1e-5f) << c.width << " x " << c.height;
    }
}

TEST_F(DecorationsTest, FirstTrailOpensAtOnceAndBusyTrailsOpenNone)
{
    engine::SceneObject* bgObject = Object("Trails");
    GameTrailBG* bg = bgObject->AddComponent<GameTrailBG>();
    std::vector<GameTrailItem*> items;
    for (int i = 0; i < 2; ++i)
    {
        // Hidden from the start, as in the scene: never shown, so never closed.
        engine::SceneObject* trailObject = Object("trail" + std::to_string(i), bgObject);
        trailObject->SetActive(false);
        GameTrailItem* item = trailObject->AddComponent<GameTrailItem>();
        item->trailrender = engine::Handle<engine::TrailRenderer>(trailObject->AddComponent<engine::TrailRenderer>());
        bg->alltrail.emplace_back(item);
        items.push_back(item);
    }
    // Counts afresh on each call from the objects' own active flags, which is where opening and
    // closing a trail shows.
    const auto shown = [&] {
        return static_cast<int>(std::count_if(items.begin(), items.end(),
                                              [](GameTrailItem* t) { return t->gameObject()->ActiveSelf(); }));
    };
    bg->Open();
    EXPECT_EQ(shown(), 1);
    // The test does not assume which of the two trails opens first, so it looks for the visible
    // one.
    GameTrailItem* first = items[0]->gameObject()->ActiveSelf() ? items[0] : items[1];
    EXPECT_FLOAT_EQ(first->trailrender.Get()->Settings().time, 1.0f);
    EXPECT_EQ(first->trailrender.Get()->Settings().startColour, bg->color_nomal);
    EXPECT_TRUE(bg->OpenOneTrail());
    EXPECT_EQ(shown(), 2);
    // Both trails are showing, so none is left to open and the call returns false.
    EXPECT_FALSE(bg->OpenOneTrail());
    // A trail that just closed waits a second before it may open again.
    first->CloseSelf();
    // No time has passed since the close, so one trail is still showing and the other is still
    // waiting.
    EXPECT_FALSE(bg->OpenOneTrail());
    StepSeconds(1.1f);
    EXPECT_TRUE(bg->OpenOneTrail());
}

// The first sweep runs from where the template put the line; every later one from just below the bottom,
// 1320 units in 8.8 s.
TEST_F(DecorationsTest, BoundaryLineSweepsFromItsPlaceThenFromBelowForever)
{
    engine::SceneObject* object = Object("BoundaryLine");
    auto* rect = object->AddComponent<engine::RectTransform>();
    // The position is set before the line component is added because the first sweep starts from
    // it. 300 + 900 ends at 1200, the same top that -120 + 1320 gives for the later sweeps.
    rect->SetAnchoredPosition({0.0f, 300.0f});
    object->AddComponent<GameBoundaryLine>();
    Step(); // started: 900 units at 150 a second
    StepSeconds(3.0f);
    // 300 + 3 x 150 = 750. The margin of 5 units is a thirtieth of a second of travel.
    EXPECT_NEAR(rect->AnchoredPosition().y, 750.0f, 5.0f);
    StepSeconds(3.1f); // the first sweep ended at 6 s
    EXPECT_NEAR(rect->AnchoredPosition().y, -120.0f + 150.0f * 0.1f, 5.0f) << "back below the bottom";
    StepSeconds(8.6f);
    // 8.7 s into the second sweep the line is at 1185, 15 units short of the top, so the next 0.2
    // s carries it into the third.
    EXPECT_NEAR(rect->AnchoredPosition().y, -120.0f + 150.0f * 8.7f, 5.0f);
    StepSeconds(0.2f);
    EXPECT_NEAR(rect->AnchoredPosition().y, -120.0f + 150.0f * 0.1f, 5.0f) << "and again, 8.8 s after";
}

TEST_F(DecorationsTest, StarGridPlacesStarsOnDistinctLinesAndEndsAFrameLater)
{
    engine::SceneObject* gridObject = Object("Grid");
    C3GameGrid* grid = gridObject->AddComponent<C3GameGrid>();
    engine::SceneObject* line = Object("line");
    engine::SceneObject* star = Object("star");
    grid->obj_item = line->Ref();
    grid->obj_star = star->Ref();
    grid->parent_horizontal = Object("horizontal", gridObject)->Ref();
    grid->parent_vertical = Object("vertical", gridObject)->Ref();
    grid->parent_star = Object("stars", gridObject)->Ref();
    EXPECT_EQ(grid->LineCount(), 41);
    grid->IniGrid();
    ASSERT_EQ(grid->list_horizontal.size(), 41u);
    ASSERT_EQ(grid->list_star.size(), 41u);
    EXPECT_EQ(grid->list_vertical[40].Get()->GetTransform().LocalPosition().y, 10.0f);

    int ended = 0;
    auto connection = C3GameGrid::eventGameGridEnd.Connect([&] { ++ended; });
    grid->PlayStarGrid();
    std::set<std::string> vertical, horizontal;
    // A star's name joins a vertical and a horizontal part with an underscore. 41 distinct values
    // on both sides for 41 stars mean that no line is used twice in either direction.
    for (const engine::ObjectRef& ref : grid->list_star)
    {
        const std::string& name = ref.Get()->Name();
        const auto cut = name.find('_');
        ASSERT_NE(cut, std::string::npos) << name;
        vertical.insert(name.substr(0, cut));
        horizontal.insert(name.substr(cut + 1));
    }
    EXPECT_EQ(vertical.size(), 41u);
    EXPECT_EQ(horizontal.size(), 41u);
    // The end event is not raised inside PlayStarGrid. It comes with the next frame, and by then
    // the parent of the horizontal lines is hidden.
    EXPECT_EQ(ended, 0);
    Step();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(grid->parent_horizontal.Get()->ActiveSelf());
}
} // namespace
