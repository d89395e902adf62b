/*
 * Shaders and materials are tested through their state alone; nothing is drawn. The first tests
 * look shaders up by name and check how a material combines its own values, keywords and queue
 * with the defaults of its shader. The file tests write JSON into a temporary assets folder and
 * load it by name, passing through a cache shared by the whole process, which is why their fixture
 * clears it on both sides. Where a message is expected, a LogCapture is created before the call
 * that logs it.
 */
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/storage/AppFolders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace
{
// An output stream does not create folders, so the parents are made first. The stream is a
// temporary, closed at the end of its statement, which means the text is on disk before a loader
// opens the file.
void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}
} // namespace

// The colour schemes write these thirteen names into every glass material, at both qualities.
TEST(GlassShaderTest, BothQualitiesDeclareEveryGlassProperty)
{
    const char* names[] = {"_ColorGlass",    "_EmissiveIntensity", "_SpecColor",         "_SpecularIntensity",
                           "_FresnelStrength", "_Glossiness",      "_NormalIntensity",   "_ReflectionIntensity",
                           "_BlurReflection", "_Refraction",       "_Transparency",      "_RefractionOffsetX",
                           "_RefractionOffsetY"};
    for (const char* shaderName : {"Custom/MyGlass", "Custom/MyGlassLow"})
    {
        auto shader = Shader::Find(shaderName);
        // The assert leaves the test at once, as the lines below dereference the shader.
        ASSERT_NE(shader, nullptr) << shaderName;
        EXPECT_GE(shader->RenderQueueValue(), RenderQueue::Transparent) << shaderName;
        for (const char* name : names)
        {
            EXPECT_NE(shader->FindProperty(Shader::PropertyToId(name)), nullptr) << shaderName << " " << name;
        }
    }
    // Only the high quality refracts a copy of the scene.
    EXPECT_TRUE(Shader::Find("Custom/MyGlass")->UsesGrabTexture());
    EXPECT_FALSE(Shader::Find("Custom/MyGlassLow")->UsesGrabTexture());
    // Two names lead to one and the same shader object; the pointers are compared, not the
    // contents.
    EXPECT_EQ(Shader::Find("Ringshot/Glass"), Shader::Find("Custom/MyGlass"));
}

