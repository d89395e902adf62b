/*
 * Checks how C3ColorControl blends the four colour schemes over materials, camera background and
 * smoke, and how it chooses glass property sets by index and quality. The fixture replaces the
 * component's tables and material names with recognisable ones, so an expected value can be worked
 * out from the table, the scheme and the blend factor. C3CameraControl sits on the camera object
 * and passes its recolouring on to the colour controller through an event, so tests can drive the
 * blend from either side. The last tests load the shipped tables and check the JSON form of a
 * glass set.
 */
#include "support/EngineFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/SingletonRegistry.h"
#include "presentation/C3CameraControl.h"
#include "presentation/C3ColorControl.h"
#include "presentation/GameQuality.h"
#include "presentation/UVAnimation.h"

#include <glm/gtc/epsilon.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
::testing::AssertionResult Near(const engine::Colour& actual, const engine::Colour& expected)
{
    // The tolerance is absolute and applies to each of the four components, so one channel out of
    // place is enough to fail.
    if (glm::all(glm::epsilonEqual(actual, expected, 1e-5f)))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                                         << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << ")";
}

// Four easily told apart colours per table: scheme s has s / 10 in its red channel and the table
// a channel of its own, so a colour read from the wrong table or scheme shows.
std::vector<engine::Colour> Table(float green)
{
    // Red and blue rise by 0.1 per scheme while green stays fixed. Table(0.22f) therefore gives
    // (0.2, 0.22, 0.7, 1) for scheme 2, and halfway from scheme 0 to 1 the red is 0.05.
    return {{0.0f, green, 0.5f, 1.0f}, {0.1f, green, 0.6f, 1.0f}, {0.2f, green, 0.7f, 1.0f}, {0.3f, green, 0.8f, 1.0f}};
}

// Builds a set in which each number property has its own value, 0.01 apart. With a base of 0.1 the
// first is 0.1, _Glossiness is 0.13 and the last, _RefractionOffsetY, is 0.2, so two swapped
// properties show up in the comparison.
GlassShaderAttribute SetOf(float base)
{
    GlassShaderAttribute set;
    set._ColorGlass = {base, base + 0.1f, base + 0.2f, 0.5f};
    set._SpecColor = {1.0f, base, 0.0f, 1.0f};
    float value = base;
    for (float* f : {&set._EmissiveIntensity, &set._SpecularIntensity, &set._FresnelStrength, &set._Glossiness,
                     &set._NormalIntensity, &set._ReflectionIntensity, &set._BlurReflection, &set._Refraction,
                     &set._Transparency, &set._RefractionOffsetX, &set._RefractionOffsetY})
    {
        *f = value;
        value += 0.01f;
    }
    return set;
}

// The thirteen properties a material must show for a set.
void ExpectHolds(const engine::Material& mat, const GlassShaderAttribute& set)
{
    EXPECT_TRUE(Near(mat.GetColor("_ColorGlass"), set._ColorGlass));
    EXPECT_TRUE(Near(mat.GetColor("_SpecColor"), set._SpecColor));
    // Two colours and these eleven numbers make up the thirteen. A property added to
    // GlassShaderAttribute goes unchecked until it is listed here and in SetOf.
    const std::pair<const char*, float> floats[] = {
        {"_EmissiveIntensity", set._EmissiveIntensity},   {"_SpecularIntensity", set._SpecularIntensity},
        {"_FresnelStrength", set._FresnelStrength},       {"_Glossiness", set._Glossiness},
        {"_NormalIntensity", set._NormalIntensity},       {"_ReflectionIntensity", set._ReflectionIntensity},
        {"_BlurReflection", set._BlurReflection},         {"_Refraction", set._Refraction},
        {"_Transparency", set._Transparency},             {"_RefractionOffsetX", set._RefractionOffsetX},
        {"_RefractionOffsetY", set._RefractionOffsetY},
    };
    for (const auto& [name, value] : floats)
    {
        EXPECT_NEAR(mat.GetFloat(name), value, 1e-5f) << name;
    }
}

