/*
 * Tests the small shared helpers: text splitting, star counts, sound and model choice, vibration,
 * scene object set-up, dates and texture decoding. Most are plain functions checked by value, but
 * vibration goes through two replaceable hooks, one that opens the plugin and one that reads the
 * setting. The tests install lambdas there and count the calls. The scene tests work on the
 * current scene that the engine fixture provides.
 */
#include "data/NewLevelValue.h"
#include "engine/render/Texture.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/CommonFunc.h"
#include "framework/CommonTool.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class CommonFuncTest : public EngineFixture
{
protected:
    // The hooks are static and the lambdas installed by the tests refer to local variables, so
    // leaving them in place would let a later call use dead references.
    void TearDown() override
    {
        CommonFunc::SetPluginOpener(nullptr);
        CommonFunc::SetVibrateSetting(nullptr);
        EngineFixture::TearDown();
    }
};

TEST_F(CommonFuncTest, IntListsSkipEmptyAndUnreadableParts)
{
    // An absent text and an empty one are separate inputs, hence the optional; both must give an
    // empty list.
    struct Case
    {
        std::optional<std::string> text;
        std::vector<int> expected;
    };
    // A part must be readable as a whole: in "4 ,5" the space after the 4 spoils that part, so
    // just 5 remains. A leading plus or minus is accepted, and 99999999999 is left out because it
    // does not fit an int.
    const Case cases[] = {
        {"3,5,", {3, 5}},
        {"3,,5", {3, 5}},
        {"", {}},
        {std::nullopt, {}},
        {"-2,+4,7", {-2, 4, 7}},
        // A hand-edited table must not stop the game: the bad part is logged and left out.
        {"3,x,5", {3, 5}},
        {"1,99999999999,2", {1, 2}},
        {"4 ,5", {5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.value_or("(none)"));
        EXPECT_THAT(CommonFunc::ToIntList(c.text, ','), ElementsAreArray(c.expected));
    }
}

TEST_F(CommonFuncTest, StringListsDropOnlyATrailingEmptyPart)
{
    // An empty text gives no list at all, which callers must tell apart from a list holding one
    // empty string.
    EXPECT_FALSE(CommonFunc::ToStringList(std::string(), ',').has_value());
    EXPECT_FALSE(CommonFunc::ToStringList(std::nullopt, ',').has_value());
    // Splitting gives "a", "", "b" and a last "". That last one is dropped, while the empty part
    // in the middle keeps its place, so positions still match the columns.
    EXPECT_THAT(*CommonFunc::ToStringList(std::string("a,,b,"), ','), ElementsAre("a", "", "b"));
    // The comma separates two empty parts and one trailing part is dropped, so one remains.
    EXPECT_THAT(*CommonFunc::ToStringList(std::string(","), ','), ElementsAre(""));
}

TEST_F(CommonFuncTest, NullTextsAreEmptyOrZero)
{
    EXPECT_TRUE(CommonFunc::StringIsNull(std::string("")));
    EXPECT_TRUE(CommonFunc::StringIsNull(std::string("0")));
    EXPECT_FALSE(CommonFunc::StringIsNull(std::string("00")));
    // An absent text answers false; among the inputs here only the present texts "" and "0" count
    // as null.
    EXPECT_FALSE(CommonFunc::StringIsNull(std::nullopt));
}

TEST_F(CommonFuncTest, StarsCountFromTheTwoAndThreeStarScores)
{
    NewLevelValue level;
    level.id = 1; // fixed thresholds, whatever the tables say
    // The result is ignored; the call is needed because it fills in the star scores read next.
    level.GetAllScore();
    const int two = level.two_star_score;
    const int three = level.three_star_score;
    // The gap must be real, or three - 1 would fall below two and the expected 2 stars further
    // down would be wrong.
    ASSERT_LT(two, three);
    EXPECT_EQ(CommonFunc::GetStarNum(false, three, &level), 0);
    EXPECT_EQ(CommonFunc::GetStarNum(true, two - 1, &level), 1);
    EXPECT_EQ(CommonFunc::GetStarNum(true, two, &level), 2);
    EXPECT_EQ(CommonFunc::GetStarNum(true, three - 1, &level), 2);
    EXPECT_EQ(CommonFunc::GetStarNum(true, three, &level), 3);
    // A null level gives 0 stars even for a passed round, so callers need no check of their own.
    EXPECT_EQ(CommonFunc::GetStarNum(true, 0, nullptr), 0);
}

TEST_F(CommonFuncTest, CentreSolidsShareFourModels)
{
    EXPECT_EQ(CommonFunc::CenterIdxByType(CenterTypeEnum::Sphere), 0);
    EXPECT_EQ(CommonFunc::CenterIdxByType(CenterTypeEnum::Triangular), 1);
    EXPECT_EQ(CommonFunc::CenterIdxByType(CenterTypeEnum::Cube), 2);
    // This solid and the dodecahedron have no model index of their own and use 0, as does the cast
    // value 7 below.
    EXPECT_EQ(CommonFunc::CenterIdxByType(CenterTypeEnum::Octahedron), 0);
    EXPECT_EQ(CommonFunc::CenterIdxByType(CenterTypeEnum::Dodecahedron), 0);
    EXPECT_EQ(CommonFunc::CenterIdxByType(CenterTypeEnum::Icosahedron), 3);
    EXPECT_EQ(CommonFunc::CenterIdxByType(static_cast<CenterTypeEnum>(7)), 0);
}

TEST_F(CommonFuncTest, BreakSoundsPlayOnTheLayerOfTheirSide)
{
    EXPECT_EQ(CommonFunc::GetSoundLayer_SoundPos(SoundPos::Nomal), SoundLayer::SoundOnce);
    EXPECT_EQ(CommonFunc::GetSoundLayer_SoundPos(SoundPos::Left), SoundLayer::SoundLeft);
    EXPECT_EQ(CommonFunc::GetSoundLayer_SoundPos(SoundPos::Right), SoundLayer::SoundRight);
    EXPECT_EQ(CommonFunc::GetSoundLayer_SoundPos(static_cast<SoundPos>(9)), SoundLayer::SoundOnce);
    std::set<std::string> names;
    // The name is drawn at random. With four equally likely names, the chance that 200 draws miss
    // one is about 4 times 0.75 to the power of 200, far too small to matter. The set comparison
    // also catches a fifth name.
    for (int i = 0; i < 200; ++i)
    {
        names.insert(CommonFunc::SoundName_Break());
    }
    EXPECT_EQ(names, (std::set<std::string>{"break0", "break1", "break2", "break3"}));
}

// Stands in for the device plugin and keeps each pulse in call order.
class RecordingVibrator : public CommonFunc::VibratorPlugin
{
public:
    void StartShock(std::int64_t milliseconds, std::int32_t amplitude) override
    {
        pulses.emplace_back(milliseconds, amplitude);
    }
    std::vector<std::pair<std::int64_t, std::int32_t>> pulses;
};

TEST_F(CommonFuncTest, VibrationPulsesOnlyWhenTheSettingIsOn)
{
    auto vibrator = std::make_shared<RecordingVibrator>();
    int opened = 0;
    CommonFunc::SetPluginOpener([&](const std::string& name) {
        ++opened;
        EXPECT_EQ(name, "Main");
        return vibrator;
    });
    // The setting lambda refers to this variable, so changing it later switches vibration without
    // installing the hook again.
    bool on = false;
    CommonFunc::SetVibrateSetting([&] { return on; });
    CommonFunc::HandheldVibrate(1);
    // While the setting is off, the plugin is not even opened.
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(vibrator->pulses.empty());

    on = true;
    CommonFunc::HandheldVibrate(2);
    CommonFunc::HandheldVibrate(3);
    // The opened plugin is kept, so two calls open it once. They pass 2 and 3 yet record the same
    // pulse of 67 ms at amplitude 1.
    EXPECT_EQ(opened, 1);
    EXPECT_THAT(vibrator->pulses, ElementsAre(std::pair<std::int64_t, std::int32_t>{67, 1},
                                              std::pair<std::int64_t, std::int32_t>{67, 1}));
}

TEST_F(CommonFuncTest, AMissingPluginIsOpenedOnceAndSkipped)
{
    int opened = 0;
    CommonFunc::SetPluginOpener([&](const std::string&) {
        ++opened;
        // An empty pointer means that the device has no such plugin. The failed attempt is
        // remembered, so the second call neither tries again nor crashes.
        return std::shared_ptr<CommonFunc::VibratorPlugin>();
    });
    CommonFunc::StartVibrator(67, 1);
    CommonFunc::StartVibrator(67, 1);
    EXPECT_EQ(opened, 1);
}

TEST_F(CommonFuncTest, ResetParentPutsTheObjectAtItsParentsOrigin)
{
    engine::Scene& scene = engine::Scene::Current();
    engine::SceneObject* parent = scene.CreateObject("parent");
    // The parent's position and scale and the item's own offset, rotation and scale all differ
    // from the defaults, so a value that was not reset shows up in the checks below.
    parent->GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
    parent->GetTransform().SetLocalScale(glm::vec3(2.0f));
    engine::SceneObject* item = scene.CreateObject("item");
    item->GetTransform().SetPosition({-5.0f, 2.0f, 1.0f});
    item->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    item->GetTransform().SetLocalScale(glm::vec3(4.0f));
    scene.CreateObject("child", item)->SetLayer(3);

    engine::SceneObject* clone = CommonFunc::CreateObject(&parent->GetTransform(), item);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Parent(), parent);
    EXPECT_EQ(clone->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(clone->GetTransform().LocalScale(), glm::vec3(1.0f));
    // A local position of zero puts the clone at the parent's world position, whatever the
    // parent's scale.
    EXPECT_NEAR(glm::distance(clone->GetTransform().Position(), glm::vec3(3.0f, 1.0f, 0.0f)), 0.0f, 1e-6f);
    EXPECT_EQ(clone->GetChild(0)->Layer(), 3);

    // The layer is applied down the tree: the child held 3, copied from the original, and now
    // takes 9 like its parent.
    CommonFunc::SetLayer(&clone->GetTransform(), 9);
    EXPECT_EQ(clone->Layer(), 9);
    EXPECT_EQ(clone->GetChild(0)->Layer(), 9);
}

TEST_F(CommonFuncTest, SetActiveToolChangesOnlyWhatDiffers)
{
    engine::Scene& scene = engine::Scene::Current();
    engine::SceneObject* parent = scene.CreateObject("parent");
    engine::SceneObject* child = scene.CreateObject("child", parent);
    parent->SetActive(false);
    // Inactive through its parent already: its own flag stays as it was.
    CommonTool::SetActiveTool(child, false);
    EXPECT_TRUE(child->ActiveSelf());
    // With the parent active again the child really is active, so the same call now has something
    // to change and writes the child's own flag.
    parent->SetActive(true);
    CommonTool::SetActiveTool(child, false);
    EXPECT_FALSE(child->ActiveSelf());
}

TEST_F(CommonFuncTest, DatesCountWholeSecondsFromTheEpoch)
{
    // The time ends in an odd number of seconds, so a conversion that rounded to minutes would not
    // come back to the same value.
    const CommonFunc::DateTime dt = CommonFunc::dtVal2Bcd(1'700'000'123);
    EXPECT_EQ(CommonFunc::GetDateTime(dt), 1'700'000'123u);
    EXPECT_EQ(CommonFunc::GetDateTime(CommonFunc::dtVal2Bcd(0)), 0u);
}

TEST_F(CommonFuncTest, BadBase64GivesTheSmallTexture)
{
    // Each of these texts, the empty one included, must still give a usable texture 4 pixels wide,
    // so callers never see null for them.
    for (const char* text : {"", "not base64!", "QUJD", "iVBORw0KGgo="})
    {
        SCOPED_TRACE(text);
        auto texture = CommonFunc::Base64StringToTexture2D(text);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), 4);
    }
}
} // namespace
