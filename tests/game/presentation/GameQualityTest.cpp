/*
 * Checks how a graphics quality level is chosen, stored, applied and cycled by its button. The
 * level comes from the key-value store or, when none is stored, from a rule on processor speed and
 * memory. C3CameraControl turns a level into post effects, glass shader and grid visibility, while
 * GameQuality stores the next level on a press and updates its label and markers. The fixture
 * builds a camera with one grid and one glass material, so each effect of a level can be read
 * directly.
 */
#include "support/EngineFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/ITextTarget.h"
#include "framework/SingletonRegistry.h"
#include "presentation/C3CameraControl.h"
#include "presentation/GameQuality.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// A label that keeps what it is given.
class LabelProbe : public engine::Component, public ITextTarget
{
  public:
    std::string GetText() const override { return text; }
    void SetText(const std::string& value) override { text = value; }
    std::string text;
};

class GameQualityTest : public EngineFixture
{
  protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Singletons are cleared before the camera control is created, so nothing left by an
        // earlier test answers in its place.
        SingletonRegistry::ResetAll();
        engine::KeyValueStore::Open(":memory:");
        engine::SceneObject* cameraObject = engine::Scene::Current().CreateObject("Camera3d");
        camera = cameraObject->AddComponent<engine::Camera>();
        control = cameraObject->AddComponent<C3CameraControl>();
        grid = engine::Scene::Current().CreateObject("GridBG", cameraObject);
        control->obj_gridbg = grid->Ref();
        // The glass starts on a shader that none of the levels assigns, so a change of shader is
        // visible.
        glass = std::make_shared<engine::Material>("Ringshot/Unlit");
        control->AllGlass = {glass};
    }
    void TearDown() override
    {
        // Singletons and the store are cleared while the engine is still up, and the engine goes
        // last.
        SingletonRegistry::ResetAll();
        engine::KeyValueStore::Close();
        EngineFixture::TearDown();
    }

    engine::Camera* camera = nullptr;
    C3CameraControl* control = nullptr;
    engine::SceneObject* grid = nullptr;
    std::shared_ptr<engine::Material> glass;
};

struct DeviceCase
{
    int mhz;
    int memory;
    QualityEnum expected;
};

TEST(GameQualityDeviceRule, HighOnlyAbove2000MHzWithAtLeast4096MB)
{
    // The clock must exceed 2000, so 2000 fails even with plenty of memory, while 4096 MB is
    // itself enough. Readings of zero fall to LOW.
    const DeviceCase cases[] = {
        {2000, 8192, QualityEnum::LOW},    {2001, 4095, QualityEnum::LOW}, {2001, 4096, QualityEnum::HIGHT},
        {3500, 16384, QualityEnum::HIGHT}, {0, 0, QualityEnum::LOW},
    };
    for (const DeviceCase& c : cases)
    {
        EXPECT_EQ(GameQuality::QualityForDevice(c.mhz, c.memory), c.expected)
            << c.mhz << " MHz, " << c.memory << " MB";
    }
}

TEST_F(GameQualityTest, TheStoredLevelWinsAndTheDeviceDefaultIsNotWritten)
{
    // The result depends on the machine running the test and is ignored. What matters is that
    // reading a default leaves no key behind.
    GameQuality::GetQualityData();
    EXPECT_FALSE(engine::KeyValueStore::HasKey(GameQuality::key_quality_bloom));
    // None of the device cases above yields MIDDLE, so getting it back points to the stored value.
    GameQuality::SetQualityData(QualityEnum::MIDDLE);
    EXPECT_EQ(GameQuality::GetQualityData(), QualityEnum::MIDDLE);
}

struct ApplyCase
{
    // A plain int, so that a number outside the enum can be tried.
    int level;
    bool postEffects;
    const char* shader; // null: the glass keeps its shader
};

