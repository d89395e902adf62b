/*
 * Checks the burst of glass shards thrown by a breaking arc, from the split of a shard count over
 * particle systems to the removal of the finished object. The burst tests clone the shipped
 * template while it is inactive, configure it through SetValue and, where playback matters,
 * activate it and step time. SetValue has to come before activation, since the systems emit from
 * the settings it leaves. Removal is watched through an ObjectRef, which turns null once the
 * object is gone.
 */
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/storage/AppFolders.h"
#include "presentation/GameArcBreakEff.h"
#include "presentation/ParticleDestroySelf.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace
{
class GameArcBreakEffTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        oldAssets_ = engine::AppFolders::Assets();
        // The shipped template and materials are read from the source tree, so the previous folder
        // is kept for TearDown to put back.
        engine::AppFolders::SetAssets(RINGSHOT_SOURCE_DIR "/assets");
    }
    void TearDown() override
    {
        // The engine is torn down first, while the assets folder still points at the place its
        // content came from.
        EngineFixture::TearDown();
        engine::AppFolders::SetAssets(oldAssets_);
    }

    // A clone of the shipped break template, inactive as the arcs get it from the field's inactive
    // source (disabling a live burst would remove it).
    static engine::SceneObject* Burst()
    {
        engine::SceneObject* holder = engine::Scene::Current().CreateObject("Templates");
        holder->SetActive(false);
        engine::SceneObject* source = engine::Templates::Instantiate("eff_break", holder);
        // A fatal assertion needs a void function, so this one records the failure and returns
        // null. Callers assert on the result before using it.
        EXPECT_NE(source, nullptr);
        if (source == nullptr)
        {
            return nullptr;
        }
        // The source's own flag is cleared as well as the holder's. The clone is made with no
        // parent, so an inactive holder would not keep it from being active.
        source->SetActive(false);
        engine::SceneObject* burst = engine::Templates::Clone(*source, nullptr);
        EXPECT_FALSE(burst->ActiveSelf());
        return burst;
    }

private:
    std::string oldAssets_;
};

TEST_F(GameArcBreakEffTest, ShardsAreSplitIntoAtMostTenSystems)
{
    struct Case
    {
        int maxCount;
        float per;
        int count;
    };
    // Each system takes at least 4 shards, or a tenth of the total when that is more, and the
    // count is rounded up: 25 / 4 = 6.25 gives 7. Zero and negative totals give no systems. 4.1
    // and 7.7 have no exact float form, so 41 and 77 check that rounding does not produce an
    // eleventh system.
    for (const Case c : {Case{39, 4.0f, 10}, Case{40, 4.0f, 10}, Case{100, 10.0f, 10}, Case{25, 4.0f, 7},
                         Case{1, 4.0f, 1}, Case{0, 4.0f, 0}, Case{-3, 4.0f, 0}, Case{41, 4.1f, 10},
                         Case{77, 7.7f, 10}, Case{1000, 100.0f, 10}})
    {
        SCOPED_TRACE(c.maxCount);
        const GameArcBreakEff::Split split = GameArcBreakEff::SplitShards(c.maxCount);
        EXPECT_FLOAT_EQ(split.per, c.per);
        EXPECT_EQ(split.count, c.count);
    }
}

