/*
 * Checks the level controller's rules without building a full level: streak ratings, glass choice
 * and pooling, pause and play state, missing table rows, and the counter that blocks firing during
 * ring replacement. State is set on the controller, the launcher or NewGamePanel's statics, then
 * read back through queries and events. Play and pause are kept apart: IsGamePlay needs play on
 * and no pause source held.
 */
#include "game/gameplay/FieldControlFixture.h"

#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
class NewCircleControlTest : public FieldControlFixture
{
};

TEST_F(NewCircleControlTest, StreakIsRatedBeforeTheBreakIsCounted)
{
    struct Case
    {
        int streak;
        HitType rating;
    };
    // Good, Cool and Perfect belong to streaks of 1, 3 and 5 or more. The even streaks 2 and 4
    // between them earn nothing, and 9 shows that Perfect has no upper end.
    const std::vector<Case> cases = {
        {0, HitType::None}, {1, HitType::Good}, {2, HitType::None}, {3, HitType::Cool},
        {4, HitType::None}, {5, HitType::Perfect}, {9, HitType::Perfect},
    };
    BuildField(1);
    for (const Case& c : cases)
    {
        std::vector<HitType> raised;
        engine::Connection link = NewCircleControl::eventContinueHit.Connect([&](HitType t) { raised.push_back(t); });
        launcher->breakCount(c.streak);
        EXPECT_EQ(control->SetHitCircle(), c.rating) << "streak " << c.streak;
        // A streak without a rating must raise no event at all, not one carrying None.
        const std::vector<HitType> expected = c.rating == HitType::None ? std::vector<HitType>{} : std::vector<HitType>{c.rating};
        EXPECT_EQ(raised, expected) << "streak " << c.streak;
    }
}

TEST_F(NewCircleControlTest, GlassIndexFollowsGoldThenHittableThenColourAndTheScheme)
{
    struct Case
    {
        bool iscolor, canhit, isgold;
        int level;
        // Position in material_model: 0 unbreakable, 1 plain, 2 to 5 the colours, 6 gold.
        int index;
    };
    // The colour cases fit 2 + level modulo 4: level 1 gives 3, 4 gives 2 and 7 gives 5. Level -1
    // has to wrap to 3 and give 5; the bare % operator would yield -1 and pick index 1, the plain
    // glass.
    const std::vector<Case> cases = {
        {true, true, true, 1, 6},  {false, false, true, 1, 6}, {true, false, false, 1, 0},
        {false, true, false, 1, 1}, {true, true, false, 1, 3}, {true, true, false, 4, 2},
        {true, true, false, 7, 5},  {true, true, false, -1, 5},
    };
    BuildField(1);
    for (const Case& c : cases)
    {
        NewGamePanel::CurBigLevel = c.level;
        EXPECT_EQ(control->GetMaterialIdx(c.iscolor, c.canhit, c.isgold), c.index)
            << c.iscolor << c.canhit << c.isgold << " level " << c.level;
    }
}

TEST_F(NewCircleControlTest, GlassPoolGrowsPastTwentyAndTakesEveryMaterialBackOnClear)
{
    BuildField(1);
    ASSERT_EQ(control->FreeGlassCount(), NewCircleControl::kGlassPoolSize);
    // Addresses are compared to prove the materials distinct. The returned pointers are dropped at
    // once, so this also needs the controller to keep the busy materials alive.
    std::set<engine::Material*> taken;
    for (int i = 0; i < 21; ++i)
    {
        taken.insert(control->CreateMaterial(false, true, false).get());
    }
    EXPECT_EQ(taken.size(), 21u) << "every arc gets a material of its own";
    EXPECT_EQ(control->FreeGlassCount(), 0);
    EXPECT_EQ(control->BusyGlassCount(), 21);
    control->ClearCircle();
    // The material added beyond the starting size stays in the pool after the clear, so the pool
    // does not shrink back.
    EXPECT_EQ(control->FreeGlassCount(), 21);
    EXPECT_EQ(control->BusyGlassCount(), 0);
    EXPECT_EQ(taken.count(control->CreateMaterial(false, true, false).get()), 1u) << "materials are reused";
}