TEST(ShaderTest, UnknownNameGivesNullWithAWarning)
{
    LogCapture log;
    EXPECT_EQ(Shader::Find("Custom/NoSuchShader"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Custom/NoSuchShader"));
    // Asked after the failed Find, this also shows that looking up an unknown name does not
    // register it.
    EXPECT_FALSE(Shader::Exists("Custom/NoSuchShader"));
}

TEST(MaterialTest, UnsetValuesReadAsTheShaderDefaultsAndSetOnesWin)
{
    Material glass("Custom/MyGlass");
    // Nothing has been set yet, so the 1 is the shader's default; a name known to neither the
    // shader nor the material reads as 0 without failing.
    EXPECT_FLOAT_EQ(glass.GetFloat("_Transparency"), 1.0f);
    EXPECT_TRUE(glass.HasProperty("_FresnelStrength"));
    EXPECT_FALSE(glass.HasProperty("_NotAProperty"));
    EXPECT_FLOAT_EQ(glass.GetFloat("_NotAProperty"), 0.0f);

    glass.SetFloat("_Transparency", 0.25f);
    glass.SetColor("_ColorGlass", {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_FLOAT_EQ(glass.GetFloat("_Transparency"), 0.25f);
    EXPECT_EQ(glass.GetColor("_ColorGlass"), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    // A value set on a material counts as its property even when the shader does not read it.
    glass.SetFloat("_Custom", 2.0f);
    EXPECT_TRUE(glass.HasProperty("_Custom"));
}

TEST(MaterialTest, ACopyIsIndependentOfItsSource)
{
    auto white = std::make_shared<Texture>(1, 1);
    Material original("Ringshot/Unlit");
    original.SetColor("_Color", {1, 0, 0, 1});
    original.SetTexture("_MainTex", white);
    original.EnableKeyword("ENABLE_CLIP_RECT");

    // Each kind of state is then changed on the copy: colour, texture offset, keyword and shader.
    // A part still shared with the source would show up in the checks on the original.
    Material copy = original;
    copy.SetColor("_Color", {0, 1, 0, 1});
    copy.SetTextureOffset("_MainTex", {0.5f, 0.0f});
    copy.DisableKeyword("ENABLE_CLIP_RECT");
    copy.SetShader(Shader::Find("Ringshot/Lit"));

    EXPECT_EQ(original.GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    // Both materials point to the same texture, yet the offset differs, so it belongs to the
    // material's slot and not to the texture.
    EXPECT_EQ(original.GetTextureOffset("_MainTex"), glm::vec2(0.0f));
    EXPECT_TRUE(original.IsKeywordEnabled("ENABLE_CLIP_RECT"));
    EXPECT_EQ(original.GetShader()->Name(), "Ringshot/Unlit");
    // The texture itself is shared by the copy, and it stays set after the change of shader.
    EXPECT_EQ(copy.GetTexture("_MainTex"), white.get());
}

TEST(MaterialTest, KeywordMaskHoldsOnlyTheShadersKeywords)
{
    Material material("Ringshot/Unlit");
    EXPECT_EQ(material.KeywordMask(), 0u);
    material.EnableKeyword("SOMETHING_ELSE");
    // An unknown keyword is stored but gets no bit, because the mask covers just what the current
    // shader declares.
    EXPECT_EQ(material.KeywordMask(), 0u);
    material.EnableKeyword("ENABLE_CLIP_RECT");
    material.EnableKeyword("ENABLE_CLIP_RECT");
    // Enabling a keyword twice keeps one entry: the two are SOMETHING_ELSE and ENABLE_CLIP_RECT.
    EXPECT_EQ(material.Keywords().size(), 2u);
    EXPECT_NE(material.KeywordMask(), 0u);
    // The mask follows the shader: one without the keyword drops the bit.
    material.SetShader(Shader::Find("Hidden/Copy"));
    EXPECT_EQ(material.KeywordMask(), 0u);
    // The bit is gone but the keyword is still stored, so a later shader that declares it can pick
    // it up again.
    EXPECT_TRUE(material.IsKeywordEnabled("ENABLE_CLIP_RECT"));
}

TEST(MaterialTest, QueueComesFromTheShaderUnlessTheMaterialSetsOne)
{
    Material glass("Custom/MyGlassLow");
    Material unlit("Ringshot/Unlit");
    EXPECT_TRUE(glass.IsTransparent());
    EXPECT_FALSE(unlit.IsTransparent());
    // The shader stays the same, so transparency must be judged by the queue in effect. Passing
    // nullopt afterwards removes the override and the shader's own queue counts again.
    unlit.SetRenderQueue(RenderQueue::Transparent + 10);
    EXPECT_TRUE(unlit.IsTransparent());
    unlit.SetRenderQueue(std::nullopt);
    EXPECT_EQ(unlit.GetRenderQueue(), RenderQueue::Geometry);
}

TEST(MaterialTest, MissingShaderFallsBackToUnlitWithAWarning)
{
    LogCapture log;
    Material material("Custom/Gone");
    // Unlike Shader::Find, which returns null for an unknown name, the constructor always leaves
    // this material with a usable shader.
    EXPECT_EQ(material.GetShader()->Name(), "Ringshot/Unlit");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Custom/Gone"));
}

// Gives each test an empty assets folder of its own and an empty material cache, so a name can be
// reused between tests without finding an older material.
class MaterialFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous_ = AppFolders::Assets();
        AppFolders::SetAssets(folder_.Path());
        // Cleared after the switch, so that names loaded from the previous folder are read anew
        // from this one.
        Material::ClearCache();
    }
    void TearDown() override
    {
        // Materials read from the temporary folder must not stay cached under their names once the
        // real assets are back.
        Material::ClearCache();
        AppFolders::SetAssets(previous_);
    }
    // As a member, the folder lives until the fixture is destroyed, which is after TearDown has
    // pointed the assets elsewhere.
    TempFolder folder_;
    std::string previous_;
};

TEST_F(MaterialFileTest, LoadsValuesFromJsonAndCachesByName)
{
    // One value of each kind. The colour's last two hex digits are its alpha: 80 is 128, so about
    // 0.502 after dividing by 255. The queue of 3100 replaces the one from the shader.
    WriteFile(folder_ / "Materials/arc.json", R"({"shader": "Custom/MyGlassLow", "queue": 3100,
        "colors": {"_ColorGlass": "#FF000080"}, "floats": {"_Refraction": 0.7},
        "vectors": {"_ClipRect": [0, 1, 2, 3]}, "keywords": ["ENABLE_CLIP_RECT"]})");
    auto material = Material::Load("arc");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader()->Name(), "Custom/MyGlassLow");
    EXPECT_EQ(material->GetRenderQueue(), 3100);
    EXPECT_NEAR(material->GetColor("_ColorGlass").a, 128.0f / 255.0f, 1e-3f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Refraction"), 0.7f);
    EXPECT_EQ(material->GetVector("_ClipRect"), glm::vec4(0, 1, 2, 3));
    EXPECT_TRUE(material->IsKeywordEnabled("ENABLE_CLIP_RECT"));
    // The same pointer comes back, so everyone who loads a name shares one material, and a change
    // made through one holder is seen by all.
    EXPECT_EQ(Material::Load("arc"), material);
}

TEST_F(MaterialFileTest, BadFilesLogAndGiveNull)
{
    struct Case
    {
        const char* name;
        const char* text; // null: no file at all
        const char* logged;
    };
    // Each row stops the load at a later stage: no file, a file that does not parse, and valid
    // JSON that names no shader.
    const Case cases[] = {
        {"missing", nullptr, "Material not found: missing"},
        {"broken", "{not json", "not valid JSON"},
        {"noshader", R"({"colors": {}})", "needs an object"},
    };
    for (const Case& c : cases)
    {
        if (c.text != nullptr)
        {
            WriteFile(folder_ / (std::string("Materials/") + c.name + ".json"), c.text);
        }
        // A new capture for each row, so the error of an earlier one cannot satisfy the check.
        LogCapture log;
        EXPECT_EQ(Material::Load(c.name), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.name << ": " << log.Text();
    }
}

TEST_F(MaterialFileTest, ABadValueIsSkippedAndTheRestIsRead)
{
    // Two entries are wrong, the colour word and the text given as a float, and they make up the
    // two warnings counted below. The others show that a colour may be an array as well as a hex
    // string, and that a whole number is accepted as a float.
    WriteFile(folder_ / "Materials/half.json",
              R"({"shader": "Ringshot/Unlit", "colors": {"_Color": "blue-ish", "_Other": [0, 0, 1, 1]},
                  "floats": {"_A": "x", "_B": 2}})");
    LogCapture log;
    auto material = Material::Load("half");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetColor("_Other"), glm::vec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(material->GetFloat("_B"), 2.0f);
    EXPECT_EQ(material->GetColor("_Color"), glm::vec4(1, 1, 1, 1)); // the shader default
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// Scrolling textures need repeat; every other texture keeps clamping at its edges.
TEST_F(MaterialFileTest, WrapRepeatsOnlyTheTexturesItNames)
{
    for (const char* texture : {"lane", "odd", "plain"})
    {
        std::filesystem::create_directories(folder_.Path() + "/fx");
        // The same picture under three names, so that the wrap entry is the one thing that tells
        // the textures apart.
        std::filesystem::copy_file(RINGSHOT_SOURCE_DIR "/assets/effect/spark.png",
                                   folder_.Path() + "/fx/" + texture + ".png");
    }
    // The three slots cover a valid mode, an unknown word and no entry at all. The unknown word is
    // reported and falls back to clamping; it does not make the load fail.
    WriteFile(folder_ / "Materials/lanes.json",
              R"({"shader": "Ringshot/Additive", "textures": {"_MainTex": "fx/lane", "_Mask": "fx/odd", "_Other": "fx/plain"},
                  "wrap": {"_MainTex": "repeat", "_Mask": "sideways"}})");
    LogCapture log;
    auto material = Material::Load("lanes");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetTexture("_MainTex")->Wrap(), WrapMode::Repeat);
    EXPECT_EQ(material->GetTexture("_Mask")->Wrap(), WrapMode::Clamp);
    EXPECT_EQ(material->GetTexture("_Other")->Wrap(), WrapMode::Clamp);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "wrap of _Mask")) << log.Text();
}

TEST(MaterialReferenceTest, AnUnnamedMaterialGetsANameThatFindsItWhileItLives)
{
    auto material = std::make_shared<Material>("Ringshot/Unlit");
    const std::string name = Material::ReferenceName(material);
    // Asking twice gives the same name, so a reference that was written down earlier stays valid.
    EXPECT_EQ(Material::ReferenceName(material), name);
    EXPECT_EQ(Material::Load(name), material);
    // This was the last owner. The name must not keep the material alive, or the Load below would
    // still find it.
    material.reset();
    LogCapture log;
    EXPECT_EQ(Material::Load(name), nullptr);
}