TEST_F(GameArcBreakEffTest, SetValueConfiguresTheSystemsItUsesAndHidesTheRest)
{
    engine::SceneObject* object = Burst();
    ASSERT_NE(object, nullptr);
    GameArcBreakEff* burst = object->GetComponent<GameArcBreakEff>();
    ASSERT_NE(burst, nullptr);
    ASSERT_EQ(burst->allparsys.size(), 10u);
    const std::shared_ptr<engine::Mesh> mesh = engine::MeshLibrary::Find("Cube");
    const std::shared_ptr<engine::Material> glass = engine::Material::Load("GlassColour1");
    engine::SceneObject* wall = engine::Scene::Current().CreateObject("Wall");
    burst->shapeScaleRate = 160.0f;
    // 25 shards need 7 systems of 4, so indices 0 to 6 stay active and the last three are hidden.
    // The shape scale is shapeScaleRate times the given scale, 160 x 0.5 = 80.
    burst->SetValue(mesh, glass, 25, {&wall->GetTransform()}, glm::vec3(0.5f));
    for (std::size_t k = 0; k < burst->allparsys.size(); ++k)
    {
        SCOPED_TRACE(k);
        engine::ParticleSystem* system = burst->allparsys[k].Get();
        ASSERT_NE(system, nullptr);
        const bool used = k < 7;
        EXPECT_EQ(system->GetObject()->ActiveSelf(), used);
        if (!used)
        {
            continue;
        }
        EXPECT_EQ(system->Settings().shape, engine::EmitterShape::Mesh);
        EXPECT_EQ(system->Settings().shapeMesh, mesh);
        EXPECT_EQ(system->Settings().shapeScale, glm::vec3(80.0f));
        EXPECT_EQ(system->Settings().maxParticles, 4);
        EXPECT_EQ(system->GetSharedMaterial(), glass);
        EXPECT_EQ(system->collisionPlanes, std::vector<engine::Transform*>{&wall->GetTransform()});
    }
    // The glow takes the glass's tint at its own strength.
    ASSERT_NE(burst->flash.Get(), nullptr);
    const glm::vec4 tint = GameArcBreakEff::GlassColour(glass.get());
    const glm::vec4 glow = burst->flash->Settings().startColour;
    EXPECT_EQ(glm::vec3(glow), glm::vec3(tint));
    EXPECT_LT(glow.a, 1.0f);

    // A larger arc later in the same object takes every system.
    burst->SetValue(mesh, glass, 100, {}, glm::vec3(1.0f));
    for (const auto& system : burst->allparsys)
    {
        EXPECT_TRUE(system->GetObject()->ActiveSelf());
        EXPECT_EQ(system->Settings().maxParticles, 10);
        EXPECT_TRUE(system->collisionPlanes.empty());
    }
}

TEST_F(GameArcBreakEffTest, ShippedBurstPlaysAndRemovesItselfAfterItsTime)
{
    engine::SceneObject* object = Burst();
    ASSERT_NE(object, nullptr);
    GameArcBreakEff* burst = object->GetComponent<GameArcBreakEff>();
    ASSERT_NE(burst, nullptr);
    // The lifetime is read from the template, so the waits below follow whatever value it ships
    // with.
    const float time = object->GetComponent<ParticleDestroySelf>()->time;
    burst->SetValue(engine::MeshLibrary::Find("Cube"), engine::Material::Load("GlassPlain"), 40, {}, glm::vec3(1.0f));
    // The ref is taken before playing because the raw pointer must not be used once the burst has
    // removed itself.
    const engine::ObjectRef ref = object->Ref();
    object->SetActive(true);
    StepSeconds(0.1f);
    int shards = 0;
    for (const auto& system : burst->allparsys)
    {
        // 40 shards split into ten systems of 4, so the sum shows that none of them failed to
        // emit.
        shards += system->ParticleCount();
    }
    EXPECT_EQ(shards, 40) << "every used system bursts its share";
    // This brings the total to 0.1 s before the lifetime ends, and the last wait goes 0.1 s past
    // it.
    StepSeconds(time - 0.2f);
    EXPECT_FALSE(ref.IsNull());
    StepSeconds(0.2f);
    EXPECT_TRUE(ref.IsNull());
}

TEST_F(GameArcBreakEffTest, SelfRemovalWaitsForItsTimeUnlessDisabledFirst)
{
    struct Case
    {
        const char* name;
        float disableAt; // < 0: never
        float goneBy;
    };
    for (const Case c : {Case{"left alone", -1.0f, 0.5f}, Case{"disabled early", 0.1f, 0.1f}})
    {
        SCOPED_TRACE(c.name);
        engine::SceneObject* object = engine::Scene::Current().CreateObject("Sparks");
        object->AddComponent<ParticleDestroySelf>()->time = 0.5f;
        const engine::ObjectRef ref = object->Ref();
        if (c.disableAt >= 0.0f)
        {
            StepSeconds(c.disableAt);
            object->SetActive(false);
            // Disabling removes the object at once, without another frame.
            EXPECT_TRUE(ref.IsNull());
        }
        // Left alone, the object is checked at 0.4 s and again at 0.55 s, either side of its 0.5
        // s. In the disabled case this wait is zero and the ref simply has to stay null.
        StepSeconds(c.goneBy - 0.1f);
        if (c.disableAt < 0.0f)
        {
            EXPECT_FALSE(ref.IsNull()) << "not before its time";
        }
        StepSeconds(0.15f);
        EXPECT_TRUE(ref.IsNull());
    }
}
} // namespace