TEST_F(NewCircleControlTest, PauseHoldsWhileAnySourceHoldsIt)
{
    using Source = NewCircleControl::PauseSource;
    BuildField(3);
    PlayOn();
    control->SetPauseSource(Source::GamePanel, true);
    control->SetPauseSource(Source::Store, true);
    // Two sources hold the pause, so releasing one must not resume the game. Play itself was never
    // switched off, which is why it is on again after the second release.
    EXPECT_FALSE(NewCircleControl::IsGamePlay());
    control->SetPauseSource(Source::GamePanel, false);
    EXPECT_TRUE(NewCircleControl::IsPause()) << "the store is still open";
    control->SetPauseSource(Source::Store, false);
    EXPECT_FALSE(NewCircleControl::IsPause());
    EXPECT_TRUE(NewCircleControl::IsGamePlay());

    NewGamePanel::eventGamePause.Raise(true);
    EXPECT_TRUE(NewCircleControl::IsPause()) << "the in-game screen's pause event reaches the controller";
    NewGamePanel::eventGamePause.Raise(false);
    EXPECT_FALSE(NewCircleControl::IsPause());
}

TEST_F(NewCircleControlTest, SpeedUpFactorAndItsResetWhenPlayGoesOff)
{
    BuildField(1);
    PlayOn();
    EXPECT_FLOAT_EQ(control->Expedite(), 1.0f);
    control->isexpedite = true;
    EXPECT_FLOAT_EQ(control->Expedite(), 3.0f);
    std::vector<bool> states;
    // Connected after PlayOn, so the list holds just the change to off.
    engine::Connection link = NewCircleControl::eventUpdateGameState.Connect([&](bool s) { states.push_back(s); });
    control->SetGamePlay(false);
    EXPECT_FALSE(control->isexpedite);
    EXPECT_EQ(states, std::vector<bool>{false});
}

TEST_F(NewCircleControlTest, MissingTableRowsEndTheStartQuietlyWithPlayOff)
{
    BuildField(1);
    // An id with no row in the shipped tables.
    NewGamePanel::CurBigLevel = 987654;
    control->IniCenter();
    EXPECT_FALSE(NewCircleControl::IsGamePlay());
    EXPECT_EQ(control->UsedCenterCount(), 0);
    // Gives a delayed start the time to run; play must still be off afterwards.
    StepSeconds(3.0f);
    EXPECT_FALSE(NewCircleControl::IsGamePlay());

    LevelData stage;
    stage.LevelID = 987654;
    // The null row replaces whatever was loaded before, while the stage index is taken over all
    // the same.
    control->IniLevel(nullptr, stage, 2);
    EXPECT_EQ(control->CurLevelData(), nullptr) << "the old stage is not kept for the next build";
    EXPECT_EQ(control->CurLevelIdx(), 2);

    // A big level that exists, whose first stage row does not: the walk runs, nothing is built.
    NewGamePanel::CurBigLevel = 1;
    control->IniLevel(nullptr, stage, 0);
    control->IniCenter();
    StepSeconds(3.0f);
    EXPECT_FALSE(NewCircleControl::IsGamePlay()) << "no stage, no play";
}

TEST_F(NewCircleControlTest, StereoSideOfABreakByScreenX)
{
    BuildField(1);
    // Without a camera both markers measure at x = 0: only the sign of x decides.
    for (auto [x, side] : std::vector<std::pair<float, SoundPos>>{{-1.0f, SoundPos::Left}, {0.0f, SoundPos::Nomal}, {1.0f, SoundPos::Right}})
    {
        // The y of 100 is far off the target and must have no influence.
        EXPECT_EQ(control->GetSoundPos({x, 100.0f}), side) << x;
    }
}

TEST_F(NewCircleControlTest, SlotQueriesOutsideTheSlotsAnswerSafely)
{
    BuildField(1);
    // -1 and 9 lie on either side of the slot range. They have to be answered with false or a zero
    // vector, not used as an index.
    EXPECT_FALSE(control->GetCircleItemExisting(-1));
    EXPECT_FALSE(control->GetCircleItemExisting(9));
    EXPECT_EQ(control->GetEulerAngles(9), glm::vec3(0.0f));
    EXPECT_FALSE(control->ShowNextCircle());
    EXPECT_TRUE(control->GetCircleExisting().empty());
}

TEST_F(NewCircleControlTest, ReplaceCounterNeverGoesBelowZeroAndBlocksFiring)
{
    BuildField(1);
    PlayOn();
    EXPECT_TRUE(control->CanFire());
    // Each replacement adds one to the counter, even with a null ring, and firing stays blocked
    // until the matching number of closes.
    control->ReplaceCircle(nullptr);
    control->ReplaceCircle(nullptr);
    EXPECT_FALSE(control->CanFire());
    control->CloseReplace();
    EXPECT_TRUE(control->IsReplace());
    control->CloseReplace();
    // One close more than was opened: 2, 1, 0 and still 0. At -1 the next replacement would only
    // bring the counter to 0 and leave firing open while it runs.
    control->CloseReplace();
    EXPECT_FALSE(control->IsReplace());
    EXPECT_TRUE(control->CanFire());
}
} // namespace