class C3ColorControlTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        SingletonRegistry::ResetAll();
        // Materials are registered by name in a shared cache, so those of an earlier test must go
        // before the same names are used again.
        engine::Material::ClearCache();
        engine::KeyValueStore::Open(":memory:");
        oldAssets = engine::AppFolders::Assets();
        engine::AppFolders::SetAssets(RINGSHOT_SOURCE_DIR "/assets");

        engine::SceneObject* cameraObject = engine::Scene::Current().CreateObject("Camera3d");
        camera = cameraObject->AddComponent<engine::Camera>();
        cameraControl = cameraObject->AddComponent<C3CameraControl>();

        engine::SceneObject* holder = engine::Scene::Current().CreateObject("ColorControl");
        control = holder->AddComponent<C3ColorControl>();
        // The controller is given names, not pointers. Registering the materials under these names
        // lets it find them, while the fixture keeps its own pointers to read the results.
        border = Named("TestBorder", "Ringshot/Additive");
        cube = Named("TestCube", "Ringshot/Lit");
        smokeMat = Named("TestSmoke", "Ringshot/Particle");
        gridBG = Named("TestGridBG", "Ringshot/Additive");
        control->material_border = "TestBorder";
        control->material_Cube = "TestCube";
        control->material_GridBG = "TestGridBG";
        control->mat_Smoke = {"TestSmoke"};
        // Adding the component has already loaded the shipped tables, and these replace them. Each
        // table has its own green value, so a border with a green of 0.22 would have been coloured
        // from the camera table.
        control->color_uvAnimation = Table(0.11f);
        control->color_Camera3D = Table(0.22f);
        control->color_Cube_Color = Table(0.33f);
        control->color_Cube_SpecColor = Table(0.44f);
        control->color_Cube_ReflectColor = Table(0.55f);
        // The shipped smoke schemes have to go first, or the new entries would land behind them at
        // indices 4 to 7.
        control->color_smoke.clear();
        for (const engine::Colour& c : Table(0.66f))
        {
            // Each scheme holds one colour per smoke system: the full colour for the first and
            // half of it for a second. The fixture itself has just one system, so it uses entry 0.
            control->color_smoke.push_back(SmokeColor{{c, c * 0.5f}});
        }
        engine::SceneObject* smokeObject = engine::Scene::Current().CreateObject("Smoke", holder);
        smoke = smokeObject->AddComponent<engine::ParticleSystem>();
        control->effect_Smoke = {engine::Handle<engine::ParticleSystem>(smoke)};
    }
    void TearDown() override
    {
        SingletonRegistry::ResetAll();
        // Unregisters the test materials so that later tests do not pick them up by name.
        engine::Material::ClearCache();
        engine::KeyValueStore::Close();
        engine::AppFolders::SetAssets(oldAssets);
        EngineFixture::TearDown();
    }

    static std::shared_ptr<engine::Material> Named(const std::string& name, const char* shader)
    {
        auto mat = std::make_shared<engine::Material>(shader);
        engine::Material::Register(name, mat);
        return mat;
    }

    // Fills the three glass tables with seven sets each, at different offsets. For index 4 the
    // bases are 0.4, 0.45 and 0.47, so a set taken from the wrong table or the wrong index fails
    // the comparison. Call it before UpdateQuality, as the tests do.
    void UseSets()
    {
        control->AllGlassShaderAttribute_Hight.clear();
        control->AllGlassShaderAttribute_Low.clear();
        control->AllGlassShaderAttribute_HomeCenter_Low.clear();
        for (int i = 0; i < 7; ++i)
        {
            control->AllGlassShaderAttribute_Hight.push_back(SetOf(0.1f * static_cast<float>(i)));
            control->AllGlassShaderAttribute_Low.push_back(SetOf(0.05f + 0.1f * static_cast<float>(i)));
            control->AllGlassShaderAttribute_HomeCenter_Low.push_back(SetOf(0.07f + 0.1f * static_cast<float>(i)));
        }
    }

    std::string oldAssets;
    engine::Camera* camera = nullptr;
    C3CameraControl* cameraControl = nullptr;
    C3ColorControl* control = nullptr;
    engine::ParticleSystem* smoke = nullptr;
    std::shared_ptr<engine::Material> border, cube, smokeMat, gridBG;
};

struct BlendCase
{
    // Arguments as passed to the controller, which may lie outside the schemes 0 to 3 or the
    // progress range 0 to 1. The fields from, to and k hold what should remain of them after
    // clamping.
    int old;
    int cur;
    float progress;
    int from; // the schemes the expected colour lies between
    int to;
    float k;
};

