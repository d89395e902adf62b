/*
 * Loads the shipped bullet skin models and checks which of their parts BulletEffect shows for a
 * given variant, combo level and shop state. Most tests create a model with Model, change it
 * through SetEffectState or SetShopShow, and read the visible combo pieces back as a string of
 * digits from Shown. Renderers, particle systems and the two variant roots are checked directly on
 * the component.
 */
#include "data/BulletSkinConfig.h"
#include "data/ConfigControl.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "framework/SingletonRegistry.h"
#include "presentation/BulletEffect.h"
#include "support/EngineFixture.h"

#include <string>

namespace
{
class BulletEffectTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        oldAssets_ = engine::AppFolders::Assets();
        engine::AppFolders::SetAssets(RINGSHOT_SOURCE_DIR "/assets");
    }
    void TearDown() override
    {
        engine::Scene::Current().Clear();
        SingletonRegistry::ResetAll();
        EngineFixture::TearDown();
        engine::AppFolders::SetAssets(oldAssets_);
    }

    // Gives null both when the template cannot be created and when it carries no BulletEffect, so
    // callers check the result first.
    static BulletEffect* Model(const std::string& res)
    {
        engine::SceneObject* model = engine::Templates::Instantiate("effect/" + res + "_distance");
        return model != nullptr ? model->GetComponent<BulletEffect>() : nullptr;
    }

    // Which combo levels show, as a text of six 0/1 digits, for the shown variant.
    static std::string Shown(const BulletEffect& effect)
    {
        std::string out;
        for (const BulletEffect::ComboEffect& combo : effect.comboList)
        {
            bool shown = false;
            for (const engine::ObjectRef& ref : combo.objects)
            {
                // One visible piece is enough for a level to count. Activity in the hierarchy is
                // what matters, because a piece under the hidden variant may itself still be
                // switched on. Empty references count as hidden.
                shown = shown || (ref.Get() != nullptr && ref.Get()->ActiveInHierarchy());
            }
            out += shown ? '1' : '0';
        }
        return out;
    }

private:
    std::string oldAssets_;
};

TEST_F(BulletEffectTest, EveryShippedSkinHasBothVariantsWithSixComboLevels)
{
    for (const BulletSkinValue& row : ConfigControl::instance().BulletSkinConf().dataMaps)
    {
        SCOPED_TRACE(row.res);
        BulletEffect* effect = Model(row.res);
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(effect->comboList.size(), 6u);
        for (const BulletEffect::ComboEffect& combo : effect->comboList)
        {
            EXPECT_EQ(combo.objects.size(), 2u) << "one piece under \"distance\" and one under \"show\"";
        }
        EXPECT_FALSE(effect->trans_model.IsNull());
        EXPECT_FALSE(effect->comp_rotate.empty()) << "the model turns by itself";
    }
}

TEST_F(BulletEffectTest, TheComboLevelDecidesHowManyPiecesShow)
{
    BulletEffect* effect = Model("ball_13");
    ASSERT_NE(effect, nullptr);
    struct Case
    {
        int count;
        const char* shown;
    };
    // Level n shows the pieces 0 to n, so 3 gives four of them. Anything from 5 up shows all six,
    // and a negative level shows none.
    for (const Case c : {Case{0, "100000"}, Case{3, "111100"}, Case{6, "111111"}, Case{9, "111111"},
                         Case{-1, "000000"}})
    {
        SCOPED_TRACE(c.count);
        for (bool isshow : {true, false})
        {
            effect->SetEffectState(isshow, true, c.count);
            EXPECT_EQ(Shown(*effect), c.shown);
            // Exactly one of the two variants is active at a time, chosen by the first argument.
            EXPECT_EQ(effect->obj_show.Get()->ActiveSelf(), isshow);
            EXPECT_EQ(effect->obj_distance.Get()->ActiveSelf(), !isshow);
        }
    }
}

TEST_F(BulletEffectTest, SwitchingTheEffectsOffKeepsTheComboPiecesAndHidesTheModel)
{
    BulletEffect* effect = Model("ball_20");
    ASSERT_NE(effect, nullptr);
    effect->SetEffectState(false, true, 2);
    // The level 6 passed here must have no effect: with the effects off, the string stays at the
    // three pieces of level 2 and does not become "111111".
    effect->SetEffectState(false, false, 6);
    EXPECT_EQ(Shown(*effect), "111000") << "the combo pieces stay as they were";
    for (const auto& renderer : effect->meshRenderer)
    {
        EXPECT_FALSE(renderer.Get()->Enabled());
    }
    for (const auto& system : effect->effects)
    {
        EXPECT_FALSE(system.Get()->IsEmitting());
    }
    effect->SetEffectState(false, true, 0);
    // Switching the effects on again has to bring back the meshes that the previous call disabled.
    for (const auto& renderer : effect->meshRenderer)
    {
        EXPECT_TRUE(renderer.Get()->Enabled());
    }
}

TEST_F(BulletEffectTest, ALockedSkinInTheShopAlternatesNoEffectAndFullEffect)
{
    BulletEffect* effect = Model("ball_07");
    ASSERT_NE(effect, nullptr);
    effect->SetShopShow(false);
    Step(1);
    EXPECT_EQ(Shown(*effect), "100000");
    // The checks fall on frames 1, 126 and 246 after the call, so each state must last less than
    // about 125 frames. The exact frame of a switch is left open.
    Step(125);
    EXPECT_EQ(Shown(*effect), "111111");
    Step(120);
    EXPECT_EQ(Shown(*effect), "100000");
    effect->SetShopShow(true);
    // The locked skin went to full effect and back within 246 frames, so 250 give a leftover
    // alternation time to switch.
    Step(250);
    EXPECT_EQ(Shown(*effect), "111111") << "an owned skin keeps its full effect";
}

TEST_F(BulletEffectTest, AModelWithoutItsVariantsCannotBePrepared)
{
    engine::SceneObject* bare = engine::Scene::Current().CreateObject("bare");
    BulletEffect* effect = bare->AddComponent<BulletEffect>();
    // Without the variant children there is nothing to collect, and IniValue reports this by
    // returning false.
    EXPECT_FALSE(effect->IniValue());
    effect->SetEffectState(true, true, 6); // nothing to switch, nothing breaks
    EXPECT_TRUE(effect->comboList.empty());
}
} // namespace