TEST_F(GameQualityTest, ApplyingALevelSetsPostEffectsGlassAndHidesTheGrid)
{
    // Post effects belong to level 2 alone, and level 0 alone takes the low glass. The unknown
    // level 7 still turns post effects off and hides the grid but leaves the shader as it was.
    const ApplyCase cases[] = {{2, true, "Custom/MyGlass"},
                               {1, false, "Custom/MyGlass"},
                               {0, false, "Custom/MyGlassLow"},
                               {7, false, nullptr}};
    for (const ApplyCase& c : cases)
    {
        // Preset to the opposite of the expected value, and the grid to visible, so a call that
        // did nothing would fail.
        camera->postEffects.enabled = !c.postEffects;
        grid->SetActive(true);
        glass->SetShader(engine::Shader::Find("Ringshot/Unlit"));
        control->SetQuality(static_cast<QualityEnum>(c.level));
        EXPECT_EQ(camera->postEffects.enabled, c.postEffects) << c.level;
        EXPECT_FALSE(grid->ActiveSelf()) << c.level;
        const std::shared_ptr<engine::Shader> expected =
            engine::Shader::Find(c.shader != nullptr ? c.shader : "Ringshot/Unlit");
        // Compares shared pointers, which relies on Find returning the same shader object for the
        // same name.
        EXPECT_EQ(glass->GetShader(), expected) << c.level;
    }
}

TEST_F(GameQualityTest, ThreePressesComeBackStoringEachLevel)
{
    engine::SceneObject* widget = engine::Scene::Current().CreateObject("Quality");
    auto* quality = widget->AddComponent<GameQuality>();
    auto* label = widget->AddComponent<LabelProbe>();
    quality->text_quility = engine::Handle<engine::Component>(label);
    for (int i = 0; i < 3; ++i)
    {
        quality->img_quality.push_back(engine::Scene::Current().CreateObject("Mark", widget)->Ref());
    }
    // Stored before the first frame, so the widget starts from level 1 and the presses run 2, 0,
    // 1.
    GameQuality::SetQualityData(QualityEnum::MIDDLE);
    Step();
    std::vector<int> stored;
    std::vector<bool> postEffects;
    for (int press = 0; press < 3; ++press)
    {
        quality->OnClickedQuality();
        stored.push_back(engine::KeyValueStore::GetInt(GameQuality::key_quality_bloom));
        postEffects.push_back(camera->postEffects.enabled);
        for (int i = 0; i < 3; ++i)
        {
            // Marker i stands for level i, so exactly one of the three shows after each press.
            EXPECT_EQ(quality->img_quality[static_cast<std::size_t>(i)].Get()->ActiveSelf(),
                      i == stored.back());
        }
    }
    EXPECT_EQ(stored, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(postEffects, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(quality->curquality, QualityEnum::MIDDLE);
}

TEST_F(GameQualityTest, AStrayStoredLevelShowsNoMarkerAndKeepsTheLabel)
{
    engine::SceneObject* widget = engine::Scene::Current().CreateObject("Quality");
    auto* quality = widget->AddComponent<GameQuality>();
    auto* label = widget->AddComponent<LabelProbe>();
    label->text = "before";
    quality->text_quility = engine::Handle<engine::Component>(label);
    quality->img_quality = {engine::Scene::Current().CreateObject("Low", widget)->Ref()};
    // Written straight to the store to get a level past the three known ones.
    engine::KeyValueStore::SetInt(GameQuality::key_quality_bloom, 5);
    quality->UpdateQuality();
    EXPECT_EQ(label->text, "before");
    // The only marker has index 0, which does not match 5, so it has to be switched off.
    EXPECT_FALSE(quality->img_quality[0].Get()->ActiveSelf());
    quality->OnClickedQuality();
    // A press from the stray level leads back into range, to 0, instead of going on to 6.
    EXPECT_EQ(engine::KeyValueStore::GetInt(GameQuality::key_quality_bloom), 0);
}

} // namespace