TEST_F(C3ColorControlTest, SceneBlendReachesEveryTargetAtEndpointsMidpointAndClampedIndices)
{
    const BlendCase cases[] = {
        {0, 1, 0.0f, 0, 1, 0.0f}, {0, 1, 0.5f, 0, 1, 0.5f}, {0, 1, 1.0f, 0, 1, 1.0f},
        {2, 3, 0.25f, 2, 3, 0.25f},
        {1, 2, 1.7f, 1, 2, 1.0f},  // progress past the end of a blend is held at 1
        {3, 0, -0.5f, 3, 0, 0.0f}, // and below 0 at 0
        {-2, 9, 0.5f, 0, 3, 0.5f}, // indices outside the four schemes clamp to the nearest
    };
    for (const BlendCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.old << " -> " << c.cur << " at " << c.progress);
        control->UpdateColor(c.old, c.cur, c.progress);
        // The grid background has a call of its own here. In the next test the camera's event is
        // enough to reach it.
        control->UpdateGridBG(c.old, c.cur, c.progress);
        auto expect = [&](const std::vector<engine::Colour>& table) {
            // A plain linear blend over all four channels. From scheme 2 to 3 at 0.25 the camera
            // table gives a red of 0.2 + 0.1 * 0.25 = 0.225 and a blue of 0.725.
            return table[c.from] + (table[c.to] - table[c.from]) * c.k;
        };
        EXPECT_TRUE(Near(camera->backgroundColour, expect(control->color_Camera3D)));
        EXPECT_TRUE(Near(border->GetColor("_TintColor"), expect(control->color_uvAnimation)));
        // The grid background takes its colour from the same table as the border.
        EXPECT_TRUE(Near(gridBG->GetColor("_TintColor"), expect(control->color_uvAnimation)));
        EXPECT_TRUE(Near(cube->GetColor("_Color"), expect(control->color_Cube_Color)));
        EXPECT_TRUE(Near(cube->GetColor("_SpecColor"), expect(control->color_Cube_SpecColor)));
        EXPECT_TRUE(Near(cube->GetColor("_ReflectColor"), expect(control->color_Cube_ReflectColor)));
        const engine::Colour smokeFrom = control->color_smoke[c.from].allcolor[0];
        const engine::Colour smokeTo = control->color_smoke[c.to].allcolor[0];
        EXPECT_TRUE(Near(smokeMat->GetColor("_TintColor"), smokeFrom + (smokeTo - smokeFrom) * c.k));
        // The smoke colour goes to two places, the shared material and the start colour of the
        // particle system, and both must agree.
        EXPECT_TRUE(Near(smoke->Settings().startColour, smokeFrom + (smokeTo - smokeFrom) * c.k));
    }
}

TEST_F(C3ColorControlTest, SnapGivesEachSchemeExactlyAndTheCameraEventDrivesIt)
{
    engine::SceneObject* uvObject = engine::Scene::Current().CreateObject("Lines");
    UVAnimation* uv = uvObject->AddComponent<UVAnimation>();
    // The fixture sets up no line animation, so the test hands one to the controller to see its
    // default colour follow the scheme.
    control->all_uvAnimation = {engine::Handle<UVAnimation>(uv)};
    for (int s = 0; s < 4; ++s)
    {
        // The camera controller's recolouring reaches the scheme controller through its event.
        cameraControl->UpdateColor(s, s, 1.0f);
        EXPECT_EQ(camera->backgroundColour, control->color_Camera3D[s]) << s;
        EXPECT_EQ(uv->matDefaultColor, control->color_uvAnimation[s]) << s;
        EXPECT_EQ(gridBG->GetColor("_TintColor"), control->color_uvAnimation[s]) << s;
    }
}

TEST_F(C3ColorControlTest, HomeClipOfTheNewSchemeShowsFromHalfway)
{
    for (int i = 0; i < 4; ++i)
    {
        engine::SceneObject* clip = engine::Scene::Current().CreateObject("clip" + std::to_string(i));
        cameraControl->eff_homeclip.emplace_back(clip->AddComponent<engine::ParticleSystem>());
    }
    // The switch includes the midpoint: 0.49 still shows clip 1 of the old scheme and 0.5 already
    // shows clip 2.
    const std::pair<float, int> cases[] = {{0.0f, 1}, {0.49f, 1}, {0.5f, 2}, {1.0f, 2}};
    for (const auto& [progress, shown] : cases)
    {
        control->UpdateColor(1, 2, progress);
        for (int i = 0; i < 4; ++i)
        {
            // Checks all four clips, so that the two which belong to neither scheme must be hidden
            // as well.
            EXPECT_EQ(cameraControl->eff_homeclip[i].Get()->gameObject()->ActiveSelf(), i == shown)
                << "progress " << progress << " clip " << i;
        }
    }
}

TEST_F(C3ColorControlTest, ShortSmokeSetLogsAndLeavesTheRemainingSystems)
{
    engine::SceneObject* second = engine::Scene::Current().CreateObject("Smoke2");
    engine::ParticleSystem* untouched = second->AddComponent<engine::ParticleSystem>();
    const engine::Colour before{0.9f, 0.8f, 0.7f, 1.0f};
    untouched->SetStartColour(before);
    engine::SceneObject* third = engine::Scene::Current().CreateObject("Smoke3");
    engine::ParticleSystem* beyond = third->AddComponent<engine::ParticleSystem>();
    beyond->SetStartColour(before);
    // The systems are now three, in the order smoke, untouched, beyond, and each reads the scheme
    // entry with its own index.
    control->effect_Smoke.emplace_back(untouched);
    control->effect_Smoke.emplace_back(beyond);
    // Scheme 0 keeps its two entries, so the second system has a colour to start from but none to
    // reach.
    control->color_smoke[1].allcolor.resize(1); // scheme 1 has too few entries for the systems

    engine::LogCapture log;
    control->UpdateColor(0, 1, 1.0f);
    // The shortfall is reported as an error in the log. The first system has still received its
    // colour, and the ones after it keep what they had.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "配置错误"));
    EXPECT_EQ(smoke->Settings().startColour, control->color_smoke[1].allcolor[0]);
    EXPECT_EQ(untouched->Settings().startColour, before);
    EXPECT_EQ(beyond->Settings().startColour, before);
}

TEST_F(C3ColorControlTest, SetMaterialColorWritesTheGlassShaderAndAllThirteenProperties)
{
    UseSets();
    // Sets both the shader that the controller holds and, through the quality, the table it reads.
    // It has to come before any call that writes a glass material.
    control->UpdateQuality(QualityEnum::HIGHT, engine::Shader::Find("Custom/MyGlass"));
    // Indices are clamped to the seven sets: -3 uses set 0 and 12 uses set 6.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 5}, {6, 6}, {-3, 0}, {12, 6}};
    for (const auto& [idx, used] : cases)
    {
        SCOPED_TRACE(::testing::Message() << "index " << idx);
        // Starts with an unrelated shader, so the check below shows that the call itself replaced
        // it.
        engine::Material mat("Ringshot/Unlit");
        control->SetMaterialColor(&mat, idx);
        EXPECT_EQ(mat.GetShader(), engine::Shader::Find("Custom/MyGlass"));
        ExpectHolds(mat, control->AllGlassShaderAttribute_Hight[used]);
    }
}

TEST_F(C3ColorControlTest, GlassBlendBetweenTwoSetsAtEndpointsAndMidpoint)
{
    UseSets();
    control->UpdateQuality(QualityEnum::HIGHT, engine::Shader::Find("Custom/MyGlass"));
    const GlassShaderAttribute& a = control->AllGlassShaderAttribute_Hight[2];
    const GlassShaderAttribute& b = control->AllGlassShaderAttribute_Hight[3];
    // The first number is the progress passed in, the second the factor expected after clamping,
    // so 3.0 ends exactly on set 3.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
    for (const auto& [progress, k] : cases)
    {
        SCOPED_TRACE(::testing::Message() << "progress " << progress);
        // Begins with the low quality shader to show that a blend also switches the material to
        // the held shader.
        engine::Material mat("Custom/MyGlassLow");
        control->ChangeGlassMaterialColor(&mat, 2, 3, progress);
        GlassShaderAttribute expected = a;
        expected._ColorGlass = a._ColorGlass + (b._ColorGlass - a._ColorGlass) * k;
        expected._SpecColor = a._SpecColor + (b._SpecColor - a._SpecColor) * k;
        expected._Glossiness = a._Glossiness + (b._Glossiness - a._Glossiness) * k;
        expected._Transparency = a._Transparency + (b._Transparency - a._Transparency) * k;
        // Worked out without Lerp: _Glossiness is 0.23 in set 2 and 0.33 in set 3, so the midpoint
        // is 0.28.
        EXPECT_NEAR(mat.GetFloat("_Glossiness"), expected._Glossiness, 1e-5f);
        EXPECT_TRUE(Near(mat.GetColor("_ColorGlass"), expected._ColorGlass));
        // Compares all thirteen properties with GlassShaderAttribute::Lerp. The unclamped progress
        // goes in, so Lerp has to limit 3.0 to 1 just as the controller does.
        ExpectHolds(mat, GlassShaderAttribute::Lerp(a, b, progress));
        EXPECT_EQ(mat.GetShader(), engine::Shader::Find("Custom/MyGlass"));
    }
}

TEST_F(C3ColorControlTest, QualityChoosesTheSetsAndTheHeldShader)
{
    UseSets();
    struct Case
    {
        QualityEnum quality;
        const char* shader;
        // The table expected for ordinary glass arcs, next to the one expected for the centre of
        // the home screen. The two differ at low quality only, and middle and high share one table
        // for both uses.
        const std::vector<GlassShaderAttribute>* arcs;
        const std::vector<GlassShaderAttribute>* homeCentre;
    };
    const Case cases[] = {
        {QualityEnum::LOW, "Custom/MyGlassLow", &control->AllGlassShaderAttribute_Low,
         &control->AllGlassShaderAttribute_HomeCenter_Low},
        {QualityEnum::MIDDLE, "Custom/MyGlass", &control->AllGlassShaderAttribute_Hight,
         &control->AllGlassShaderAttribute_Hight},
        {QualityEnum::HIGHT, "Custom/MyGlass", &control->AllGlassShaderAttribute_Hight,
         &control->AllGlassShaderAttribute_Hight},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shader);
        control->UpdateQuality(c.quality, engine::Shader::Find(c.shader));
        EXPECT_EQ(control->shader_glass(), engine::Shader::Find(c.shader));
        engine::Material arc("Ringshot/Unlit");
        engine::Material centre("Ringshot/Unlit");
        // Blending set 4 with itself at full progress gives set 4 unchanged, which leaves the
        // table as the only thing under test.
        control->ChangeGlassMaterialColor(&arc, 4, 4, 1.0f);
        control->ChangeGlassMaterialColor_HomeCenter(&centre, 4, 4, 1.0f);
        ExpectHolds(arc, (*c.arcs)[4]);
        ExpectHolds(centre, (*c.homeCentre)[4]);
    }
}

TEST_F(C3ColorControlTest, GlassShaderWithoutAQualityFollowsTheStoredOne)
{
    // A stored value that is no known quality, such as 7, is treated like low.
    const std::pair<int, const char*> cases[] = {
        {0, "Custom/MyGlassLow"}, {1, "Custom/MyGlass"}, {2, "Custom/MyGlass"}, {7, "Custom/MyGlassLow"}};
    for (const auto& [stored, shader] : cases)
    {
        GameQuality::SetQualityData(static_cast<QualityEnum>(stored));
        // Passing null asks the controller to choose the shader from the quality stored just
        // before.
        control->set_shader_glass(nullptr);
        EXPECT_EQ(control->shader_glass(), engine::Shader::Find(shader)) << stored;
    }
}

TEST_F(C3ColorControlTest, SchemeOfALevelIsItsBigLevelIdModuloFour)
{
    // Level 4 gives scheme 0 and level 11 gives 3, as 11 = 2 * 4 + 3. Level 1 starts at scheme 1,
    // not 0.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, 1}, {8, 0}, {11, 3}};
    for (const auto& [level, scheme] : cases)
    {
        cameraControl->SetMoveEffect(true, level);
        EXPECT_EQ(cameraControl->coloridx, scheme) << level;
        // The new scheme must show at once, without a blend being stepped.
        EXPECT_EQ(camera->backgroundColour, control->color_Camera3D[scheme]) << level;
    }
}

TEST_F(C3ColorControlTest, HomeCycleRunsThroughTheSchemesInOrder)
{
    // All three indices start at 0, so the cycle begins from a known scheme.
    cameraControl->coloridx = 0;
    cameraControl->curcoloridx = 0;
    cameraControl->nextcoloridx = 0;
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i)
    {
        // Moves the pair of schemes on: the old target becomes the start and the one after it the
        // new target.
        cameraControl->RestHomeChangeProgress();
        // Each blend ends on its target scheme.
        cameraControl->UpdateColor(cameraControl->curcoloridx, cameraControl->nextcoloridx, 1.0f);
        seen.push_back(cameraControl->nextcoloridx);
        EXPECT_EQ(camera->backgroundColour, control->color_Camera3D[cameraControl->nextcoloridx]);
    }
    // Five rounds are one more than the number of schemes, so the wrap from 3 to 0 and the step
    // after it are both seen.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
}

TEST_F(C3ColorControlTest, ShippedTablesCoverEverySchemeAndGlassIndex)
{
    // The capture must begin before the component is added, as adding it loads the shipped tables
    // and any complaint would come then.
    engine::LogCapture log;
    engine::SceneObject* other = engine::Scene::Current().CreateObject("Shipped");
    C3ColorControl* shipped = other->AddComponent<C3ColorControl>();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0) << log.Text();
    // One entry per scheme. A shorter table would leave a scheme without a colour of its own.
    for (const auto* table : {&shipped->color_uvAnimation, &shipped->color_Camera3D, &shipped->color_Cube_Color,
                              &shipped->color_Border, &shipped->bullet_FlyColor, &shipped->color_sky_normal})
    {
        EXPECT_EQ(table->size(), 4u);
    }
    EXPECT_EQ(shipped->color_smoke.size(), 4u);
    for (const auto* sets : {&shipped->AllGlassShaderAttribute_Hight, &shipped->AllGlassShaderAttribute_Low,
                             &shipped->AllGlassShaderAttribute_HomeCenter_Low})
    {
        // Stops the test when the size is wrong, because the checks below index up to 6.
        ASSERT_EQ(sets->size(), 7u);
        // Unbreakable glass is the darkest, gold the warmest.
        const auto luminance = [](const engine::Colour& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
        for (int i = 1; i < 7; ++i)
        {
            // Brightness is a weighted sum in which green counts most and blue least. Set 0 must
            // lie strictly below each of the other six.
            EXPECT_LT(luminance((*sets)[0]._ColorGlass), luminance((*sets)[i]._ColorGlass)) << i;
        }
        EXPECT_GT((*sets)[6]._ColorGlass.r, (*sets)[6]._ColorGlass.b + 0.5f);
    }
    // The four backgrounds differ from each other.
    for (int a = 0; a < 4; ++a)
    {
        // Starting at a + 1 compares each of the six pairs once. The distance runs over all four
        // channels, so a difference in one of them can be enough.
        for (int b = a + 1; b < 4; ++b)
        {
            EXPECT_GT(glm::length(shipped->color_Camera3D[a] - shipped->color_Camera3D[b]), 0.05f) << a << b;
        }
    }
}

TEST(GlassShaderAttributeJson, RoundTripsAndKeepsDefaultsForBadValues)
{
    GlassShaderAttribute set = SetOf(0.3f);
    const GlassShaderAttribute back = GlassShaderAttribute::FromJson(set.ToJson(), "test");
    engine::Material a("Custom/MyGlass");
    set.WriteTo(a);
    // The material is written from the original and compared with the set read back, so a property
    // lost in either direction of the JSON conversion shows.
    ExpectHolds(a, back);

    engine::LogCapture log;
    nlohmann::json bad = set.ToJson();
    // One value has the wrong type and one colour has two components instead of four. Each costs a
    // single warning and leaves that property at its default.
    bad["_Glossiness"] = "shiny";
    bad["_ColorGlass"] = {1, 2};
    const GlassShaderAttribute read = GlassShaderAttribute::FromJson(bad, "bad");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_EQ(read._Glossiness, GlassShaderAttribute{}._Glossiness);
    EXPECT_EQ(read._ColorGlass, GlassShaderAttribute{}._ColorGlass);
    // A good value is still read even though others in the same object were rejected.
    EXPECT_EQ(read._Refraction, set._Refraction);
}
} // namespace
